// Actions are played as touches through the scene's touch entry: each moves
// its object, and the candy shows it; the touches are recorded as a hint
// records them and replay to the same play.

#include <cmath>
#include <map>
#include <span>

#include "LevelToolFixture.h"
#include "TouchGestures.h"
#include "classes/hints/LevelHint.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

using Kind = LevelAction::Kind;
using TouchGesturesTest = LevelToolTest;

TEST_F(TouchGesturesTest, EachGestureWorksItsObject) {
  const struct {
    const char* name;
    std::string objects;
    LevelAction action;
    // The candy at the end of the play against where it hangs when nobody acts.
    float dx;
    float dy;
  } cases[] = {
      {"a slider dragged to its track's far end carries the candy right",
       "<candy x='100' y='200'/><grab x='100' y='100' length='90' radius='-1' moveLength='150' "
       "moveOffset='0'/><target x='40' y='420'/>",
       {Kind::Slide, 0, 10, {150}},
       120,
       0},
      {"an upright slider dragged up lifts the candy",
       "<candy x='160' y='300'/><grab x='160' y='200' length='90' radius='-1' moveLength='120' "
       "moveOffset='120' moveVertical='true'/><target x='40' y='420'/>",
       {Kind::Slide, 0, 10, {0}},
       0,
       -100},
      {"a wheel turned back winds its rope in",
       "<candy x='160' y='220'/><grab x='160' y='100' length='110' radius='-1' wheel='true'/>"
       "<target x='40' y='420'/>",
       {Kind::Wheel, 0, 10, {-60}},
       0,
       -50},
      {"a wheel turned on lets its rope out",
       "<candy x='190' y='220'/><grab x='160' y='100' length='110' radius='-1' wheel='true'/>"
       "<target x='40' y='420'/>",
       {Kind::Wheel, 0, 10, {60}},
       0,
       50},
      {"the gravity switch sends the candy up over its hook",
       "<candy x='190' y='300'/><grab x='160' y='200' length='90' radius='-1'/>"
       "<gravitySwitch x='40' y='440'/><target x='40' y='300'/>",
       {Kind::Gravity, 0, 10},
       0,
       -150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = level(c.objects);
    const PlayResult idle = player->play(text, {{Kind::Cut, 9, 300}}, true);
    const PlayResult worked = player->play(text, {c.action, {Kind::Cut, 9, 300}}, true);
    ASSERT_TRUE(worked.built);
    ASSERT_EQ(idle.path.size(), worked.path.size());
    const Vector before = idle.path.back();
    const Vector after = worked.path.back();
    if (c.dx != 0) {
      EXPECT_GT((after.x - before.x) / c.dx, 0.8f) << after.x << " from " << before.x;
    }
    if (c.dy != 0) {
      EXPECT_GT((after.y - before.y) / c.dy, 0.8f) << after.y << " from " << before.y;
    }
  }
}

// A bar across the candy's fall breaks it; pressed first, it stands upright
// beside the fall and the candy reaches the creature under it.
TEST_F(TouchGesturesTest, ASpikeButtonTurnsTheBarOutOfTheCandysWay) {
  const std::string text = level(
      "<candy x='160' y='150'/><grab x='160' y='60' length='80' radius='-1'/>"
      "<spike2 x='190' y='260' size='2' angle='0' toggled='1'/><target x='160' y='420'/>");
  const PlayResult blocked = player->play(text, {{Kind::Cut, 0, 40}});
  EXPECT_TRUE(blocked.lost);
  const PlayResult turned = player->play(text, {{Kind::Spikes, 0, 5}, {Kind::Cut, 0, 40}});
  EXPECT_TRUE(turned.won);
}

// A cut is a swipe across the rope: its records (finger slot, level time,
// screen point) make one swipe gesture of a hint, and the hint replayed
// through the level screen's replay cuts the rope in the same step.
// A hint's cut reads as a swipe: a long stroke across its rope away from the
// candy (here near the hook of a short rope beside it), cutting the same
// rope at the same frame as the short stroke the searches make.
TEST_F(TouchGesturesTest, AHintsCutIsALongSwipeAwayFromTheCandyThatCutsTheSameRope) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='160' y='120' length='50' radius='-1'/>"
      "<grab x='60' y='120' length='120' radius='-1'/>"
      "<star x='150' y='300'/><target x='140' y='420'/>");
  const std::vector<LevelAction> cuts = {{Kind::Cut, 0, 10}, {Kind::Cut, 1, 40}};
  const PlayResult shortly = player->play(text, cuts, true);
  player->setCuts(TouchGestures::Cuts::Readable);
  const PlayResult readably = player->play(text, cuts, true);
  player->setCuts(TouchGestures::Cuts::Short);
  EXPECT_EQ(readably.won, shortly.won);
  EXPECT_EQ(readably.frames, shortly.frames);
  // Cut elsewhere along it, the rope's piece the candy keeps differs a little.
  ASSERT_EQ(readably.path.size(), shortly.path.size());
  for (size_t frame = 0; frame < shortly.path.size(); ++frame) {
    EXPECT_LT(vectLength(vectSub(readably.path[frame], shortly.path[frame])), 4) << frame;
  }
  ASSERT_EQ(readably.touches.size(), 6u);
  const Vector from = readably.touches[0]->position();
  const Vector to = readably.touches[1]->position();
  EXPECT_FLOAT_EQ(readably.touches[0]->time, 10 * GameScene::STEP);
  EXPECT_NEAR(vectLength(vectSub(to, from)), 2 * TouchGestures::kReadableReach, 1);
  const Vector candy = shortly.path[10];
  for (const Vector end : {from, to}) {
    EXPECT_GE(vectLength(vectSub(end, candy)), TouchGestures::kReadableFromCandy);
  }
  EXPECT_LT(vectLength(vectSub(shortly.touches[1]->position(), shortly.touches[0]->position())),
            2 * TouchGestures::kCutReach + 1);
}

