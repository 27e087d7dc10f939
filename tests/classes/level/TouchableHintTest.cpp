// The hint finger: the timing of its demonstrations, what it reports, the
// touches that repeat its gesture, and its glow on the screen.

#include "GameSceneFixture.h"
#include "classes/level/TouchableHint.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// Runs TouchableHint on hand-built gestures and checks its timeline, its reports, its answers to
// touches and its picture. gesture() makes the recorded event, finger() makes a hint from it and
// connects the recorder, and run() steps the hint so that its calls land in the recorder in order.
// Time passes only through update(), so the touch checks act on a finger still at its first point.
class RecordingHintDelegate : public TouchableHintDelegate {
public:
  void onHintMovedFromToIndex(Vector from, Vector to, int index) override {
    moves.push_back({from, to});
    lastIndex = index;
  }
  void onAlphaChangedIndex(float alpha, int index) override {
    alphas.push_back(alpha);
    lastIndex = index;
  }
  void hintFinishMove(TouchableHint* /*hint*/) override { ++finished; }

  std::vector<std::pair<Vector, Vector>> moves;
  std::vector<float> alphas;
  int finished = 0;
  int lastIndex = -1;
};

class TouchableHintTest : public GameSceneTest {
protected:
  void SetUp() override { launchScene(); }

  // A gesture of one finger through the points (slot 0), or of two.
  static Ref<ReplayEventRecord> gesture(int type, const std::vector<Vector>& points,
                                        const std::vector<Vector>& second = {}) {
    Ref<ReplayEventRecord> event = create<ReplayEventRecord>();
    event->type = type;
    // A gesture counts as two-fingered only when second points are given; the default empty list
    // leaves it one-fingered.
    event->multitouch = !second.empty();
    for (Vector p : points) event->pointsFinger1.push_back(TouchRecord::make(1, 0, 1, 0, p));
    for (Vector p : second) event->pointsFinger2.push_back(TouchRecord::make(1, 1, 1, 0, p));
    return event;
  }
  // Takes a plain pointer, so each test keeps its own Ref to the event for as long as the hint.
  // Two fingers made from one event report into the same recorder.
  Ref<TouchableHint> finger(ReplayEventRecord* event, bool first = true) {
    Ref<TouchableHint> hint = create<TouchableHint>(event, first);
    hint->setDelegate(&reports);
    return hint;
  }
  // Frames of the fixed step for that long.
  static void run(TouchableHint* hint, float seconds) {
    // The small margin keeps rounding in the summed float time from adding a frame at the end.
    for (float t = 0; t < seconds - 1e-4f; t += STEP) hint->update(STEP);
  }

  RecordingHintDelegate reports;
};

TEST_F(TouchableHintTest, ASwipeSpeedsUpAlongItsPoints) {
  Ref<ReplayEventRecord> swipe = gesture(REPLAY_EVENT_SWIPE, {{0, 0}, {100, 0}});
  Ref<TouchableHint> hint = finger(swipe.get());
  Timeline* timeline = hint->getCurrentTimeline();
  ASSERT_NE(timeline, nullptr);
  const TimelineTrack* track = timeline->getTrack(TRACK_POSITION);
  ASSERT_EQ(track->keyFramesCount, 4);
  // Two points give four keys: the start twice at time 0, then the halfway point (50) and the end
  // (100). Times count from the start of the timeline.
  const float times[] = {0, 0, 0.125f, 0.25f};
  const float xs[] = {0, 0, 50, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(track->getFrameTime(i), times[i], 1e-5) << i;
    EXPECT_EQ(track->keyFrames[static_cast<size_t>(i)].value.pos.x, xs[i]) << i;
  }
  // 0.25 s to reach the last point, 0.3 s of hold and 0.4 s of fading make 0.95 s.
  EXPECT_NEAR(timeline->length, 0.95f, 1e-5);
  EXPECT_EQ(hint->nextKeyPos.x, 100);
  EXPECT_EQ(hint->radius, 80);
}

TEST_F(TouchableHintTest, ASwipeReportsItsMovesUntilItsGlowFades) {
  Ref<ReplayEventRecord> swipe = gesture(REPLAY_EVENT_SWIPE, {{0, 0}, {100, 0}});
  Ref<TouchableHint> hint = finger(swipe.get());
  // Still before 0.55 s (0.25 + 0.3), when the moves stop.
  run(hint.get(), 0.5f);
  EXPECT_TRUE(hint->isHintMoving);
  EXPECT_TRUE(reports.alphas.empty());
  const size_t moves = reports.moves.size();
  EXPECT_GE(moves, 30u);
  EXPECT_EQ(reports.moves.back().second.x, 100) << "heading for the last point";
  // 0.3 s after the last point the moves stop, with the glow's alpha (1);
  // 0.4 s later the faded glow is reported (0).
  run(hint.get(), 0.1f);
  EXPECT_FALSE(hint->isHintMoving);
  ASSERT_EQ(reports.alphas.size(), 1u);
  EXPECT_NEAR(reports.alphas[0], 1, 0.05);
  const size_t movesAtHold = reports.moves.size();
  EXPECT_LE(movesAtHold, moves + 7);
  run(hint.get(), 0.3f);
  EXPECT_EQ(reports.moves.size(), movesAtHold);
  // This brings the total to 0.964 s, just past the end of the fade at 0.95 s; at 0.9 s it was
  // still under way.
  run(hint.get(), 0.064f);
  ASSERT_GE(reports.alphas.size(), 2u);
  EXPECT_NEAR(reports.alphas[1], 0, 0.05);
  EXPECT_EQ(reports.lastIndex, 0);
}

