// The layout proposer keeps every object it places under the top bar (the
// screen's buttons and star row), in every box, taught or bringing back the
// earlier boxes' objects its seeds pick; in the socks' own box the second
// sock throws the candy down, where a tablet's farther throw lands too. From
// the lanterns' box on, the tall lanterns and the rope hooks are drawn clear
// of what lies before them, all along their ways when they glide.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "LayoutProposer.h"

namespace {

// The first object of the layouts proposed from these seeds that lies in the
// top bar, or "" when none does.
std::string firstInTheBar(int box, bool teaching, int kind) {
  const LayoutProposer proposer;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    for (const LevelLayout::Piece& piece :
         proposer.propose(box, teaching, kind, mixIns, random).pieces) {
      if (piece.y < LevelLayout::kTopBar) {
        return "seed " + std::to_string(seed) + ": " + piece.name + " at " +
               std::to_string(piece.x) + "," + std::to_string(piece.y);
      }
    }
  }
  return "";
}

TEST(LayoutProposer, EveryObjectLiesUnderTheTopBar) {
  for (int box = 1; box <= LayoutProposer::kLastBox; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    EXPECT_EQ(firstInTheBar(box, false, 0), "");
    for (int kind = 0; kind < LayoutProposer::teachingKinds(box); ++kind) {
      EXPECT_EQ(firstInTheBar(box, true, kind), "") << "teaching kind " << kind;
    }
  }
}

// The angles of the throwing socks (the second of a pair) proposed from these seeds.
std::vector<int> throwAngles(int box, bool teaching) {
  const LayoutProposer proposer;
  std::vector<int> angles;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    int socks = 0;
    for (const LevelLayout::Piece& piece :
         proposer.propose(box, teaching, 0, mixIns, random).pieces) {
      if (piece.name == "sock" && ++socks == 2)
        angles.push_back(std::stoi(piece.attribute("angle")));
    }
  }
  return angles;
}

TEST(LayoutProposer, TheSocksOwnBoxThrowsDownwards) {
  const std::vector<int> taught = throwAngles(4, true);
  ASSERT_FALSE(taught.empty());
  for (const int angle : taught) EXPECT_EQ(angle, 90) << "straight down";
  const std::vector<int> puzzles = throwAngles(4, false);
  ASSERT_FALSE(puzzles.empty());
  for (const int angle : puzzles) EXPECT_NEAR(angle, 90, 20);
  // Later boxes throw sideways too.
  const std::vector<int> later = throwAngles(17, false);
  EXPECT_TRUE(std::any_of(later.begin(), later.end(), [](int a) { return std::abs(a - 90) > 20; }));
}