// Near a wheel's hub a touch down turns the wheel, not the knife: a hint's
// long stroke across its rope starts where no hook takes it, and cuts.
TEST_F(TouchGesturesTest, AHintsCutStartsWhereNoHookTakesTheTouch) {
  const std::string text = level(
      "<candy x='160' y='300'/><grab x='160' y='100' length='200' radius='-1' wheel='true'/>"
      "<target x='160' y='420'/>");
  player->setCuts(TouchGestures::Cuts::Readable);
  const PlayResult played = player->play(text, {{Kind::Cut, 0, 60}});
  player->setCuts(TouchGestures::Cuts::Short);
  EXPECT_TRUE(played.won);
  ASSERT_FALSE(played.touches.empty());
  EXPECT_GT(vectLength(vectSub(played.touches[0]->position(), Vector{160, 100})),
            TouchGestures::kReadableReach);
}

// By the lesson rules a hint's cut shows the rope it cuts: where two ropes
// meet at the candy the stroke is shorter, so that the finger's glow sweeps
// over no other rope; across a slack rope, bent by the candy's swing, it
// crosses the curve the scene draws (which runs inside the bends of the
// rope's segments), not a segment's middle beside it. It cuts the same rope
// at the same frame as the searches' short stroke.
TEST_F(TouchGesturesTest, AShownCutCrossesItsDrawnRopeWithItsGlowOffTheOthers) {
  const struct {
    const char* name;
    const char* objects;
    std::vector<LevelAction> actions;
  } cases[] = {
      {"two ropes meeting at the candy",
       "<candy x='80' y='91'/><grab x='42' y='55' length='47' radius='-1'/>"
       "<grab x='95' y='55' length='36' radius='-1'/><target x='131' y='341'/>",
       {{Kind::Cut, 1, 34}, {Kind::Cut, 0, 134}}},
      {"a rope bent by the candy's swing",
       "<candy x='145' y='115'/><grab x='174' y='55' length='60' radius='-1'/>"
       "<pump x='215' y='158' angle='-90'/><target x='247' y='431'/>",
       {{Kind::Pump, 0, 454}, {Kind::Cut, 0, 478}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = level(c.objects);
    // Each cut's rope as drawn and the other whole ropes, where they stand then.
    std::map<int, std::vector<Vector>> cutRope;
    std::map<int, std::vector<std::vector<Vector>>> others;
    player->setFrameWatch([&](GameScene& scene, int frame) {
      for (const LevelAction& action : c.actions) {
        if (action.kind != Kind::Cut || frame != action.frame - 1) continue;
        for (int i = 0; i < scene.bungees->count(); ++i) {
          const Grab* grab = scene.bungees->objectAs<Grab>(i);
          if (grab == nullptr || !grab->zovi || grab->zovi->cut != -1) continue;
          const std::span<const Vector> curve = grab->zovi->sampledCurve();
          (i == action.index ? cutRope[frame + 1] : others[frame + 1].emplace_back())
              .assign(curve.begin(), curve.end());
        }
      }
    });
    const PlayResult shortly = player->play(text, c.actions);
    player->setCuts(TouchGestures::Cuts::Shown);
    const PlayResult shown = player->play(text, c.actions);
    player->setCuts(TouchGestures::Cuts::Short);
    player->setFrameWatch(nullptr);
    EXPECT_EQ(shown.won, shortly.won);
    EXPECT_EQ(shown.frames, shortly.frames);
    for (size_t i = 0; i + 1 < shown.touches.size(); ++i) {
      const TouchRecord& down = *shown.touches[i];
      if (down.type != TOUCH_RECORD_BEGAN || shown.touches[i + 1]->type != TOUCH_RECORD_MOVED) {
        continue;
      }
      const int frame = static_cast<int>(std::lround(down.time / GameScene::STEP));
      const Vector from = down.position();
      const Vector to = shown.touches[i + 1]->position();
      ASSERT_EQ(cutRope.count(frame), 1u) << frame;
      const std::vector<Vector>& curve = cutRope[frame];
      bool crosses = false;
      for (size_t k = 0; k + 1 < curve.size(); ++k) {
        crosses = crosses || lineSegmentsIntersect(from.x, from.y, to.x, to.y, curve[k].x,
                                                   curve[k].y, curve[k + 1].x, curve[k + 1].y);
      }
      EXPECT_TRUE(crosses) << "the stroke at frame " << frame << " floats beside its rope";
      float nearest = 1e9f;
      for (const std::vector<Vector>& other : others[frame]) {
        for (int step = 0; step <= 20; ++step) {
          const Vector p = vectAdd(from, vectMult(vectSub(to, from), step / 20.0f));
          for (const Vector& q : other) nearest = std::min(nearest, vectLength(vectSub(p, q)));
        }
      }
      EXPECT_GE(nearest, TouchGestures::kGlowReach)
          << "the glow at frame " << frame << " sweeps over another rope";
    }
  }
}

TEST_F(TouchGesturesTest, ACutsRecordsReplayToTheSameCut) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='160' y='60' length='80' radius='-1'/>"
      "<grab x='60' y='120' length='120' radius='-1'/>"
      "<star x='150' y='300'/><target x='140' y='420'/>");
  const PlayResult played = player->play(text, {{Kind::Cut, 1, 10}, {Kind::Cut, 0, 40}});
  ASSERT_TRUE(played.won);
  ASSERT_EQ(played.touches.size(), 6u);
  const int types[] = {TOUCH_RECORD_BEGAN, TOUCH_RECORD_MOVED, TOUCH_RECORD_ENDED};
  for (size_t i = 0; i < played.touches.size(); ++i) {
    const TouchRecord& touch = *played.touches[i];
    EXPECT_EQ(touch.type, types[i % 3]) << i;
    EXPECT_EQ(touch.index, 0) << i;
    EXPECT_EQ(touch.uitouchAdress, 0) << i;
  }
  EXPECT_FLOAT_EQ(played.touches[0]->time, 10 * GameScene::STEP);

  Ref<LevelHint> hint = create<LevelHint>(0, 0);
  for (const Ref<TouchRecord>& touch : played.touches) hint->addTouch(touch.get());
  hint->process();
  ASSERT_EQ(hint->events().size(), 2u);
  for (const auto& [time, gestures] : hint->events()) {
    ASSERT_EQ(gestures.size(), 1u);
    EXPECT_EQ(gestures[0]->type, REPLAY_EVENT_SWIPE) << time;
  }
  const PlayResult replayed = player->replay(text, *hint);
  EXPECT_TRUE(replayed.won);
  EXPECT_EQ(replayed.frames, played.frames);
  EXPECT_EQ(replayed.stars, played.stars);
}

