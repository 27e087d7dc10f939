#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/AchievementsService.h"

// The game's achievements and leaderboards. An identifier is the
// application's bundle identifier followed by a fixed suffix
// (".acPopStar"); the tables hold the suffixes with the titles the service
// shows, and for the achievements of the saved counters the count that earns
// each.
class GameCenterIdentifiers {
public:
  static constexpr int BOXES_COUNT = 17;

  struct Achievement {
    const char* suffix;
    const char* title;
  };
  // An achievement earned when a saved counter reaches `count`.
  struct CounterAchievement {
    int count;
    Achievement achievement;
  };

  // The bundle identifier followed by the suffix.
  static std::string identifier(const char* suffix);

  // The box's achievements and leaderboard (box 0-16); null outside.
  static const Achievement* boxCompleted(int pack);
  static const Achievement* boxPerfect(int pack);
  static const char* boxLeaderboardSuffix(int pack);
  // The blade for a total of stars: bronze from 50, silver from 150, golden
  // from 300; null below 50.
  static const Achievement* bladeForTotalStars(int totalStars);
  // The blades with the total of stars that earns each, lowest first.
  static std::span<const CounterAchievement> blades();

  // The achievements of the saved counters, lowest count first.
  static std::span<const CounterAchievement> ropesCut();       // "PREFS_ROPES_CUT"
  static std::span<const CounterAchievement> bubblesPopped();  // "PREFS_BUBBLES_POPPED"
  static std::span<const CounterAchievement> spidersBusted();  // "PREFS_SPIDERS_BUSTED"
  static std::span<const CounterAchievement> candiesLost();    // "PREFS_CANDIES_LOST"
  static std::span<const CounterAchievement> candiesUnited();  // "PREFS_CANDIES_UNITED"
  static std::span<const CounterAchievement> socksUsed();      // "PREFS_SOCKS_USED"
  // Ropes cut by one swipe: 3 or 4, and 5 or more.
  static const Achievement& swiftSlicer();
  static const Achievement& sliceMaster();
  // Ten mouth closings without a candy in one level.
  static const Achievement& lipSmacker();

  // Every achievement of the game, as the service is told of them.
  static std::vector<AchievementsService::Description> descriptions();
};
