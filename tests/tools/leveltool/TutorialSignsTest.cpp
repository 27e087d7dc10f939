// The sign a teaching level shows stands by the object it teaches, once for
// every language the game writes tutorials in.

#include "TutorialSigns.h"

#include <gtest/gtest.h>

namespace {

using Kind = LevelAction::Kind;
using Mechanism = KeepRules::Mechanism;

// A plain map of these objects, the creature last.
std::optional<LevelLayout> layoutWith(const std::string& objects) {
  // The creature follows the given objects, so it is last in the parsed layout too. The map is 320
  // wide, which puts its middle at x = 160, the side that rings lean towards.
  return LevelLayout::parse("<level><settings><map width='320' height='480'/></settings><objects>" +
                            objects + "<target x='160' y='420'/></objects></level>");
}

// Each row lets add choose a spot and checks the exact point. Arrows start 36 from a belt, a hook
// or a disc's rim; rings stand 55 from their object, or 65 from the ghost.
TEST(TutorialSigns, ASignStandsByTheObjectItTeachesInEveryLanguage) {
  const struct {
    const char* name;
    const char* object;
    // Names the lesson, while the solution decides which object is taught: under Pantry an Unload
    // action brings rings to the weight, and without one an arrow goes to the rocket.
    Mechanism mechanism;
    // The number after the kind picks among objects of that kind. {Kind::Pump, 1, 10} means the
    // second pump, at x = 240, so its rings stand at 240 - 55 = 185.
    std::vector<LevelAction> solution;
    const char* sign;
    // For the disc of size 60 at (160, 200) the arrow lies 60 + 36 = 96 from the centre: at (256,
    // 200) by the handle or, with the candy there, 30 degrees round the rim at 160 + 83 = 243 and
    // 200 + 48 = 248. For the sock the distance of 55 runs diagonally, 39 each way, so (100, 250)
    // gives (139, 211).
    int x, y;
  } cases[] = {
      {"under a manual belt's middle",
       "<transporter x='60' y='200' angle='0' length='200' type='manual'/>",
       Mechanism::Belt,
       {{Kind::Cut, 0, 10}},
       "tutorial05",
       160,
       236},
      {"under a belt a quarter from its end where the candy hangs under its middle",
       "<candy x='165' y='240'/><transporter x='60' y='200' angle='0' length='200' "
       "type='manual'/>",
       Mechanism::Belt,
       {{Kind::Cut, 0, 10}},
       "tutorial05",
       110,
       236},
      {"over a belt whose underside is taken all along",
       "<candy x='165' y='240'/><star x='110' y='240'/><star x='210' y='240'/>"
       "<transporter x='60' y='200' angle='0' length='200' type='manual'/>",
       Mechanism::Belt,
       {{Kind::Cut, 0, 10}},
       "tutorial05",
       160,
       164},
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
      {"round a disc's rim where the candy rests by its handle",
       "<candy x='256' y='200'/><rotatedCircle x='160' y='200' size='60' handleAngle='0'/>",
       Mechanism::Disc,
       {{Kind::Disc, 0, 10, {90}}},
       "tutorial06",
       243,
       248},
      {"a tap beside the weight the solution drops again",
       "<load x='100' y='250'/><rocket x='200' y='300' angle='0'/>",
       Mechanism::Pantry,
       {{Kind::Cut, 0, 10}, {Kind::Unload, 0, 50}},
       "tutorial04",
       155,
       250},
      {"an arrow ahead of a rocket where no weight is dropped",
       "<load x='100' y='250'/><rocket x='200' y='300' angle='-90'/>",
       Mechanism::Pantry,
       {{Kind::Cut, 0, 10}},
       "tutorial01",
       200,
       240},
      {"a tap beside the pump the solution blows, towards the map's middle",
       "<pump x='80' y='200' angle='90'/><pump x='240' y='300' angle='0'/>",
       Mechanism::Pump,
       {{Kind::Pump, 1, 10}, {Kind::Cut, 0, 40}},
       "tutorial04",
       185,
       300},
      {"a tap beside the ghost, clear of its large picture",
       "<ghost x='200' y='250' bubble='true' radius='60'/>",
       Mechanism::Ghost,
       {{Kind::Ghost, 0, 10}},
       "tutorial04",
       135,
       250},
      {"a tap beside the steam tube",
       "<steamTube x='100' y='300' angle='90'/>",
       Mechanism::Steam,
       {{Kind::Tube, 0, 10}},
       "tutorial04",
       155,
       300},
      {"a tap beside the bubble",
       "<bubble x='120' y='260'/>",
       Mechanism::Bubble,
       {{Kind::Cut, 0, 10}, {Kind::Pop, 0, 90}},
       "tutorial04",
       175,
       260},
      {"an arrow from above pointing at the sock that takes the candy",
       "<sock x='100' y='250' group='0' angle='-90'/><sock x='250' y='300' group='0' "
       "angle='90'/>",
       Mechanism::Sock,
       {{Kind::Cut, 0, 10}},
       "tutorial01",
       139,
       211},
      {"an arrow pointing at the spider rather than the bouncer",
       "<candy x='200' y='160'/><grab x='200' y='100' length='60' radius='-1' spider='true'/>"
       "<bouncer1 x='200' y='300' size='1' angle='0'/>",
       Mechanism::Bouncer,
       {{Kind::Cut, 0, 10}},
       "tutorial01",
       161,
       61},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<LevelLayout> layout = LevelLayout::parse(
        std::string("<level><settings><map width='320' height='480'/></settings><objects>") +
        c.object + "<target x='160' y='420'/></objects></level>");
    // Ends the whole test if a row does not parse, as the layout is dereferenced right below.
    ASSERT_TRUE(layout.has_value());
    TutorialSigns::add(*layout, c.mechanism, c.solution);
    EXPECT_EQ(layout->count(c.sign), 12);
    EXPECT_EQ(layout->pieces.back().name, "target") << "the creature stays last";
    for (const LevelLayout::Piece& piece : layout->pieces) {
      if (piece.name != c.sign) continue;
      EXPECT_EQ(piece.x, c.x);
      EXPECT_EQ(piece.y, c.y);
      // Twelve copies without a language would also meet the count, so each has to name one.
      EXPECT_FALSE(piece.attribute("locale").empty());
    }
  }
}

// The rings of a tap stand beside the mouse towards the map's middle and
// wait, as the level does, for the mouse to catch the candy; the file keeps
// that step.
TEST(TutorialSigns, TapRingsBesideTheMouseWaitForItsCatch) {
  std::optional<LevelLayout> layout = LevelLayout::parse(
      "<level><settings><map width='320' height='480'/></settings><objects>"
      "<gap x='200' y='150' index='1' angle='0' radius='40' activeTime='2.0'/>"
      "<target x='160' y='420'/></objects></level>");
  ASSERT_TRUE(layout.has_value());
  // The tap point is 16 above the gap's y of 150. The rings keep that height and go 55 towards the
  // map's middle: 200 - 55 = 145.
  TutorialSigns::addMouseTap(*layout, 200, 134);
  // The checks run on a layout read back from the text, so a step held in memory but not written
  // would fail them.
  const std::optional<LevelLayout> written = LevelLayout::parse(layout->text());
  ASSERT_TRUE(written.has_value());
  EXPECT_EQ(written->special, 4);
  EXPECT_EQ(written->count("tutorial04"), 12);
  EXPECT_EQ(written->pieces.back().name, "target");
  for (const LevelLayout::Piece& piece : written->pieces) {
    if (piece.name != "tutorial04") continue;
    EXPECT_EQ(piece.x, 145);
    EXPECT_EQ(piece.y, 134);
    // The step is kept twice, as a number on the level and as text on each sign, and both must say
    // 4.
    EXPECT_EQ(piece.attribute("special"), "4");
  }
}

// A sign that would overlap something goes to its next spot; with none left
// the level shows no sign rather than one drawn over an object.
TEST(TutorialSigns, ASignNeverOverlapsAnObject) {
  std::optional<LevelLayout> crowded = layoutWith("<star x='145' y='134'/>");
  ASSERT_TRUE(crowded.has_value());
  TutorialSigns::addMouseTap(*crowded, 200, 134);
  // Stops here without rings, since pieces[1] would then be the creature.
  ASSERT_EQ(crowded->count("tutorial04"), 12);
  EXPECT_EQ(crowded->pieces.front().name, "star");
  // The star on the first spot is piece 0, so the rings begin at piece 1, at 200 + 55 = 255.
  EXPECT_EQ(crowded->pieces[1].x, 255) << "the rings go to the mouse's other side";
  EXPECT_EQ(crowded->special, 4);

  std::optional<LevelLayout> full = layoutWith("<star x='145' y='134'/><star x='255' y='134'/>");
  ASSERT_TRUE(full.has_value());
  TutorialSigns::addMouseTap(*full, 200, 134);
  EXPECT_EQ(full->count("tutorial04"), 0);
  EXPECT_EQ(full->special, 0) << "no step waits for rings that are not there";

  // Every spot round the rim where a disc's arrow may stand taken.
  std::optional<LevelLayout> disc = layoutWith(
      "<rotatedCircle x='160' y='200' size='60' handleAngle='0'/>"
      "<star x='256' y='200'/><star x='243' y='248'/><star x='243' y='152'/>"
      "<star x='208' y='283'/><star x='208' y='117'/>");
  // The stars lie 96 from the disc's centre at 0, 30 and 60 degrees to either side of the handle;
  // 60 degrees, for instance, gives 160 + 48 = 208 and 200 + 83 = 283.
  ASSERT_TRUE(disc.has_value());
  TutorialSigns::add(*disc, Mechanism::Disc, {{Kind::Disc, 0, 10, {90}}});
  EXPECT_EQ(disc->count("tutorial06"), 0);
}

// The puzzle objects' proposer writes its signs at the point it chose, before
// any creature, once for every language.
TEST(TutorialSigns, ASignWrittenAtItsPointComesBeforeTheCreature) {
  LevelLayout layout;
  layout.add("candy", 160, 100);
  // With no creature in the layout yet, the twelve copies follow the candy as pieces 1 to 12.
  TutorialSigns::addSign(layout, TutorialSigns::kTap, 25, 460, 0);
  layout.add("target", 160, 420);
  // The creature is piece 13 by now. The arrows go in ahead of it as pieces 13 to 24 and push it
  // to 25; their angle of 90.4 is written as a whole number.
  TutorialSigns::addSign(layout, TutorialSigns::kLoopingArrow, 100, 20, 90.4f);
  // One candy, two signs of twelve copies and one creature make 26. The fixed indices below depend
  // on this size.
  ASSERT_EQ(layout.pieces.size(), 26u);
  EXPECT_EQ(layout.pieces[1].name, "tutorial04");
  EXPECT_EQ(layout.pieces[1].x, 25) << "kept where the caller put it";
  EXPECT_EQ(layout.pieces[1].y, 460);
  EXPECT_EQ(layout.pieces[13].name, "tutorial06");
  EXPECT_EQ(layout.pieces[13].attribute("angle"), "90");
  EXPECT_EQ(layout.pieces.back().name, "target");
}

// By the lesson rules a tap's rings stand where the finger taps: rings
// placed beside the object move onto it; a lesson whose rings found no room
// gets them there, waiting for the step it names.
TEST(TutorialSigns, RingsStandWhereTheFingerTaps) {
  std::optional<LevelLayout> beside =
      layoutWith("<candy x='160' y='100'/><pump x='222' y='182' angle='-90'/>");
  ASSERT_TRUE(beside.has_value());
  // Places the rings beside the pump first, so that the next call has some to move.
  TutorialSigns::add(*beside, Mechanism::Pump, {{Kind::Pump, 0, 80}});
  ASSERT_EQ(beside->count("tutorial04"), 12);
  TutorialSigns::standRingsAt(*beside, 222, 182, 0);
  for (const LevelLayout::Piece& piece : beside->pieces) {
    if (piece.name != "tutorial04") continue;
    EXPECT_EQ(piece.x, 222);
    EXPECT_EQ(piece.y, 182);
  }
  EXPECT_EQ(beside->count("tutorial04"), 12) << "moved, not added";
  // Both calls look at the same layout and differ in the flag alone. The fault found with false
  // also shows that the rings really do lie over the pump.
  EXPECT_EQ(beside->geometryFault(true), "") << "the rings may stand over their pump";
  EXPECT_NE(beside->geometryFault(false), "") << "not by the older rules";

  std::optional<LevelLayout> none = layoutWith("<candy x='160' y='100'/>");
  ASSERT_TRUE(none.has_value());
  // There are no rings to move here, so the call has to add the twelve copies itself and set the
  // level's step.
  TutorialSigns::standRingsAt(*none, 150, 300, TutorialSigns::kMouseCatchStep);
  EXPECT_EQ(none->count("tutorial04"), 12);
  EXPECT_EQ(none->special, TutorialSigns::kMouseCatchStep);
}

}  // namespace