// By the lesson rules a sock puzzle of the socks' own box hangs its candy at
// rest straight over the first sock, and a gap puzzle of the gaps' own box
// lets it go at the second gap, where the mouse holds it some 17 units over
// the hole: in both the one grabbing hook catches the candy thrown or let
// go down there (its throw, tilted as the sock is, passes within the hook's
// reach, its radius and 15 units, and off its middle), and the candy comes
// out clear of it. The gaps' hook stands clear of the candy's fall and the
// first gap's, where the drop lets it fall.
TEST(LayoutProposer, ThePuzzlesCatchWhatTheSocksThrowOrTheMouseLetsGoOnAHook) {
  LayoutProposer proposer;
  proposer.setRules(BoxRules::kLessonRules);
  for (const int box : {4, 16}) {
    SCOPED_TRACE(box);
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      Random random(seed);
      const LevelLayout layout =
          proposer.propose(box, false, 0, LayoutProposer::mixInsFor(box, false, seed), random);
      SCOPED_TRACE(layout.text());
      std::vector<const LevelLayout::Piece*> socks, gaps, grabbing;
      for (const LevelLayout::Piece& piece : layout.pieces) {
        if (piece.name == "sock") socks.push_back(&piece);
        if (piece.name == "gap") gaps.push_back(&piece);
        if (piece.name == "grab" && piece.attribute("radius") != "-1") grabbing.push_back(&piece);
      }
      ASSERT_EQ(grabbing.size(), 1u);
      const LevelLayout::Piece& candy = layout.pieces.front();
      const LevelLayout::Piece& hook = *grabbing.front();
      const int reach = std::stoi(hook.attribute("radius")) + 15;
      // Where the candy comes out, and its way down along (cos a, sin a)
      // for the angle a, 90 straight down.
      double outX = 0, outY = 0, angle = M_PI / 2;
      if (box == 4) {
        ASSERT_EQ(socks.size(), 2u);
        EXPECT_LE(std::abs(socks[0]->x - candy.x), 5) << "over the first sock";
        outX = socks[1]->x;
        outY = socks[1]->y;
        angle = std::stoi(socks[1]->attribute("angle")) * M_PI / 180;
      } else {
        ASSERT_EQ(gaps.size(), 2u);
        ASSERT_EQ(gaps[1]->attribute("index"), "2");
        outX = gaps[1]->x;
        outY = gaps[1]->y - 17;
        for (const int fall : {candy.x, gaps[0]->x}) {
          EXPECT_GE(std::abs(hook.x - fall), reach) << "clear of the fall at " << fall;
        }
      }
      const double depth = hook.y - outY;
      EXPECT_GT(depth, reach) << "out clear of the hook";
      const double throwX = outX + depth * std::cos(angle) / std::sin(angle);
      if (hook.x > 25 && hook.x < 295) {  // not held in by the map's side
        EXPECT_LT(std::abs(hook.x - throwX), reach) << "in its reach";
        EXPECT_GT(std::abs(hook.x - throwX), reach / 4) << "off its middle";
      }
    }
  }
}

// Of the layouts proposed from seeds 1 to 300, the number in which a piece
// of that kind overlaps a piece placed before it (anywhere along the ways of
// those that glide) or leaves the map, and the first such.
std::pair<int, std::string> overlapsBefore(int box, bool teaching, int kind,
                                           const std::string& name) {
  const LayoutProposer proposer;
  int count = 0;
  std::string first;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    Random random(seed);
    const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
    const LevelLayout layout = proposer.propose(box, teaching, kind, mixIns, random);
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
      const LevelLayout::Piece& piece = layout.pieces[i];
      LevelLayout before = layout;
      before.pieces.resize(i);
      if (piece.name != name || before.fits(piece)) continue;
      if (count++ == 0)
        first = "seed " + std::to_string(seed) + ": " + name + " at " + std::to_string(piece.x) +
                "," + std::to_string(piece.y);
      break;
    }
  }
  return {count, first};
}

TEST(LayoutProposer, LanternsAndHooksLieClearOfWhatIsPlacedBeforeThem) {
  // The lanterns' lessons: the candy, its rope and two lanterns always have room.
  for (const int kind : {0, 1}) EXPECT_EQ(overlapsBefore(14, true, kind, "lantern").second, "");
  // A puzzle's lantern under the candy's fall seldom finds the earlier
  // objects there; its rope hooks lie apart.
  for (int box = LayoutProposer::kClearFrom; box <= LayoutProposer::kLastBox; ++box) {
    SCOPED_TRACE("box " + std::to_string(box));
    for (const char* name : {"lantern", "grab"}) {
      const auto [count, first] = overlapsBefore(box, false, 0, name);
      EXPECT_LE(count, 300 / 10) << name << ", first " << first;
    }
  }
}

