/*
 * Turns game events into achievement posts and leaderboard scores. Counted events go through
 * countOne, which saves the new count and posts what it has just reached; the others compare their
 * argument or the saved progress with a condition. Immediate posts end in post and delayed ones
 * reach it through the timer queue, so the service check there covers both. No record of posted
 * achievements is kept here.
 */
#include "classes/progress/AchievementReporter.h"

#include <span>

#include "GameCenter/GameCenter.h"
#include "GameCenter/GameCenterIdentifiers.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/progress/KVBPreferencesKeys.h"
#include "classes/services/GameRoot.h"
#include "platform/TimerQueue.h"
#include "tillerkit/helpers/Device.h"

namespace {

using Achievement = GameCenterIdentifiers::Achievement;
using CounterAchievement = GameCenterIdentifiers::CounterAchievement;

constexpr int kLastLevel = KVBPreferences::LEVELS_PER_PACK - 1;
// Compared with the bites before the current one, so the tenth empty bite of a level is the first
// to earn it.
constexpr int kLipSmackerEmptyBites = 9;

// The owner of the delayed posts in the timer queue.
const char kDelayedPosts = 0;

// The suffix is expanded to the full identifier here, because post expects one.
void postAchievement(const Achievement& achievement) {
  AchievementReporter::post(GameCenterIdentifiers::identifier(achievement.suffix),
                            std::string("\"") + achievement.title + "\"");
}

// Adds one to the saved counter and posts what the new count reaches. A
// count is reached when it is crossed: an edited counter that jumped past it
// still earns it once.
int countOne(const char* key, std::span<const CounterAchievement> achievements) {
  const int before = KVBPreferences::sharedGetIntForKey(key);
  const int after = before + 1;
  // Saved whether or not the service is enabled, so counting goes on without it.
  KVBPreferences::sharedSetIntForKey(after, key);
  for (const CounterAchievement& c : achievements) {
    // Only the step from below a count up to it posts: for a count of 100, going from 99 to 100
    // does and from 100 to 101 does not. Several entries can share one key, each with its own
    // count.
    if (before < c.count && after >= c.count) postAchievement(c.achievement);
  }
  return after;
}

}  // namespace

bool AchievementReporter::isEnabled() {
  // Device support alone is not enough, as the service object may not exist; posts made without it
  // are dropped, not queued.
  return Device::isGameCenterSupportEnabled() && GameCenter::instance() != nullptr;
}

void AchievementReporter::post(const std::string& identifier, const std::string& /*name*/) {
  if (!isEnabled()) return;
  GameCenter::reportAchievementIdentifierPercentComplete(identifier, GameCenter::kComplete);
}

void AchievementReporter::postAfterDelay(const std::string& identifier, const std::string& name,
                                         float seconds) {
  if (!isEnabled()) return;
  // The strings are captured by copy because the caller's references may be gone when the timer
  // fires. The lambda calls post, which checks the service again at that moment. The address of
  // kDelayedPosts marks the entry as ours for cancelDelayedPosts.
  TimerQueue::shared().schedule(&kDelayedPosts, "post", seconds,
                                [identifier, name] { post(identifier, name); });
}

void AchievementReporter::cancelDelayedPosts() { TimerQueue::shared().cancelAll(&kDelayedPosts); }

// --- Counters --------------------------------------------------------------------------------

void AchievementReporter::ropeCut(int ropesCutAtOnce) {
  // Adds one for the move, however many ropes it cut. The larger bonus is tested first, so a call
  // with 5 posts Slice Master alone; a swipe that reports 3 and later 5 earns both over its two
  // calls.
  countOne(AchievementCounterKeys::ROPES_CUT, GameCenterIdentifiers::ropesCut());
  if (ropesCutAtOnce >= 5) {
    postAchievement(GameCenterIdentifiers::sliceMaster());
  } else if (ropesCutAtOnce >= 3) {
    postAchievement(GameCenterIdentifiers::swiftSlicer());
  }
}

void AchievementReporter::bubblePopped() {
  countOne(AchievementCounterKeys::BUBBLES_POPPED, GameCenterIdentifiers::bubblesPopped());
}

void AchievementReporter::spiderBusted() {
  countOne(AchievementCounterKeys::SPIDERS_BUSTED, GameCenterIdentifiers::spidersBusted());
}

void AchievementReporter::candyLost() {
  countOne(AchievementCounterKeys::CANDIES_LOST, GameCenterIdentifiers::candiesLost());
}

void AchievementReporter::candiesUnited() {
  countOne(AchievementCounterKeys::CANDIES_UNITED, GameCenterIdentifiers::candiesUnited());
}

void AchievementReporter::sockUsed() {
  countOne(AchievementCounterKeys::SOCKS_USED, GameCenterIdentifiers::socksUsed());
}

void AchievementReporter::mouthClosedEmpty(int emptyBitesBefore) {
  // With 8 earlier empty bites nothing is posted; with 9 or more it is, again on each later bite
  // of the level.
  if (emptyBitesBefore >= kLipSmackerEmptyBites)
    postAchievement(GameCenterIdentifiers::lipSmacker());
}

// --- Boxes -------------------------------------------------------------------------------------

void AchievementReporter::boxClosed(int pack, int level) {
  // Null for a box that has no such achievement, which skips this post but not the checks below.
  const Achievement* completed = GameCenterIdentifiers::boxCompleted(pack);
  if (completed != nullptr && level == kLastLevel) postAchievement(*completed);
  // Runs after any level, not just the last, since replaying an early level can bring the box its
  // missing stars.
  checkForBoxPerfect(pack);
  // Looked up from the current total on each close, so the same blade may be posted again while
  // the total stays in its range.
  if (const Achievement* blade =
          GameCenterIdentifiers::bladeForTotalStars(KVBPreferences::getTotalStars())) {
    postAchievement(*blade);
  }
}

void AchievementReporter::checkForBoxPerfect(int pack) {
  const Achievement* perfect = GameCenterIdentifiers::boxPerfect(pack);
  if (perfect == nullptr || !KVBPreferences::isPackPerfect(pack)) return;
  // Goes through the delayed post, so cancelDelayedPosts can still withdraw it during the wait.
  postAfterDelay(GameCenterIdentifiers::identifier(perfect->suffix),
                 std::string("\"") + perfect->title + "\"", kPerfectDelaySeconds);
}

int AchievementReporter::boxScore(int pack) {
  int sum = 0;
  for (int level = 0; level < KVBPreferences::LEVELS_PER_PACK; ++level) {
    sum += KVBPreferences::getScoreForPackLevel(pack, level);
  }
  return sum;
}

bool AchievementReporter::reportBoxScore(int pack) {
  const char* leaderboard = GameCenterIdentifiers::boxLeaderboardSuffix(pack);
  // All refusals come before the score is summed: a box without a leaderboard, a marked run or a
  // disabled service reports nothing.
  if (leaderboard == nullptr || GameRoot::current().isMarkedHacked() || !isEnabled()) return false;
  GameCenter::reportScoreForCategory(boxScore(pack),
                                     GameCenterIdentifiers::identifier(leaderboard));
  return true;
}
