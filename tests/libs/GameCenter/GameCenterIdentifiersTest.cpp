#include "GameCenter/GameCenterIdentifiers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(GameCenterIdentifiers, BladesFollowTheTotalStars) {
  const struct {
    int totalStars;
    const char* blade;
  } cases[] = {{49, "none"},
               {50, ".acBronzeBlade"},
               {149, ".acBronzeBlade"},
               {150, ".acSilverBlade"},
               {299, ".acSilverBlade"},
               {300, ".acGoldenBlade"}};
  for (const auto& c : cases) {
    const auto* blade = GameCenterIdentifiers::bladeForTotalStars(c.totalStars);
    EXPECT_EQ(blade ? blade->suffix : "none", std::string(c.blade)) << c.totalStars;
  }
}

// The service is told of every achievement once, each with a title.
TEST(GameCenterIdentifiers, EveryAchievementIsDescribedOnce) {
  std::set<std::string> identifiers;
  for (const auto& d : GameCenterIdentifiers::descriptions()) {
    EXPECT_FALSE(d.title.empty()) << d.identifier;
    EXPECT_TRUE(identifiers.insert(d.identifier).second) << d.identifier;
  }
  EXPECT_EQ(identifiers.size(), 17u * 2 + 3 + 11 + 3);
  EXPECT_EQ(GameCenterIdentifiers::boxCompleted(17), nullptr);
  EXPECT_STREQ(GameCenterIdentifiers::boxLeaderboardSuffix(16), ".clockworkbox");
}

}  // namespace
