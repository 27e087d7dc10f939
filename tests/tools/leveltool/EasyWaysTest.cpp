// The easy ways a layout's creature keeps clear of: the drop's and, in a
// puzzle by the rules that judge him, the lazy player's ropes cut in order
// and taps, which take the candy where the drop does not.

#include "EasyWays.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// A point of the lazy player's ways (his gestures but the strokes) on the
// map farther than `apart` from every way of the drop, if any.
std::optional<Vector> beyondTheDrop(LevelPlayer& player, const std::string& text, const Ways& drops,
                                    float apart) {
  for (const LazyPlayer::Gesture& gesture : LazyPlayer(player).family(text, true, false)) {
    for (const Vector p : player.play(text, gesture.actions, true).path) {
      const bool onMap = p.x > 0 && p.x < 320 && p.y > 0 && p.y < 480;
      const bool farFromDrops = std::ranges::all_of(drops, [&](const std::vector<Vector>& way) {
        return std::ranges::all_of(
            way, [&](Vector q) { return std::hypot(p.x - q.x, p.y - q.y) > apart; });
      });
      if (onMap && farFromDrops) return p;
    }
  }
  return std::nullopt;
}

// Above the hooks, where the candy never goes.
constexpr Vector kAboveTheHooks{160, 40};

TEST_F(EasyWaysTest, APuzzleShunsTheLazyPlayersCutsWhichGoWhereTheDropDoesNot) {
  const std::string text = level(kTwoRopes);
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  ASSERT_TRUE(layout.has_value());
  const KeepRules::Options puzzle = BoxRules::forLevel(2, false, 0, BoxRules::kHandRules);
  EasyWays ways(*player, *layout, text, puzzle);
  ASSERT_TRUE(ways.shunsLazyPlayer());
  EXPECT_FALSE(ways.lazyPlayed()) << "played only once asked for";
  const Ways& drops = ways.drops();
  ASSERT_FALSE(drops.empty());
  // One rope cut, the candy swings on the other before it is cut too.
  const std::optional<Vector> swung = beyondTheDrop(*player, text, drops, 45);
  ASSERT_TRUE(swung.has_value());
  EXPECT_EQ(ways.nearLazyPlayer({*swung, kAboveTheHooks}, 45), (std::vector<bool>{true, false}));
  EXPECT_TRUE(ways.lazyPlayed());
  // Asked again, from the ways played so far and more.
  EXPECT_EQ(ways.nearLazyPlayer({kAboveTheHooks, *swung}, 45), (std::vector<bool>{false, true}));
}

TEST_F(EasyWaysTest, OnlyTheDropIsShunnedByOlderRulesAndWhereItMayWin) {
  const std::string text = level(kTwoRopes);
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  ASSERT_TRUE(layout.has_value());
  const struct {
    KeepRules::Options rules;
    bool drops;
  } cases[] = {{BoxRules::forLevel(2, false, 0, BoxRules::kDeviceRules), true},
               // A lesson: the drop may win there, taking two stars at most
               // (the spiders', not the bubble's, the sock's or the
               // bouncers': their candy cut free rises away or falls where
               // no sock or bouncer waits).
               {BoxRules::forLevel(7, true, 1, BoxRules::kHandRules), true},
               {BoxRules::forLevel(1, true, 0, BoxRules::kHandRules), false}};
  for (const auto& c : cases) {
    EasyWays ways(*player, *layout, text, c.rules);
    EXPECT_FALSE(ways.shunsLazyPlayer());
    EXPECT_EQ(!ways.drops().empty(), c.drops);
    const std::optional<Vector> swung = beyondTheDrop(*player, text, {}, 0);
    ASSERT_TRUE(swung.has_value());
    EXPECT_EQ(ways.nearLazyPlayer({*swung}, 45), std::vector<bool>{false});
  }
}

}  // namespace
