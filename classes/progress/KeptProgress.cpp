/*
 * Compares an older dictionary of preferences with a newer one, key by key, and stops at the first
 * loss. The text of a key alone picks its rule, and a value that is missing or no number counts as
 * 0. The walk follows the older copy, so a key found only in the save decides nothing by itself,
 * and an empty copy passes.
 */
#include "classes/progress/KeptProgress.h"

#include <cstdint>
#include <string>

#include "classes/progress/KVBPreferencesKeys.h"

namespace {

using Dictionary = PlistValue::Dictionary;

// How a key holds progress.
enum class Kind { NONE, COUNT, OPENED, STARS };

bool startsWith(const std::string& key, const char* prefix) { return key.rfind(prefix, 0) == 0; }

Kind kindOf(const std::string& key) {
  for (const char* prefix :
       {LevelProgressKeys::WINS, LevelProgressKeys::ATTEMPTS, LevelProgressKeys::SCORE}) {
    if (startsWith(key, prefix)) return Kind::COUNT;
  }
  for (const char* counter : AchievementCounterKeys::ALL) {
    if (key == counter) return Kind::COUNT;
  }
  // "UNLOCKED_SEASON_" is one of "UNLOCKED_" too: both are openings.
  for (const char* prefix : {LevelProgressKeys::UNLOCKED, LevelProgressKeys::BLUE_STAR,
                             LevelProgressKeys::HINT_USED, SavedKeys::DRAWINGS}) {
    if (startsWith(key, prefix)) return Kind::OPENED;
  }
  return startsWith(key, LevelProgressKeys::STARS) ? Kind::STARS : Kind::NONE;
}

// The number under the key; 0 when missing or not a number.
int64_t number(const Dictionary& values, const std::string& key) {
  const auto it = values.find(key);
  return it == values.end() ? 0 : it->second.integerValue().value_or(0);
}

// The score key of the level whose stars are under `starsKey`.
std::string scoreKeyOf(const std::string& starsKey) {
  return LevelProgressKeys::SCORE + starsKey.substr(std::string(LevelProgressKeys::STARS).size());
}

bool keepsKey(const Dictionary& copy, const Dictionary& save, const std::string& key,
              int64_t held) {
  const int64_t now = number(save, key);
  switch (kindOf(key)) {
    case Kind::COUNT: return now >= held;
    // Any value but 0 means open, so going from 2 to 1 is no loss.
    case Kind::OPENED: return held == 0 || now != 0;
    case Kind::STARS:
      // A higher score excuses fewer stars: 3 stars at 900 replaced by 2 stars at 1000 pass, but 2
      // stars at 900 fail.
      return now >= held || number(save, scoreKeyOf(key)) > number(copy, scoreKeyOf(key));
    case Kind::NONE: break;
  }
  return true;
}

}  // namespace

bool KeptProgress::keeps(const Dictionary& copy, const Dictionary& save) {
  for (const auto& [key, value] : copy) {
    if (!keepsKey(copy, save, key, value.integerValue().value_or(0))) return false;
  }
  return true;
}