// The candy falls into the mouse's paws at gap 1, over the creature; the
// mouse lets go only when a tap finds it holding the candy, and then goes on
// to gap 2.
TEST_F(TouchGesturesTest, ATapOnTheMouseLetsGoOfTheCandyItHolds) {
  const std::string text = level(
      "<candy x='160' y='60'/><gap x='160' y='200' index='1' angle='0' radius='45' "
      "activeTime='3.0'/><gap x='280' y='120' index='2' angle='0' radius='30' "
      "activeTime='3.0'/><target x='160' y='420'/>");
  const PlayResult held = player->play(text, {{Kind::Cut, 9, 100}});
  EXPECT_GE(held.mouseFrame, 0);
  EXPECT_FALSE(held.won) << "the mouse holds the candy while nobody taps it";
  EXPECT_FALSE(player->play(text, {{Kind::Mouse, 0, 0}, {Kind::Cut, 9, 100}}).won)
      << "a tap before the catch lets nothing go";
  const PlayResult tapped = player->play(text, {{Kind::Mouse, 0, 100}});
  EXPECT_TRUE(tapped.won);
  EXPECT_GT(tapped.frames, 100);
}

}  // namespace

namespace {

// A long swipe crosses the ropes of its hooks in one stroke of one finger,
// in the frame it starts: the candy between them falls straight into the
// creature's mouth once every rope is cut.
TEST_F(TouchGesturesTest, ALongSwipeCutsItsRopesInOneStroke) {
  const std::string text = level(
      "<candy x='160' y='170'/><grab x='220' y='100' length='92' radius='-1'/>"
      "<grab x='100' y='100' length='92' radius='-1'/><grab x='160' y='60' length='130' "
      "radius='-1'/><target x='160' y='430'/>");
  const PlayResult one = player->play(text, {{Kind::Swipe, 0, 60, {0}}});
  EXPECT_FALSE(one.won) << "the other ropes still hold the candy";
  const PlayResult all = player->play(text, {{Kind::Swipe, 0, 60, {0, 1, 2}}});
  EXPECT_TRUE(all.won);
  ASSERT_EQ(all.touches.size(), 7u) << "down, five moves across three ropes, up";
  for (const Ref<TouchRecord>& touch : all.touches) EXPECT_EQ(touch->index, 0) << "one finger";
  EXPECT_EQ(all.touches.front()->type, TOUCH_RECORD_BEGAN);
  EXPECT_EQ(all.touches.back()->type, TOUCH_RECORD_ENDED);
}

}  // namespace