TEST_F(TouchableHintTest, AOneFingerDemonstrationStartsAgainAtOnce) {
  Ref<ReplayEventRecord> tap = gesture(REPLAY_EVENT_TAP, {{160, 240}});
  Ref<TouchableHint> hint = finger(tap.get());
  run(hint.get(), 0.4f);
  EXPECT_LT(hint->y, 240) << "the finger bobs up";
  // 0.72 s in all is enough for one tap demonstration; the next has begun within the same update,
  // so the hint never shows as finished here.
  run(hint.get(), 0.32f);
  EXPECT_EQ(reports.finished, 1);
  EXPECT_FALSE(hint->isHintFinishedMoving());
  EXPECT_NE(hint->getCurrentTimeline(), nullptr);
  EXPECT_EQ(hint->getCurrentTimeline()->state, TIMELINE_PLAYING);
  run(hint.get(), 0.7f);
  EXPECT_EQ(reports.finished, 2);
}

TEST_F(TouchableHintTest, TwoFingersWaitForEachOther) {
  Ref<ReplayEventRecord> pinch =
      gesture(REPLAY_EVENT_SWIPE, {{100, 100}, {60, 100}}, {{200, 100}, {240, 100}});
  Ref<TouchableHint> first = finger(pinch.get(), true);
  Ref<TouchableHint> second = finger(pinch.get(), false);
  EXPECT_EQ(second->x, 200);
  EXPECT_EQ(second->index, 1);
  // Long enough for a one-finger tap to finish twice, yet this finger finishes once and stays
  // finished until restartHintMove() is called.
  run(first.get(), 1.5f);
  EXPECT_TRUE(first->isHintFinishedMoving());
  EXPECT_EQ(reports.finished, 1);
  first->restartHintMove();
  EXPECT_FALSE(first->isHintFinishedMoving());
  EXPECT_TRUE(first->isHintMoving);
  // After a restart the next key is the first point (100), not the 60 it will swipe to.
  EXPECT_EQ(first->nextKeyPos.x, 100);
}

TEST_F(TouchableHintTest, OnlyATouchThatRepeatsTheGestureCounts) {
  Ref<ReplayEventRecord> tapEvent = gesture(REPLAY_EVENT_TAP, {{160, 240}});
  Ref<TouchableHint> tap = finger(tapEvent.get());
  EXPECT_FALSE(tap->handleTouchDown({240, 240})) << "80 away";
  // The radius of 80 is exclusive: 79 away counts. A tap is answered on the touch down, so the
  // later move and up give false even at its centre.
  EXPECT_TRUE(tap->handleTouchDown({239, 240}));
  EXPECT_FALSE(tap->handleTouchMove({160, 240}));
  EXPECT_FALSE(tap->handleTouchUp({160, 240}));

  Ref<ReplayEventRecord> swipeEvent = gesture(REPLAY_EVENT_SWIPE, {{160, 240}, {300, 240}});
  Ref<TouchableHint> swipe = finger(swipeEvent.get());
  // Down and up without a move.
  EXPECT_FALSE(swipe->handleTouchDown({160, 240}));
  // Even at the very centre, a swipe needs a move before the up.
  EXPECT_FALSE(swipe->handleTouchUp({160, 240}));
  // Down, a move within the circle, up.
  EXPECT_FALSE(swipe->handleTouchDown({0, 0}));
  EXPECT_FALSE(swipe->handleTouchMove({170, 240}));
  EXPECT_TRUE(swipe->handleTouchUp({170, 240}));
  // Down, into the circle, out of it.
  EXPECT_FALSE(swipe->handleTouchDown({0, 0}));
  EXPECT_FALSE(swipe->handleTouchMove({10, 10}));
  EXPECT_FALSE(swipe->handleTouchMove({150, 240}));
  // Leaving the circle after having entered it completes the swipe at once, without waiting for
  // the up.
  EXPECT_TRUE(swipe->handleTouchMove({300, 400}));
}

TEST_F(TouchableHintTest, TheFingerGlowsWhereItIs) {
  Ref<ReplayEventRecord> tap = gesture(REPLAY_EVENT_TAP, {{100, 300}});
  Ref<TouchableHint> hint = finger(tap.get());
  hint->update(STEP);
  const RgbaImage image = drawn([&] { hint->draw(); });
  EXPECT_GT(paintedPixels(image), 200);
  // The height is read from the hint because the finger bobs up from 300 during a tap.
  const std::uint8_t* centre = image.at(100, static_cast<int>(hint->y));
  EXPECT_GT(centre[0] + centre[1] + centre[2], 200) << "bright at the finger";
  const std::uint8_t* far = image.at(260, 60);
  EXPECT_EQ(far[0] + far[1] + far[2], 0) << "dark far from it";
}

}  // namespace
