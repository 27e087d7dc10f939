// The easy ways a layout's creature keeps clear of: the drop's and, in a
// puzzle by the rules that judge him, the lazy player's ropes cut in order
// and taps, which take the candy where the drop does not.

#include "EasyWays.h"

#include <algorithm>
#include <cmath>

#include "BoxRules.h"
#include "LevelToolFixture.h"

namespace {

using EasyWaysTest = LevelToolTest;
using Ways = std::vector<std::vector<Vector>>;

// The candy between two ropes, the creature off the map as the generator
// has it while it looks where the candy goes.
const std::string kTwoRopes =
    "<candy x='160' y='170'/><grab x='100' y='100' length='92' radius='-1'/>"
    "<grab x='220' y='100' length='92' radius='-1'/><target x='-1000' y='-1000'/>";

// Whether a point of one of the ways, on the map, lies farther than `apart`
// from every point of the others.
bool goesElsewhere(const Ways& ways, const Ways& others, float apart) {
  return std::ranges::any_of(ways, [&](const std::vector<Vector>& way) {
    return std::ranges::any_of(way, [&](Vector p) {
      const bool onMap = p.x > 0 && p.x < 320 && p.y > 0 && p.y < 480;
      return onMap && std::ranges::all_of(others, [&](const std::vector<Vector>& other) {
               return std::ranges::all_of(
                   other, [&](Vector q) { return std::hypot(p.x - q.x, p.y - q.y) > apart; });
             });
    });
  });
}

TEST_F(EasyWaysTest, APuzzleShunsTheLazyPlayersCutsWhichGoWhereTheDropDoesNot) {
  const std::string text = level(kTwoRopes);
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  ASSERT_TRUE(layout.has_value());
  const KeepRules::Options puzzle = BoxRules::forLevel(2, false, 0, BoxRules::kHandRules);
  EasyWays ways(*player, *layout, text, puzzle);
  ASSERT_TRUE(ways.shunsLazyPlayer());
  EXPECT_FALSE(ways.lazyPlayed()) << "played only once asked for";
  const Ways& drops = ways.drops();
  const Ways& lazy = ways.lazyPlayer();
  EXPECT_TRUE(ways.lazyPlayed());
  ASSERT_FALSE(drops.empty());
  ASSERT_FALSE(lazy.empty());
  // One rope cut, the candy swings on the other before it is cut too.
  EXPECT_TRUE(goesElsewhere(lazy, drops, 45));
}

TEST_F(EasyWaysTest, OnlyTheDropIsShunnedByOlderRulesAndWhereItMayWin) {
  const std::string text = level(kTwoRopes);
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  ASSERT_TRUE(layout.has_value());
  const struct {
    KeepRules::Options rules;
    bool drops;
  } cases[] = {{BoxRules::forLevel(2, false, 0, BoxRules::kDeviceRules), true},
               // A lesson: the drop may win there, taking two stars at most.
               {BoxRules::forLevel(2, true, 0, BoxRules::kHandRules), true},
               {BoxRules::forLevel(1, true, 0, BoxRules::kHandRules), false}};
  for (const auto& c : cases) {
    EasyWays ways(*player, *layout, text, c.rules);
    EXPECT_FALSE(ways.shunsLazyPlayer());
    EXPECT_TRUE(ways.lazyPlayer().empty());
    EXPECT_EQ(!ways.drops().empty(), c.drops);
  }
}

}  // namespace
