/*
 * Plays key-framed timelines on an element and checks the values, states and callbacks that
 * result. The tests mostly build a timeline, attach it to the element, start it and then push time
 * in by hand through the element's update, so no real clock is involved. Delegate callbacks and
 * action names the element does not handle go into one shared log, which lets a test compare the
 * exact order of reports, actions and the finish. Offsets and time steps are mostly binary
 * fractions such as 0.25, so that floats can be compared for equality.
 */
#include "tillerkit/visual/Timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/BaseElement.h"

namespace {

using Log = std::vector<std::string>;

// The offset is the time since the previous key frame of the track, not since the start: offsets
// 0, 1, 1 put key frames at 0, 1 and 2 s. The y value stays 0.
KeyFrame posX(float offset, float x, int transition = FRAME_TRANSITION_LINEAR) {
  return KeyFrame::makePosition(offset, x, 0, transition);
}

// Writes the delegate calls into a log shared with the element's actions.
class Recorder : public TimelineDelegate {
public:
  explicit Recorder(Log* log) : log_(log) {}
  // Empty unless a test sets it. It runs after "finished" is logged, so entries it causes come
  // later in the log.
  std::function<void(Timeline*)> onFinished;

  void timelineFinished(Timeline* t) override {
    log_->push_back("finished");
    if (onFinished) onFinished(t);
  }
  // The entry is track type, then index: "reached 0 1" is key frame 1 of the position track, and
  // type 5 is the action track.
  void timelineReachedKeyFrameWithIndex(Timeline*, KeyFrame* k, int index) override {
    log_->push_back("reached " + std::to_string(k->trackType) + " " + std::to_string(index));
  }

private:
  // Not owned, so the log must outlive the recorder.
  Log* log_;
};

// Logs the actions it does not know itself.
class ActionLogger : public BaseElement {
public:
  explicit ActionLogger(Log* log) : log_(log) {}
  // The base class goes first, so an action it handles, such as ACTION_STOP_TIMELINE, takes effect
  // and leaves no log entry. Only the names it turns down are logged.
  bool handleAction(const ActionData& a) override {
    if (BaseElement::handleAction(a)) return true;
    log_->push_back(a.actionName);
    return true;
  }

private:
  Log* log_;
};

class TimelineTest : public ::testing::Test {
protected:
  // A timeline of `element` with the recorder as delegate, added at the next id.
  Timeline& timeline() {
    // This reference ends with the call. The timeline returned lives on because the element holds
    // it, so it must not be used once the element is gone.
    Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(8);
    t->setDelegate(&recorder);
    // Ids follow the order of adding: the first timeline of a test gets 0, which play() starts,
    // and a second one gets 1.
    element->addTimeline(t);
    return *t;
  }
  // A timeline whose action track sends each name to the element.
  Timeline& actionTimeline(std::initializer_list<std::pair<float, const char*>> actions) {
    Timeline& t = timeline();
    for (const auto& [offset, actionName] : actions) {
      // As with other key frames, offsets add up: 0, 0.1, 0.1 place the actions at 0, 0.1 and 0.2
      // s.
      t.addKeyFrame(makeSingleAction(offset, element, actionName, 1, 0));
    }
    return t;
  }
  void play() { element->playTimeline(0); }
  // Time enters through the element, not the timeline, so only the timeline the element is
  // currently playing moves.
  void step(float dt, int times = 1) {
    for (int i = 0; i < times; ++i) element->update(dt);
  }

  // The log is declared first and so destroyed last. The recorder and the element both hold its
  // address, and the element's timelines hold the recorder's, so this order of members matters.
  Log log;
  Recorder recorder{&log};
  Ref<ActionLogger> element = create<ActionLogger>(&log);
};

// --- Value tracks ---------------------------------------------------------------------

TEST_F(TimelineTest, LinearStepsBySpeedTimesDtAndLandsExactly) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  play();
  const float dt = 1.0f / 60;
  float expected = 0;
  // The expected value is summed with the same float operations as the element's position.
  // Computing 100 * i * dt instead would round differently and break the exact comparison.
  for (int i = 1; i < 60; ++i) {
    step(dt);
    expected += 100.0f * dt;
    ASSERT_EQ(element->x, expected) << "update " << i;
  }
  // 59 updates stay short of the key frame at 1 s. The start key frame has not been reported
  // either, as playing does not count as reaching it.
  EXPECT_TRUE(log.empty());

