// The sign a teaching level shows stands by the object it teaches, once for
// every language the game writes tutorials in.

#include "TutorialSigns.h"

#include <gtest/gtest.h>

namespace {

using Kind = LevelAction::Kind;
using Mechanism = KeepRules::Mechanism;

TEST(TutorialSigns, ASignStandsByTheObjectItTeachesInEveryLanguage) {
  const struct {
    const char* name;
    const char* object;
    Mechanism mechanism;
    std::vector<LevelAction> solution;
    const char* sign;
    int x, y;
  } cases[] = {
      {"under a manual belt's middle",
       "<transporter x='60' y='200' angle='0' length='200' type='manual'/>",
       Mechanism::Belt,
       {{Kind::Cut, 0, 10}},
       "tutorial05",
       160,
       236},
      {"from a helicopter hook towards its drag",
       "<grab x='100' y='100' helicopter='true'/>",
       Mechanism::Hive,
       {{Kind::Helicopter, 0, 10, {200, 100}}},
       "tutorial01",
       136,
       100},
      {"by a disc's right handle",
       "<rotatedCircle x='160' y='200' size='60' handleAngle='0'/>",
       Mechanism::Disc,
       {{Kind::Disc, 0, 10, {90}}},
       "tutorial06",
       256,
       200},
      {"a tap beside the weight the solution drops again",
       "<load x='100' y='250'/><rocket x='200' y='300' angle='0'/>",
       Mechanism::Pantry,
       {{Kind::Cut, 0, 10}, {Kind::Unload, 0, 50}},
       "tutorial04",
       136,
       250},
      {"an arrow ahead of a rocket where no weight is dropped",
       "<load x='100' y='250'/><rocket x='200' y='300' angle='-90'/>",
       Mechanism::Pantry,
       {{Kind::Cut, 0, 10}},
       "tutorial01",
       200,
       240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<LevelLayout> layout = LevelLayout::parse(
        std::string("<level><settings><map width='320' height='480'/></settings><objects>") +
        c.object + "<target x='160' y='420'/></objects></level>");
    ASSERT_TRUE(layout.has_value());
    TutorialSigns::add(*layout, c.mechanism, c.solution);
    EXPECT_EQ(layout->count(c.sign), 12);
    EXPECT_EQ(layout->pieces.back().name, "target") << "the creature stays last";
    for (const LevelLayout::Piece& piece : layout->pieces) {
      if (piece.name != c.sign) continue;
      EXPECT_EQ(piece.x, c.x);
      EXPECT_EQ(piece.y, c.y);
      EXPECT_FALSE(piece.attribute("locale").empty());
    }
  }
}

}  // namespace
