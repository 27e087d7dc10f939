/*
 * Raises a saved counter by one and posts the achievements whose thresholds that step reaches. The
 * new value is saved before anything is posted, and each post goes through the current GameRoot.
 */
#include "classes/level/LevelAchievements.h"

#include "classes/resources/KVBResourceMgr.h"
#include "classes/services/AppIdentity.h"
#include "classes/services/GameRoot.h"
#include "tillerkit/core/Preferences.h"

namespace {

// The word every achievement's shown name ends with.
constexpr StringID kAchievementWord = (53 << 16) | 40;

}  // namespace

int LevelAchievements::count(const std::string& key,
                             std::initializer_list<Achievement> achievements) {
  const int old = Preferences::sharedGetIntForKey(key);
  const int now = old + 1;
  Preferences::sharedSetIntForKey(now, key);
  Preferences::sharedSavePreferences();
  for (const Achievement& achievement : achievements) {
    // Comparing old and new values makes each threshold fire on one step only: with a threshold of
    // 50, going from 49 to 50 reports, while 50 to 51 does not.
    if (old < achievement.threshold && now >= achievement.threshold) report(achievement);
  }
  return now;
}

void LevelAchievements::report(const Achievement& achievement) {
  const std::string identifier = AppIdentity::current().bundleIdentifier() + achievement.suffix;
  const std::string name = std::string("\"") + achievement.title + "\" " +
                           KVBResourceMgr::sharedGetString(kAchievementWord);
  GameRoot::current().postAchievement(identifier, name);
}