  step(dt);  // the time left falls below 1e-6 here
  // The last update stores the key frame's own value, so rounding gathered over 59 additions does
  // not remain in the result.
  EXPECT_EQ(element->x, 100);
  EXPECT_EQ(log, (Log{"reached 0 1", "finished"}));
}

struct TransitionCase {
  int transition;
  std::vector<float> xs;  // after each of four updates of 0.25 s
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure,
// where it would otherwise print raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << "transition " << c.transition; }

class Transitions : public TimelineTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, MoveTowardsTheKeyFrameByTheirCurve) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  // The transition belongs to the key frame being approached: it shapes the step from 0 to 100,
  // while the one on the first key frame has no step to shape.
  t.addKeyFrame(posX(1, 100, GetParam().transition));
  play();
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    step(0.25f);
    xs.push_back(element->x);
  }
  EXPECT_EQ(xs, GetParam().xs);
}

// With t as the part of the second gone, ease in gives 100 * t * t, so 0.25 yields 6.25. Ease out
// gives 100 * (1 - (1 - t) * (1 - t)), so 0.25 yields 43.75. Immediate holds the old value until
// the step ends.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(TransitionCase{FRAME_TRANSITION_LINEAR, {25, 50, 75, 100}},
                      TransitionCase{FRAME_TRANSITION_IMMEDIATE, {0, 0, 0, 100}},
                      TransitionCase{FRAME_TRANSITION_EASE_IN, {6.25f, 25, 56.25f, 100}},
                      TransitionCase{FRAME_TRANSITION_EASE_OUT, {43.75f, 75, 93.75f, 100}}));

// The named key frames put their values where each track reads them.
TEST_F(TimelineTest, EveryComponentOfEveryTrackEases) {
  Timeline& t = timeline();
  const int linear = FRAME_TRANSITION_LINEAR;
  const int easeIn = FRAME_TRANSITION_EASE_IN;
  t.addKeyFrame(KeyFrame::makePosition(0, 0, 0, linear));
  t.addKeyFrame(KeyFrame::makePosition(1, 4, 8, easeIn));
  t.addKeyFrame(KeyFrame::makeSize(0, 0, 0, linear));
  t.addKeyFrame(KeyFrame::makeSize(1, 4, 8, easeIn));
  t.addKeyFrame(KeyFrame::makeScale(0, 0, 0, linear));
  t.addKeyFrame(KeyFrame::makeScale(1, 4, 8, easeIn));
  t.addKeyFrame(KeyFrame::makeRotation(0, 0, linear));
  t.addKeyFrame(KeyFrame::makeRotation(1, 4, easeIn));
  t.addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, linear));
  t.addKeyFrame(KeyFrame::makeColor(1, RGBAColor{1, 0.5f, 1, 1}, easeIn));
  play();
  // Halfway through, ease in has covered a quarter of the way: 4 becomes 1, 8 becomes 2 and the
  // green value 0.5 becomes 0.125. Different targets per component would expose swapped ones.
  step(0.25f, 2);

  const BaseElement& e = *element;
  EXPECT_EQ((std::vector<float>{e.x, e.y, e.width, e.height, e.scaleX, e.scaleY, e.rotation}),
            (std::vector<float>{1, 2, 1, 2, 1, 2, 1}));
  EXPECT_EQ(e.color, (RGBAColor{0.25f, 0.125f, 0.25f, 0.25f}));
}

TEST_F(TimelineTest, ALargeStepPassesKeyFramesInOrder) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  t.addKeyFrame(posX(1, 200));
  t.addKeyFrame(posX(1, 0));
  play();
  // The key frames lie at 0, 1, 2 and 3 s. One update passes those at 1 and 2 s and spends the
  // remaining 0.5 s in the last step, whose end is not reported yet.
  step(2.5f);
  EXPECT_EQ(element->x, 100);  // halfway from 200 back to 0
  EXPECT_EQ(log, (Log{"reached 0 1", "reached 0 2"}));
}

