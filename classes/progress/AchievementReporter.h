#pragma once

#include <string>

// Every achievement and leaderboard score of the game goes through here:
// the level scene counts cuts, bubbles, spiders, lost and united candies,
// socks and empty bites; the level screen reports a closed box; the menu
// checks a box for its Perfect achievement. The saved counters live in the
// preferences ("PREFS_ROPES_CUT" and the like); an achievement is posted when
// its counter reaches the count that earns it, complete (100 percent), and
// only while the achievements service is enabled (the device supports it and
// the GameCenter object exists). Main thread only.
class AchievementReporter {
public:
  // The Perfect achievement follows the box's close by this much.
  static constexpr float kPerfectDelaySeconds = 3;

  static bool isEnabled();
  // Posts the achievement (a full identifier) as complete when enabled. The
  // name ("\"Pop Star\"") only describes it to a reader.
  static void post(const std::string& identifier, const std::string& name);
  // The same after a wall-clock delay, when enabled now and then.
  static void postAfterDelay(const std::string& identifier, const std::string& name, float seconds);
  static void cancelDelayedPosts();

  // --- The level scene's saved counters, one more each ---
  // One cutting move that cut ropes; `ropesCutAtOnce` counts the ropes of
  // the swipe so far (3 or 4: Swift Slicer, 5 or more: Slice Master).
  static void ropeCut(int ropesCutAtOnce);
  static void bubblePopped();
  static void spiderBusted();
  static void candyLost();
  static void candiesUnited();
  static void sockUsed();
  // The mouth closed without a candy; `emptyBitesBefore` counts the earlier
  // ones of the level (from 9 on: Lip Smacker).
  static void mouthClosedEmpty(int emptyBitesBefore);

  // --- A closed box (0-16) ---
  // After its last level (24) the box's own achievement; its Perfect one 3 s
  // later when all its levels have 3 stars; the blade of the total stars.
  static void boxClosed(int pack, int level);
  // Posts the box's Perfect achievement 3 s later when all its 25 levels
  // have 3 stars.
  static void checkForBoxPerfect(int pack);
  // The sum of the saved scores of the box's 25 levels.
  static int boxScore(int pack);
  // Reports the box score to the box's leaderboard, unless this run is marked
  // hacked; true when it went to the service.
  static bool reportBoxScore(int pack);
};