namespace {

const std::string kThreeRopes =
    "<candy x='160' y='170'/><grab x='220' y='100' length='92' radius='-1'/>"
    "<grab x='100' y='100' length='92' radius='-1'/><grab x='160' y='60' length='130' "
    "radius='-1'/><target x='160' y='430'/>";

// A stroke goes down at its first point and along its points at an even
// pace, a move a frame, up at its last: across the three ropes it cuts them
// all, and the candy falls into the creature's mouth; under the candy it
// meets nothing.
TEST_F(TouchGesturesTest, AStrokeIsDrawnAlongItsPointsAndCutsTheRopesItCrosses) {
  const std::string text = level(kThreeRopes);
  const LevelAction across{Kind::Stroke, 0, 60, {4, 8, 130, 312, 130}};
  const PlayResult cut = player->play(text, {across});
  EXPECT_TRUE(cut.won);
  ASSERT_EQ(cut.touches.size(), 6u) << "down, four moves, up";
  EXPECT_EQ(cut.touches.front()->type, TOUCH_RECORD_BEGAN);
  EXPECT_NEAR(cut.touches.front()->time, 60 * GameScene::STEP, 1e-4);
  EXPECT_EQ(cut.touches.back()->type, TOUCH_RECORD_ENDED);
  for (size_t i = 0; i + 1 < cut.touches.size(); ++i) {
    const Vector at = player->levelPoint(cut.touches[i]->position());
    EXPECT_NEAR(at.x, 8 + 76 * static_cast<float>(i), 0.01f) << i;
    EXPECT_NEAR(at.y, 130, 0.01f) << i;
  }
  const PlayResult below = player->play(text, {{Kind::Stroke, 0, 60, {4, 8, 300, 312, 300}}});
  EXPECT_FALSE(below.won);
  EXPECT_EQ(below.frames, player->play(text, {{Kind::Cut, 9, 60}}).frames);
}

// A hand's touches land off the points a gesture plans: every touch of a
// cut, a drag and a tap moves by the offset.
TEST_F(TouchGesturesTest, EveryTouchLandsTheOffsetAwayFromItsPlannedPoint) {
  const std::string text = level(
      "<candy x='100' y='200'/><grab x='100' y='100' length='90' radius='-1' moveLength='150' "
      "moveOffset='0'/><gravitySwitch x='40' y='440'/><target x='40' y='420'/>");
  for (const LevelAction& action :
       {LevelAction{Kind::Cut, 0, 10}, {Kind::Slide, 0, 10, {150}}, {Kind::Gravity, 0, 10}}) {
    SCOPED_TRACE(action.text());
    const PlayResult planned = player->play(text, {action});
    player->setTouchOffset(Vector{10, -10});
    const PlayResult off = player->play(text, {action});
    player->setTouchOffset({});
    ASSERT_EQ(off.touches.size(), planned.touches.size());
    ASSERT_GE(planned.touches.size(), 2u);
    for (size_t i = 0; i < planned.touches.size(); ++i) {
      const Vector moved = vectSub(player->levelPoint(off.touches[i]->position()),
                                   player->levelPoint(planned.touches[i]->position()));
      EXPECT_NEAR(moved.x, 10, 0.01f) << i;
      EXPECT_NEAR(moved.y, -10, 0.01f) << i;
    }
  }
}

}  // namespace