TEST_F(TimelineTest, ASingleKeyFrameIsTakenAtOnce) {
  Timeline& t = timeline();
  t.addKeyFrame(KeyFrame::makeScale(0, 2, 3, FRAME_TRANSITION_LINEAR));
  // The position track gives the timeline a length of 1 s, as the lone scale key frame has no step
  // of its own.
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 10));
  play();
  // No update has run yet: playing alone applies the value.
  EXPECT_EQ(element->scaleX, 2);
  EXPECT_EQ(element->scaleY, 3);
}

TEST_F(TimelineTest, RelativeKeyFramesAreOffsetsFromEachStepsStart) {
  element->x = 5;
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 10));
  t.addKeyFrame(posX(1, 20));
  // A track can only be fetched once a key frame has created it, so the flag is set after the key
  // frames are added.
  t.getTrack(TRACK_POSITION)->relative = true;
  play();
  step(0.5f, 2);  // the second step starts at its base (15) plus 10
  EXPECT_EQ(element->x, 25);
  step(0.5f, 2);
  // The same base of 15 holds for the whole second step, which therefore ends at 15 + 20.
  EXPECT_EQ(element->x, 35);

  Ref<BaseElement> other = create<BaseElement>();
  other->x = 5;
  Ref<Timeline> two = Timeline::createWithMaxKeyFramesOnTrack(2);
  two->addKeyFrame(posX(0, 0));
  two->addKeyFrame(posX(0.3f, 7));
  two->getTrack(TRACK_POSITION)->relative = true;
  other->addTimeline(two);
  other->playTimeline(0);
  // Twenty updates make about 0.333 s, past the end at 0.3 s. Neither 0.3 nor 1/60 is exact in
  // binary, yet the result must be exactly 5 + 7.
  for (int i = 0; i < 20; ++i) other->update(1.0f / 60);
  EXPECT_EQ(other->x, 12);
}

class ZeroLengthSteps : public TimelineTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZeroLengthSteps, StandStillAndNeverStoreNaN) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  // A step of length 0 has no finite speed: dividing its distance of 100 by its time would give
  // infinity, and later products with a zero dt would give NaN.
  t.addKeyFrame(posX(0, 100, GetParam()));
  t.addKeyFrame(posX(1, 200));
  play();
  const TimelineTrack& track = *t.getTrack(TRACK_POSITION);
  EXPECT_TRUE(std::isfinite(track.currentStepPerSecond.value.pos.x));
  EXPECT_TRUE(std::isfinite(track.currentStepAcceleration.value.pos.x));
  // An update of no time at all still completes the zero-length step, whichever its transition.
  // The following 0.5 s then covers half of the way from 100 to 200.
  step(0);
  EXPECT_EQ(element->x, 100);
  step(0.5f);
  EXPECT_EQ(element->x, 150);
}

INSTANTIATE_TEST_SUITE_P(Table, ZeroLengthSteps,
                         ::testing::Values(FRAME_TRANSITION_LINEAR, FRAME_TRANSITION_IMMEDIATE,
                                           FRAME_TRANSITION_EASE_IN, FRAME_TRANSITION_EASE_OUT));

// --- Action track ---------------------------------------------------------------------

TEST_F(TimelineTest, ActionsPassedInOneUpdateAllRunAndAreReported) {
  actionTimeline({{0, "A"}, {0.1f, "B"}, {0.1f, "C"}, {0.1f, "D"}});
  // The first action runs inside the play call and without a "reached" entry, as no step led to
  // it.
  element->playTimeline(0);
  EXPECT_EQ(log, (Log{"A"}));

  // The actions lie at 0, 0.1, 0.2 and 0.3 s, so this update passes two of them. Each key frame is
  // reported before its action runs.
  element->update(0.25f);
  EXPECT_EQ(log, (Log{"A", "reached 5 1", "B", "reached 5 2", "C"}));

  log.clear();
  element->update(0.1f);
  EXPECT_EQ(log, (Log{"reached 5 3", "D", "finished"}));
}