// By the lesson rules a lesson's object alone brings the candy to the
// creature: the pump's lesson hangs the candy at rest straight under its
// hook, the pump blowing at it from between it and the nearer side, the
// steam at it from either side, beyond the reach of the tube's weak steam,
// and into the rocket of the rockets' lesson; the
// halves' lesson hangs one half at rest under its hook and the other on an
// arc round a hook through the resting half, held up by a second rope (a
// puzzle's halves hang so too: cut apart at random they seldom met); a
// lesson's candy on one rope swings no nearer the sides than 35 units; the
// bubble's lesson hangs its candy at rest over its bubble, tied slack to a
// hook aside over which the bubble lifts it; the sock's swings its candy
// from between two holding ropes into a sock at the far end of its swing.
// A bubble is this wide round the candy it lifts, whose rope stretches
// some 25 units under it.
constexpr int kBubbleAndStretch = 55;
// A bubble lifting the candy on its rope stretches it some 30 units; the
// bubble's tutorial step shows its signs once the bubble carries the candy
// over this line and right of this one.
constexpr int kLiftStretch = 30;
constexpr int kBubbleStepTop = 100, kBubbleStepLeft = 200;

TEST(LayoutProposer, ByTheLessonRulesALessonsObjectAloneBringsTheCandy) {
  LayoutProposer proposer;
  proposer.setRules(BoxRules::kLessonRules);
  std::map<std::string, int> missing;  // the seeds whose object found no room
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE(seed);
    Random pumpRandom(seed);
    const LevelLayout pump = proposer.propose(3, true, 0, pumpRandom);
    const LevelLayout::Piece& candy = pump.pieces[0];
    const LevelLayout::Piece& hook = pump.pieces[1];
    const LevelLayout::Piece& blower = pump.pieces[2];
    ASSERT_EQ(blower.name, "pump");
    EXPECT_EQ(hook.x, candy.x) << "at rest";
    EXPECT_EQ(std::stoi(hook.attribute("length")), candy.y - hook.y) << "at rest";
    EXPECT_EQ(blower.x < candy.x, candy.x < 160) << "on the nearer side";
    const double towards = std::atan2(candy.x - blower.x, -(candy.y - blower.y)) * 180 / M_PI;
    EXPECT_NEAR(std::stoi(blower.attribute("angle")), towards, 1) << "blowing at the candy";

    // The steam tube lies level with the candy at rest (its rope stretched
    // under it), blowing at it from beyond the weak steam's reach (some 51
    // units) and within the medium's (some 111), its pipe clear of the
    // sides; in the rockets' lesson the rocket waits on the other side,
    // beyond its reach at rest (some 55), pushing on away, not down. The
    // steam's own puzzles blow so at their candy first.
    for (const auto& [box, teaching] : {std::pair{13, true}, {15, true}, {13, false}}) {
      SCOPED_TRACE(box);
      SCOPED_TRACE(teaching ? "lesson" : "puzzle");
      Random steamRandom(seed);
      const LevelLayout steam = proposer.propose(box, teaching, 0, steamRandom);
      if (teaching) {
        ASSERT_EQ(steam.pieces.size(), box == 13 ? 3u : 4u);
      }
      const LevelLayout::Piece& blown = steam.pieces[0];
      const auto tubeAt = std::ranges::find_if(
          steam.pieces, [](const LevelLayout::Piece& piece) { return piece.name == "steamTube"; });
      ASSERT_NE(tubeAt, steam.pieces.end());
      const LevelLayout::Piece& tube = *tubeAt;
      EXPECT_EQ(steam.pieces[1].x, blown.x) << "at rest";
      EXPECT_EQ(tube.y, blown.y + 30);
      const int reach = std::abs(tube.x - blown.x);
      EXPECT_GT(reach, 55);
      EXPECT_LT(reach, 105);
      const bool fromLeft = tube.x < blown.x;
      EXPECT_EQ(tube.attribute("angle"), fromLeft ? "90" : "270") << "blowing at it";
      EXPECT_GE(std::min(tube.x, steam.mapWidth - tube.x), 80) << "its pipe on the map";
      if (box == 13) continue;
      const LevelLayout::Piece& rocket = steam.pieces[3];
      ASSERT_EQ(rocket.name, "rocket");
      EXPECT_EQ(rocket.y, tube.y);
      EXPECT_EQ(rocket.x > blown.x, fromLeft) << "on the other side";
      EXPECT_GT(std::abs(rocket.x - blown.x), 55);
      const double push = std::stoi(rocket.attribute("angle")) * M_PI / 180;
      EXPECT_LE(std::sin(push), 0) << "not down";
      EXPECT_EQ(std::cos(push) > 0, fromLeft) << "away from the tube";
    }

    // A belt, a helicopter and a disc move the resting candy's hook: the
    // belt and the helicopter at the player's hand, the hook low enough
    // for their pictures (the belt or the disc finds room round it mostly).
    // The belts' own puzzles hang their candy so too, under a belt moved by
    // hand (one that runs alone would carry the candy off with no hand).
    const struct {
      int box;
      bool teaching;
      const char* object;
      const char* key;
      const char* value;
    } moved[] = {{9, true, "transporter", "type", "manual"},
                 {10, true, "grab", "helicopter", "true"},
                 {11, true, "rotatedCircle", "oneHandle", "true"},
                 {9, false, "transporter", "type", "manual"}};
    for (const auto& m : moved) {
      const std::string what =
          "box " + std::to_string(m.box) + (m.teaching ? " lesson" : " puzzle");
      SCOPED_TRACE(what);
      Random random(seed);
      const LevelLayout layout = proposer.propose(m.box, m.teaching, 0, random);
      ASSERT_GE(layout.pieces.size(), 2u);
      const LevelLayout::Piece& sweet = layout.pieces[0];
      const LevelLayout::Piece& held = layout.pieces[1];
      if (m.teaching) {
        EXPECT_EQ(layout.count("grab"), 1);
      }
      EXPECT_EQ(held.x, sweet.x) << "at rest";
      EXPECT_EQ(std::stoi(held.attribute("length")), sweet.y - held.y) << "at rest";
      EXPECT_GE(held.y, 80);
      const auto object = std::ranges::find_if(
          layout.pieces, [&](const LevelLayout::Piece& piece) { return piece.name == m.object; });
      if (object == layout.pieces.end()) {
        ++missing[what];  // no room for it
        continue;
      }
      EXPECT_EQ(object->attribute(m.key), m.value);
    }

    // The bubble's lesson: the candy at rest straight over its bubble, tied
    // by a slack rope to a hook aside, over which the bubble lifts it no
    // higher than the screen's buttons, into the map's top right corner
    // where the bubble's tutorial step shows its rings (over 100 units
    // down, right of 200); the creature under that hook stands clear of the
    // bubble.
    for (const int kind : {0, 1}) {
      Random bubbleRandom(seed);
      const LevelLayout lift = proposer.propose(2, true, kind, bubbleRandom);
      ASSERT_EQ(lift.pieces.size(), 4u);
      const LevelLayout::Piece& sweet = lift.pieces[0];
      const LevelLayout::Piece& holder = lift.pieces[1];
      const LevelLayout::Piece& lifter = lift.pieces[2];
      const LevelLayout::Piece& bubble = lift.pieces[3];
      ASSERT_EQ(bubble.name, "bubble");
      EXPECT_EQ(holder.x, sweet.x) << "at rest";
      EXPECT_EQ(std::stoi(holder.attribute("length")), sweet.y - holder.y) << "at rest";
      const int rope = std::stoi(lifter.attribute("length"));
      EXPECT_GT(rope, std::hypot(lifter.x - sweet.x, lifter.y - sweet.y)) << "slack";
      EXPECT_GE(lifter.y - rope, LevelLayout::kTopBar + kBubbleAndStretch)
          << "lifted under the buttons";
      EXPECT_GT(lifter.x, kBubbleStepLeft) << "lifted into the step's corner";
      EXPECT_LT(lifter.y - rope - kLiftStretch, kBubbleStepTop) << "lifted over the step's line";
      EXPECT_EQ(bubble.x, sweet.x);
      EXPECT_GT(bubble.y, sweet.y);
      EXPECT_GE(std::abs(lifter.x - bubble.x), 90) << "the creature clear of the bubble";
    }

    // The bubble's own puzzles take another shape than its lessons': they
    // hold their candy out to one side of a long taut rope by a short taut
    // one up and farther out, and lifted round the long rope's hook the
    // candy stays on the map.
    Random swingRandom(seed);
    const LevelLayout swing = proposer.propose(2, false, 0, swingRandom);
    {
      const LevelLayout::Piece& sweet = swing.pieces[0];
      const LevelLayout::Piece& swinger = swing.pieces[1];
      const LevelLayout::Piece& holder = swing.pieces[2];
      ASSERT_EQ(swing.pieces[3].name, "bubble");
      for (const LevelLayout::Piece* tied : {&swinger, &holder}) {
        EXPECT_NEAR(std::stoi(tied->attribute("length")),
                    std::hypot(tied->x - sweet.x, tied->y - sweet.y), 1)
            << "taut";
      }
      const int side = sweet.x > swinger.x ? 1 : -1;
      EXPECT_GT(side * (holder.x - sweet.x), 0) << "held out";
      EXPECT_LT(holder.y, sweet.y) << "held up";
      EXPECT_LT(std::stoi(holder.attribute("length")), std::stoi(swinger.attribute("length")));
      EXPECT_GE(swinger.y - std::stoi(swinger.attribute("length")) - kLiftStretch, 0)
          << "lifted on the map";
    }

    // The sock's lesson: the candy at rest between two holding ropes, one to
    // each side of its column, and tied taut to a higher hook towards a
    // side, whose rope a stroke across the holding ones crosses too; the
    // sock that takes it lies off its column, at the far end of its swing
    // round that hook, inside the map's sides; the one that throws it down
    // stands on the candy's other side, high over the swing.
    Random sockRandom(seed);
    const LevelLayout socks = proposer.propose(4, true, 0, sockRandom);
    ASSERT_EQ(socks.pieces.size(), 6u);
    const LevelLayout::Piece& held = socks.pieces[0];
    const LevelLayout::Piece& swinger = socks.pieces[3];
    const LevelLayout::Piece& taker = socks.pieces[4];
    const LevelLayout::Piece& thrower = socks.pieces[5];
    ASSERT_EQ(thrower.name, "sock");
    EXPECT_LT((socks.pieces[1].x - held.x) * (socks.pieces[2].x - held.x), 0) << "either side";
    for (size_t hook = 1; hook <= 3; ++hook) {
      const LevelLayout::Piece& tied = socks.pieces[hook];
      EXPECT_NEAR(std::stoi(tied.attribute("length")), std::hypot(tied.x - held.x, tied.y - held.y),
                  1)
          << "taut";
      if (hook < 3) {
        EXPECT_GT(tied.y, swinger.y) << "the swinging hook highest";
      }
    }
    const int side = swinger.x > held.x ? 1 : -1;
    EXPECT_GE(side * (taker.x - held.x), 60) << "off the candy's column";
    EXPECT_LE(side * (taker.x - (2 * swinger.x - held.x)), 0) << "at the far end";
    EXPECT_GE(std::min(taker.x, socks.mapWidth - taker.x), 35) << "inside the sides";
    EXPECT_EQ(thrower.attribute("angle"), "90") << "throwing down";
    EXPECT_GE(side * (held.x - thrower.x), 60) << "on the candy's other side";
    EXPECT_LT(thrower.y, swinger.y) << "over the swing";

    // The bouncers' lesson: the candy at rest between two holding ropes
    // and tied taut to a hook high on the map's other half, round which it
    // swings on its stretched rope onto the bouncer lying nearly flat on
    // the arc, aside from the candy's column and short of the bottom of the
    // swing, under the hook.
    Random bouncerRandom(seed);
    const LevelLayout bounce = proposer.propose(7, true, 0, bouncerRandom);
    ASSERT_EQ(bounce.pieces.size(), 5u);
    const LevelLayout::Piece& rests = bounce.pieces[0];
    const LevelLayout::Piece& swingHook = bounce.pieces[3];
    const LevelLayout::Piece& bouncer = bounce.pieces[4];
    ASSERT_EQ(bouncer.name.rfind("bouncer", 0), 0u);
    EXPECT_LT((bounce.pieces[1].x - rests.x) * (bounce.pieces[2].x - rests.x), 0) << "either side";
    for (size_t hook = 1; hook <= 3; ++hook) {
      const LevelLayout::Piece& tied = bounce.pieces[hook];
      EXPECT_NEAR(std::stoi(tied.attribute("length")),
                  std::hypot(tied.x - rests.x, tied.y - rests.y), 1)
          << "taut";
    }
    EXPECT_LT(swingHook.y, rests.y);
    EXPECT_NE(swingHook.x < bounce.mapWidth / 2, rests.x < bounce.mapWidth / 2) << "across";
    const int rope = std::stoi(swingHook.attribute("length"));
    EXPECT_NEAR(std::hypot(bouncer.x - swingHook.x, bouncer.y - swingHook.y), rope + 35, 1)
        << "on the swing";
    const int across = swingHook.x > rests.x ? 1 : -1;
    EXPECT_GE(across * (bouncer.x - rests.x), 35) << "aside from the candy's column";
    EXPECT_LT(across * (bouncer.x - swingHook.x), 0) << "short of the bottom";
    EXPECT_LE(std::abs(std::stoi(bouncer.attribute("angle"))), 20) << "nearly flat";

    // The weight's lesson: the candy at rest straight under a short rope
    // and tied taut, nearly level, to a hook far to its right, round which
    // it swings once cut down into an upright tube's column at the far end
    // of its swing; the weight lies in the steam straight over the nozzle,
    // under the weak steam's hold (some 51 units over it), where the candy
    // the column stops rises into it, and under the creature's picture at
    // the strong steam's hold (160 units over the nozzle), which stands no
    // higher than a creature may; the tube's pipe on the map.
    Random weightRandom(seed);
    const LevelLayout weight = proposer.propose(15, true, 1, weightRandom);
    ASSERT_EQ(weight.pieces.size(), 5u);
    const LevelLayout::Piece& heavy = weight.pieces[0];
    const LevelLayout::Piece& swingFrom = weight.pieces[1];
    const LevelLayout::Piece& holds = weight.pieces[2];
    const LevelLayout::Piece& load = weight.pieces[3];
    const LevelLayout::Piece& column = weight.pieces[4];
    ASSERT_EQ(load.name, "load");
    ASSERT_EQ(column.name, "steamTube");
    EXPECT_EQ(holds.x, heavy.x) << "at rest";
    EXPECT_EQ(std::stoi(holds.attribute("length")), heavy.y - holds.y) << "at rest";
    EXPECT_NEAR(std::stoi(swingFrom.attribute("length")),
                std::hypot(swingFrom.x - heavy.x, swingFrom.y - heavy.y), 1)
        << "taut";
    EXPECT_GE(swingFrom.x - heavy.x, 90) << "far to its right";
    EXPECT_GE(std::atan2(swingFrom.x - heavy.x, heavy.y - swingFrom.y) * 180 / M_PI, 69.5)
        << "nearly level";
    EXPECT_EQ(column.attribute("angle"), "0") << "upright";
    EXPECT_NEAR(column.x, 2 * swingFrom.x - heavy.x, 20) << "at the far end";
    EXPECT_GT(column.y - heavy.y, 100) << "the far end over the nozzle";
    EXPECT_EQ(load.x, column.x) << "in the steam";
    EXPECT_GE(column.y - load.y, 35);
    EXPECT_LE(column.y - load.y, 51) << "under the weak steam's hold";
    EXPECT_GE(column.y - 160, 230) << "the hold where a creature may stand";
    EXPECT_LE(column.y, 410) << "the pipe on the map";

    // The wheel's lesson swings its candy on the wheel's taut rope, low
    // enough for the creature to stand 80 units over its swing and 230
    // under the map's top, its far swing clear of the sides.
    Random wheelRandom(seed);
    const LevelLayout wheel = proposer.propose(6, true, 1, wheelRandom);
    ASSERT_EQ(wheel.count("grab"), 1);
    const LevelLayout::Piece& swung = wheel.pieces[0];
    const LevelLayout::Piece& winder = wheel.pieces[1];
    EXPECT_EQ(winder.attribute("wheel"), "true");
    EXPECT_NEAR(std::hypot(winder.x - swung.x, winder.y - swung.y),
                std::stoi(winder.attribute("length")), 1)
        << "taut";
    EXPECT_GE(swung.y, 230 + 80);
    const int farSwing = 2 * winder.x - swung.x;
    EXPECT_GE(std::min(farSwing, wheel.mapWidth - farSwing), 35);
    EXPECT_GE(std::min(swung.x, wheel.mapWidth - swung.x), 35);

    // The halves of a lesson and of a puzzle: the resting one with its hook
    // (a puzzle's now and then with a second), and the swinging one with
    // its two; a puzzle brings more objects after them.
    for (const bool teaching : {true, false}) {
      SCOPED_TRACE(teaching ? "lesson" : "puzzle");
      Random halvesRandom(seed);
      const LevelLayout halves = proposer.propose(5, teaching, 0, halvesRandom);
      const auto right = std::ranges::find_if(
          halves.pieces, [](const LevelLayout::Piece& piece) { return piece.name == "candyR"; });
      ASSERT_NE(right, halves.pieces.end());
      const size_t r = static_cast<size_t>(right - halves.pieces.begin());
      if (teaching) {
        EXPECT_EQ(halves.pieces.size(), 5u);
      }
      // The resting half hangs straight under its first hook, the other not.
      const auto straight = [&](size_t half) {
        return halves.pieces[half + 1].x == halves.pieces[half].x;
      };
      ASSERT_NE(straight(0), straight(r)) << "one half at rest";
      const size_t resting = straight(0) ? 0 : r, swinging = straight(0) ? r : 0;
      const LevelLayout::Piece& rest = halves.pieces[resting];
      const LevelLayout::Piece& swing = halves.pieces[swinging];
      const LevelLayout::Piece& arcHook = halves.pieces[swinging + 1];
      const auto apart = [](const LevelLayout::Piece& a, const LevelLayout::Piece& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
      };
      EXPECT_NEAR(apart(arcHook, rest), apart(arcHook, swing), 2) << "on the arc";
      EXPECT_GT(rest.y, swing.y);
      EXPECT_EQ(halves.pieces[0].name, "candyL");
      EXPECT_LT(halves.pieces[0].x, halves.pieces[r].x) << "the left half on the left";
    }
  }
  for (const auto& [what, seeds] : missing) EXPECT_LE(seeds, 15) << what;
  // A one-rope lesson (the ghost's): the far end of the swing mirrors the
  // candy round its hook.
  const auto outOfView = [](int rules) {
    LayoutProposer proposer;
    proposer.setRules(rules);
    int out = 0;
    for (uint32_t seed = 1; seed <= 100; ++seed) {
      Random random(seed);
      const LevelLayout swing = proposer.propose(12, true, 0, random);
      const int far = 2 * swing.pieces[1].x - swing.pieces[0].x;
      out += far < 35 || far > 285 ? 1 : 0;
    }
    return out;
  };
  EXPECT_LE(outOfView(BoxRules::kLessonRules), 2);
  EXPECT_GE(outOfView(BoxRules::kDeviceRules), 10) << "older rules swing wider";
}

}  // namespace
