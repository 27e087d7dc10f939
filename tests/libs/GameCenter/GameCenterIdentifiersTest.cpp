/*
 * Tests the fixed tables of achievement and leaderboard identifiers: which blade a star total
 * earns, that each achievement is described once, and the exact spelling of the suffixes. The
 * lookups are static and need no setup; boxes are numbered 0 to 16. Expected values are written
 * out here or built from a local list of box names, so a renamed or reordered table entry fails.
 */
#include "GameCenter/GameCenterIdentifiers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(GameCenterIdentifiers, BladesFollowTheTotalStars) {
  // Totals on both sides of the thresholds 50, 150 and 300.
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
    // No blade is a null pointer, turned into "none" so that both outcomes compare as text.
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
  // 51 in all: two for each of 17 boxes, three blades, eleven for counters and three single ones.
  EXPECT_EQ(identifiers.size(), 17u * 2 + 3 + 11 + 3);
  // 16 is the last box, so 17 is the first index past the end.
  EXPECT_EQ(GameCenterIdentifiers::boxCompleted(17), nullptr);
  EXPECT_STREQ(GameCenterIdentifiers::boxLeaderboardSuffix(16), ".clockworkbox");
}

// Identifiers are what the achievements service and its stored records
// know: each box's achievements and leaderboard follow the box's name, the
// counters' achievements their own names, and none may drift.
TEST(GameCenterIdentifiers, IdentifiersFollowTheBoxNamesAndNeverChange) {
  // The position in this list is the box number, so the order matters as much as the spelling.
  const char* boxes[] = {"Paper",   "Velvet", "Tin",      "Wizard",  "Heart",    "Puzzle",
                         "Present", "Comet",  "Workshop", "Hive",    "Disco",    "Haunted",
                         "Boiler",  "Lamp",   "Pantry",   "Cushion", "Clockwork"};
  for (int box = 0; box < 17; ++box) {
    const std::string name = boxes[box];
    std::string lower = name;
    // The cast keeps tolower defined where char is signed. Box 16 gives ".acClockworkBox",
    // ".acClockworkPerfect" and ".clockworkbox".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(GameCenterIdentifiers::boxCompleted(box)->suffix, ".ac" + name + "Box");
    EXPECT_EQ(GameCenterIdentifiers::boxPerfect(box)->suffix, ".ac" + name + "Perfect");
    EXPECT_EQ(GameCenterIdentifiers::boxLeaderboardSuffix(box), "." + lower + "box");
  }
  std::vector<std::string> counters;
  for (const auto& list :
       {GameCenterIdentifiers::ropesCut(), GameCenterIdentifiers::bubblesPopped(),
        GameCenterIdentifiers::spidersBusted(), GameCenterIdentifiers::candiesLost(),
        GameCenterIdentifiers::candiesUnited(), GameCenterIdentifiers::socksUsed()}) {
    for (const auto& c : list) counters.push_back(c.achievement.suffix);
  }
  for (const auto* a :
       {&GameCenterIdentifiers::swiftSlicer(), &GameCenterIdentifiers::sliceMaster(),
        &GameCenterIdentifiers::lipSmacker()}) {
    counters.push_back(a->suffix);
  }
  // In the order collected above, eleven from the counter lists and then the three single ones,
  // compared letter by letter.
  const std::vector<std::string> expected = {
      ".acZoviCutter",   ".acZoviCutterManiac", ".acUltimatecZoviCutter", ".acPopStar",
      ".acPopLegend",    ".acWebWrecker",       ".acWebMaster",           ".acButterfingers",
      ".acSugarSpiller", ".acSweetReunion",     ".acSockJuggler",         ".acSwiftSlicer",
      ".acSliceMaster",  ".acLipSmacker"};
  EXPECT_EQ(counters, expected);
}

}  // namespace