// Key frames at one moment run in one frame, even when the frame lands on
// that moment exactly and it is the timeline's end.
TEST_F(TimelineTest, ActionsAtOneMomentRunTogether) {
  // The moments are 0, 0, 0.25, 0.25, 0.5 and 0.5 s. B, D and F each follow a step of length 0,
  // which has to be completed in the same call as the step before it.
  actionTimeline({{0, "A"}, {0, "B"}, {0.25f, "C"}, {0, "D"}, {0.25f, "E"}, {0, "F"}});
  element->playTimeline(0);
  EXPECT_EQ(log, (Log{"A", "reached 5 1", "B"}));
  log.clear();
  element->update(0.25f);
  EXPECT_EQ(log, (Log{"reached 5 2", "C", "reached 5 3", "D"}));
  log.clear();
  element->update(0.25f);
  EXPECT_EQ(log, (Log{"reached 5 4", "E", "reached 5 5", "F", "finished"}));
}

// A span that merely touches a lone key frame's time runs it.
TEST_F(TimelineTest, ALoneActionAtZeroRunsAtPlayAndAtTheFirstUpdate) {
  Timeline& t = actionTimeline({{0, "A"}});
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 10));
  element->playTimeline(0);
  element->update(0.1f);
  element->update(0.1f);
  // The second update covers 0.1 to 0.2 s and no longer touches 0, so A runs twice and not three
  // times. A lone key frame is never reported as reached here.
  EXPECT_EQ(log, (Log{"A", "A"}));
}

TEST_F(TimelineTest, ElementActionsTakeEffect) {
  Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(4);
  t->addKeyFrame(makeSingleAction(0.5f, element, "ACTION_SET_VISIBLE", 0, 0));
  t->addKeyFrame(makeSingleAction(0.5f, element, "ACTION_PLAY_TIMELINE", 1, 1));
  element->addTimeline(t);
  Ref<Timeline> next = Timeline::createWithMaxKeyFramesOnTrack(2);
  next->addKeyFrame(posX(0, 0));
  next->addKeyFrame(posX(1, 10));
  element->addTimeline(next);

  element->playTimeline(0);
  element->update(0.6f);
  EXPECT_FALSE(element->visible);
  // The element is invisible by now but still updates: time goes from 0.6 to 1.1 s and passes the
  // second action at 1 s, which switches timelines.
  element->update(0.5f);
  EXPECT_EQ(element->getCurrentTimelineIndex(), 1);
  EXPECT_EQ(next->state, TIMELINE_PLAYING);
  EXPECT_EQ(t->state, TIMELINE_STOPPED);
}

// An action that stops its own timeline ends the track's carrying.
TEST_F(TimelineTest, AnActionStoppingItsTimelineEndsTheUpdate) {
  Timeline& t = actionTimeline({{0.5f, "A"}, {0, "ACTION_STOP_TIMELINE"}, {0.5f, "B"}});
  element->playTimeline(0);
  element->update(0.75f);
  // The stop is at 0.5 s too and is reported before it runs, but the base element handles it, so
  // its name is not logged. There is no "finished" either: stopping by an action is not reaching
  // the end.
  EXPECT_EQ(log, (Log{"A", "reached 5 1"}));
  EXPECT_EQ(t.state, TIMELINE_STOPPED);
  EXPECT_EQ(element->getCurrentTimeline(), nullptr);
}

TEST(MakeSingleAction, HoldsOneActionForItsTarget) {
  Ref<BaseElement> target = create<BaseElement>();
  const KeyFrame k = makeSingleAction(0.75f, target, "ACTION_SET_TOUCHABLE", 3, 4);
  EXPECT_EQ(k.timeOffset, 0.75f);
  EXPECT_EQ(k.trackType, TRACK_ACTION);
  EXPECT_EQ(k.transitionType, FRAME_TRANSITION_LINEAR);
  ASSERT_EQ(k.value.action.actionSet->count(), 1);
  const Action* a = k.value.action.actionSet->objectAs<Action>(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->actionTarget, target.get());
  EXPECT_EQ(a->data.actionName, "ACTION_SET_TOUCHABLE");
  EXPECT_EQ(a->data.actionParam, 3);
  EXPECT_EQ(a->data.actionSubParam, 4);
  // The one reference is the test's own. If an action retained its target, an element whose own
  // timeline acts on it would keep itself alive.
  EXPECT_EQ(target->retainCount(), 1);  // the target is not retained
}

