#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "classes/popups/ListPopup.h"
#include "platform/AchievementsService.h"

// The game's own screens for the achievements and the leaderboards, shown in
// place of the platform's: popups that list every achievement, earned or
// not, and the player's score in each box's leaderboard, in the player's
// language.
namespace GameCenterLists {

// An achievement as the player reads it.
struct AchievementEntry {
  std::string identifier;
  std::string title;
  std::string detail;  // how it is earned
};

// Every achievement of the game, in the game's order.
std::vector<AchievementEntry> achievements();

// The list of achievements, the earned ones (100 percent in `percents`, by
// identifier) first.
Ref<ListPopup> createAchievementsPopup(const std::map<std::string, double>& percents);

// The boxes' leaderboards with the best score `player` has in each.
Ref<ListPopup> createLeaderboardsPopup(const std::vector<AchievementsService::ScoreReport>& scores,
                                       const std::string& player);

}  // namespace GameCenterLists