// --- Loops ----------------------------------------------------------------------------

struct LoopCase {
  int loopType;
  // For replay both -1 and 0 mean no limit. For ping-pong one loop is the way forth and back,
  // hence 8 updates rather than 4.
  int loopsLimit;
  int finishesAt;  // the update (of 0.25 s, 1 s timeline) that finishes; -1 never
};

void PrintTo(const LoopCase& c, std::ostream* os) {
  *os << "loop type " << c.loopType << " limit " << c.loopsLimit;
}

class LoopRules : public TimelineTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopRules, FinishOnceAfterTheirLoops) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  {
    // The capture covers only the setter: an unknown loop type is reported once there, and playing
    // with it afterwards is outside this scope.
    AssertionCapture reports;
    t.setTimelineLoopType(GetParam().loopType);
    EXPECT_EQ(reports.count(), GetParam().loopType > 2 ? 1 : 0);
  }
  t.loopsLimit = GetParam().loopsLimit;
  play();
  int finishedAt = -1;
  // 100 updates run far past the longest finite case, which ends at 16. That stands in for "never"
  // and would also show a second finish.
  for (int i = 1; i <= 100; ++i) {
    step(0.25f);
    const auto finishes = std::count(log.begin(), log.end(), "finished");
    if (finishes > 0 && finishedAt < 0) finishedAt = i;
    ASSERT_LE(finishes, 1);
  }
  EXPECT_EQ(finishedAt, GetParam().finishesAt);
  EXPECT_EQ(t.state, finishedAt > 0 ? TIMELINE_STOPPED : TIMELINE_PLAYING);
}

// A 1 s pass takes 4 updates, so 3 replays finish at 12 and 2 ping-pong loops at 2 * 8 = 16. The
// unknown type 7 does not finish even with a limit of 1.
INSTANTIATE_TEST_SUITE_P(Table, LoopRules,
                         ::testing::Values(LoopCase{TIMELINE_NO_LOOP, -1, 4},
                                           LoopCase{TIMELINE_REPLAY, 3, 12},
                                           LoopCase{TIMELINE_REPLAY, 1, 4},
                                           LoopCase{TIMELINE_REPLAY, -1, -1},
                                           LoopCase{TIMELINE_REPLAY, 0, -1},
                                           LoopCase{TIMELINE_PING_PONG, 1, 8},
                                           LoopCase{TIMELINE_PING_PONG, 2, 16},
                                           LoopCase{TIMELINE_PING_PONG, -1, -1},
                                           LoopCase{7, 1, -1}));

TEST_F(TimelineTest, PlayOnceStopsWithinOneMillionthOfItsEnd) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(2, 100));
  play();
  // About 0.000002 s remain after this update, more than the tolerance, so the timeline goes on.
  // The next update leaves about 0.0000005 s, which counts as the end although 2 s is not quite
  // reached.
  step(1.999998f);
  EXPECT_EQ(t.state, TIMELINE_PLAYING);
  step(0.0000015f);
  EXPECT_EQ(t.state, TIMELINE_STOPPED);
  EXPECT_EQ(log, (Log{"reached 0 1", "finished"}));
}

TEST_F(TimelineTest, ReplayCarriesTheExcessIntoTheNextLoop) {
  Timeline& t = timeline();
  t.setTimelineLoopType(TIMELINE_REPLAY);
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  play();
  step(0.5f);
  step(0.75f);
  EXPECT_EQ(t.time, 0.25f);
  // The update that crosses the end shows the end value, although the time has already wrapped
  // from 1.25 to 0.25 s. The carried time shows in the next update: 0.25 + 0.25 gives x = 50.
  EXPECT_EQ(element->x, 100);
  step(0.25f);
  EXPECT_EQ(element->x, 50);
}

TEST_F(TimelineTest, PingPongRunsForthAndBack) {
  Timeline& t = timeline();
  t.setTimelineLoopType(TIMELINE_PING_PONG);
  t.loopsLimit = 1;
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  play();
  std::vector<float> xs;
  for (int i = 0; i < 8; ++i) {
    step(0.25f);
    xs.push_back(element->x);
  }
  EXPECT_EQ(xs, (std::vector<float>{25, 50, 75, 100, 75, 50, 25, 0}));
  // On the way back the key frame reached is the first one, so index 0 is reported here, unlike in
  // a forward run.
  EXPECT_EQ(log, (Log{"reached 0 1", "reached 0 0", "finished"}));
  // The direction is back to forward once the timeline has finished.
  EXPECT_FALSE(t.timelineDirReverse);
}

// --- Playing, pausing, jumping ---------------------------------------------------------

TEST_F(TimelineTest, PausedResumesWhereItWasStoppedStartsOver) {
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  play();
  step(0.5f);
  t.pauseTimeline();
  // Updates given to a paused timeline are dropped, not saved up: after resuming, x goes on from
  // 50.
  step(0.25f);
  EXPECT_EQ(element->x, 50);

  t.playTimeline();
  EXPECT_EQ(t.time, 0.5f);
  step(0.25f);
  EXPECT_EQ(element->x, 75);

  t.stopTimeline();
  EXPECT_TRUE(log.empty());  // an outside stop is not a finish
  t.playTimeline();
  EXPECT_EQ(t.time, 0);
  // Playing after a stop applies the first key frame at once, without waiting for an update.
  EXPECT_EQ(element->x, 0);
}

TEST_F(TimelineTest, JumpsMoveOnlyAPlayingTimeline) {
  // The actions lie at 0.5 and 1.5 s, on either side of the jump's target at 1 s.
  Timeline& t = actionTimeline({{0.5f, "A"}, {1, "B"}});
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 100));
  t.addKeyFrame(posX(1, 200));

  t.jumpToTrackKeyFrame(TRACK_POSITION, 1);  // stopped: only becomes paused
  EXPECT_EQ(t.state, TIMELINE_PAUSED);
  EXPECT_EQ(t.time, 0);
  EXPECT_TRUE(log.empty());

  // The jump left the timeline paused, and playing from there would resume. Stopping first makes
  // it start over.
  t.stopTimeline();
  play();
  t.jumpToTrackKeyFrame(TRACK_POSITION, 1);
  EXPECT_EQ(t.time, 1);
  EXPECT_EQ(element->x, 100);
  // A jump forward acts like an update over the skipped time: it reports the position key frame
  // and runs A, but not B at 1.5 s.
  EXPECT_EQ(log, (Log{"reached 0 1", "A"}));

  t.jumpToTrackKeyFrame(TRACK_POSITION, 0);  // back: nothing runs again
  EXPECT_EQ(t.time, 0);
  EXPECT_EQ(element->x, 0);
  EXPECT_EQ(log, (Log{"reached 0 1", "A"}));

  AssertionCapture reports;
  t.jumpToTrackKeyFrame(TRACK_SIZE, 1);  // no such track: time 0
  EXPECT_EQ(reports.count(), 1);
}

// --- Delegates --------------------------------------------------------------------------

TEST_F(TimelineTest, TracksReportInTypeOrderBeforeTheEnd) {
  Timeline& t = timeline();
  // The action track is filled first on purpose: the reports must follow the track types 0, 4, 5,
  // not the order in which tracks were added.
  t.addKeyFrame(makeSingleAction(0, element, "X", 0, 0));
  t.addKeyFrame(makeSingleAction(1, element, "Y", 0, 0));
  t.addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  t.addKeyFrame(KeyFrame::makeColor(1, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 10));
  play();
  step(1);
  EXPECT_EQ(log, (Log{"X", "reached 0 1", "reached 4 1", "reached 5 1", "Y", "finished"}));
}

TEST_F(TimelineTest, AFinishedDelegateMayPlayTheNextTimeline) {
  Timeline& first = timeline();
  first.addKeyFrame(posX(0, 0));
  first.addKeyFrame(posX(1, 10));
  Timeline& second = timeline();
  second.addKeyFrame(posX(0, 50));
  second.addKeyFrame(posX(1, 60));
  recorder.onFinished = [&](Timeline* t) {
    // Both timelines share the recorder, so the check keeps the second one's finish from starting
    // it again.
    if (t == &first) element->playTimeline(1);
  };
  play();
  step(1);
  // The second timeline starts while the first is still ending, so the rest of that ending must
  // not clear the element's current timeline.
  EXPECT_EQ(element->getCurrentTimeline(), &second);
  EXPECT_EQ(second.state, TIMELINE_PLAYING);
  EXPECT_EQ(element->x, 50);
}

TEST_F(TimelineTest, ADelegateMayRemoveTheAnimatedElement) {
  Ref<BaseElement> parent = create<BaseElement>();
  parent->addChild(element);
  Timeline& t = timeline();
  t.addKeyFrame(posX(0, 0));
  t.addKeyFrame(posX(1, 10));
  // This runs deep inside the element's own update. Removing the child drops the last reference,
  // so the element and its timeline must survive until that update has returned.
  recorder.onFinished = [&](Timeline*) { parent->removeChild(parent->getChild(0)); };
  play();
  // Without this the fixture would keep the element alive and the test would prove nothing. The
  // reference t must not be used after the update below.
  element = nullptr;  // the parent holds the only reference now

  parent->update(1);

  EXPECT_EQ(parent->getChild(0), nullptr);
  EXPECT_EQ(log, (Log{"reached 0 1", "finished"}));
}

TEST_F(TimelineTest, FreedActionTargetsAndDelegatesAreNotCalled) {
  Ref<ActionLogger> other = create<ActionLogger>(&log);
  auto delegate = std::make_unique<Recorder>(&log);
  Timeline& t = timeline();
  // This replaces the fixture's recorder with one the test can destroy before the timeline ends.
  t.setDelegate(delegate.get());
  t.addKeyFrame(makeSingleAction(0, element, "kept", 0, 0));
  t.addKeyFrame(makeSingleAction(1, other, "gone", 0, 0));
  play();
  EXPECT_EQ(log, (Log{"kept"}));
  other = nullptr;
  delegate.reset();

  step(1);

  // Neither "gone" nor any "reached" or "finished" entry appears, yet the timeline still runs to
  // its end and stops.
  EXPECT_EQ(log, (Log{"kept"}));
  EXPECT_EQ(t.state, TIMELINE_STOPPED);
}

// --- Broken preconditions ----------------------------------------------------------------

TEST(TimelineFailures, AreReportedWithSafeResults) {
  // The count grows through the whole test, so a check added in the middle shifts each expected
  // number after it.
  AssertionCapture reports;
  Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(2);

  t->addKeyFrame(posX(-1, 5));  // stored anyway
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(t->getTrack(TRACK_POSITION)->keyFramesCount, 1);

  // With a capacity of 2 the valid indexes are 0 and 1.
  t->setKeyFrameAt(posX(1, 5), 2);  // beyond the capacity: not stored
  EXPECT_EQ(reports.count(), 2);
  EXPECT_EQ(t->getTrack(TRACK_POSITION)->keyFramesCount, 1);

  EXPECT_EQ(t->getTrack(TRACKS_COUNT), nullptr);
  EXPECT_EQ(reports.count(), 3);

  t->addKeyFrame(posX(3, 5));
  const TimelineTrack& track = *t->getTrack(TRACK_POSITION);
  EXPECT_EQ(track.getFrameTime(-1), 0);
  // The offsets -1 and 3 add up to 2, the time of the last key frame. An index past the end gives
  // that time, a negative one gives 0, and each call is reported.
  EXPECT_EQ(track.getFrameTime(5), 2);
  EXPECT_EQ(reports.count(), 5);

  t->playTimeline();  // no element: nothing to animate
  EXPECT_EQ(t->state, TIMELINE_STOPPED);
  EXPECT_EQ(reports.count(), 6);

  t->pauseTimeline();  // not playing: still becomes paused
  EXPECT_EQ(t->state, TIMELINE_PAUSED);
  EXPECT_EQ(reports.count(), 7);

  Ref<Timeline> empty = Timeline::createWithMaxKeyFramesOnTrack(0);
  // A capacity of 0 is reported and raised to 1.
  EXPECT_EQ(empty->maxKeyFrames, 1);
  EXPECT_EQ(reports.count(), 8);
}

}  // namespace
