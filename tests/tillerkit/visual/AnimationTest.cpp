/*
 * Checks sprite animations frame by frame, then the two kinds of delegate that react when an
 * element's timeline ends. Animations take their quads from an in-memory atlas; a test adds a
 * timeline, plays it by the id it was given, advances time with update() and reads quadToDraw. The
 * building tests look at the stored key frames instead and play nothing. In the later tests small
 * elements with timed timelines report their end to a pool, which drops them, or to a helper,
 * which changes their state.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/AnimationHelper.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TimelineTrack.h"

namespace {

// An atlas of eight 2 x 2 quads.
Ref<Texture2D> eightQuads() {
  // The quads lie side by side in one row, so quad i starts at x = 2 * i; quad 7 covers x 14 to 16
  // and ends at the texture's right edge.
  std::vector<AtlasQuad> quads;
  for (int i = 0; i < 8; ++i) quads.push_back({{2.0f * i, 0, 2, 2}, {}});
  return makeAtlas(16, 2, quads);
}

// The quads and times of an animation's key frames.
struct Frames {
  std::vector<int> quads;
  std::vector<float> times;
};

// Reads the stored key frames without playing them. The quad is taken from the last action of each
// frame's set, so an action placed behind it would be read in its place. The casts are unchecked:
// the id must belong to an animation whose action track holds Action objects.
Frames framesOf(Animation& a, int animationID) {
  Frames f;
  TimelineTrack* track = a.getTimeline(animationID)->tracks[TRACK_ACTION].get();
  for (int i = 0; i < track->keyFramesCount; ++i) {
    DynamicArray* actions = track->keyFrames[static_cast<size_t>(i)].value.action.actionSet;
    f.quads.push_back(static_cast<Action*>(actions->lastObject())->data.actionParam);
    f.times.push_back(track->getFrameTime(i));
  }
  return f;
}

class AnimationTest : public ::testing::Test {
protected:
  Ref<Animation> animation = Image::create<Animation>(eightQuads());
};

struct BuildCase {
  const char* name;
  int loop;
  std::vector<int> sequence;  // empty: first 3 to last 0
  std::vector<int> quads;
  // Time of the last key frame, in seconds from the start.
  float length;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimationBuilding : public AnimationTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(AnimationBuilding, KeyFramesShowTheQuadsOneDelayApart) {
  const BuildCase& c = GetParam();
  // With id 0 occupied, the new animation must get id 1, so the test also shows that the returned
  // id is the one to look frames up by.
  animation->addTimeline(Timeline::createWithMaxKeyFramesOnTrack(1));  // id 0 is taken
  const int id = c.sequence.empty()
                     ? animation->addAnimationDelayLoopFirstLast(0.05f, c.loop, 3, 0)
                     : animation->addAnimationWithDelayLoopedCountSequence(
                           0.05f, c.loop, static_cast<int>(c.sequence.size()), c.sequence);
  EXPECT_EQ(id, 1);
  const Frames f = framesOf(*animation, id);
  EXPECT_EQ(f.quads, c.quads);
  for (size_t i = 0; i < f.times.size(); ++i) {
    // Frame times count from the start of the timeline, not from the previous frame: with a delay
    // of 0.05, frame 3 is due at 0.15. The tolerance absorbs float rounding.
    EXPECT_NEAR(f.times[i], 0.05 * static_cast<double>(i), 1e-6) << "frame " << i;
  }
  EXPECT_NEAR(f.times.back(), c.length, 1e-6);
}

// A replayed animation gets one closing frame that repeats the last quad, so that quad keeps its
// full delay before the restart: 3, 2, 1, 0 becomes five frames ending at 4 * 0.05 = 0.2. A
// sequence of one quad is doubled as well and so lasts 0.05 instead of 0. Equal neighbours such as
// 5, 5 stay separate frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationBuilding,
    ::testing::Values(BuildCase{"once", TIMELINE_NO_LOOP, {}, {3, 2, 1, 0}, 0.15f},
                      BuildCase{"replay", TIMELINE_REPLAY, {}, {3, 2, 1, 0, 0}, 0.2f},
                      BuildCase{"repeats", TIMELINE_NO_LOOP, {5, 5, 6}, {5, 5, 6}, 0.1f},
                      BuildCase{"single", TIMELINE_NO_LOOP, {4}, {4, 4}, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, ReplayedAnimationStartsOverAfterItsLastFramesDelay) {
  const int id = animation->addAnimationDelayLoopFirstLast(0.05f, TIMELINE_REPLAY, 3, 0);
  animation->playTimeline(id);
  EXPECT_EQ(animation->quadToDraw, 3);
  // Frames fall at 0, 0.05, 0.10 and 0.15, so 0.17 is past the last quad change but short of the
  // closing frame at 0.2.
  animation->update(0.17f);
  EXPECT_EQ(animation->quadToDraw, 0);
  animation->update(0.04f);  // 0.21: the timeline starts its second round
  animation->update(0.01f);
  EXPECT_EQ(animation->quadToDraw, 3);
  // The second round has had 0.01 + 0.06 = 0.07 of its own, between 0.05, when quad 2 appears, and
  // 0.10, when quad 1 would.
  animation->update(0.06f);
  EXPECT_EQ(animation->quadToDraw, 2);
}

TEST_F(AnimationTest, PauseFrameStopsTheAnimationUntilUnpaused) {
  const int id = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_NO_LOOP, 0, 4);
  animation->setPauseAtIndexForAnimation(2, id);
  animation->playTimeline(id);
  // Frame 2 is due at 0.2, so this step reaches the pause. The full second that follows must not
  // move the animation on.
  animation->update(0.25f);
  EXPECT_EQ(animation->quadToDraw, 2);
  EXPECT_EQ(animation->getCurrentTimeline()->state, TIMELINE_PAUSED);
  animation->update(1);
  EXPECT_EQ(animation->quadToDraw, 2);
  animation->tryToUnpauseCurrentTimeline();
  // Frames 3 and 4 are due 0.1 and 0.2 after the paused one, so 0.25 more is enough to reach the
  // last.
  animation->update(0.25f);
  EXPECT_EQ(animation->quadToDraw, 4);
}

TEST_F(AnimationTest, EndOfOneAnimationCanStartAnother) {
  const int idle = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_REPLAY, 5, 6);
  const int blink = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_NO_LOOP, 0, 2);
  // The animation to start comes first, the one whose end triggers it second. The blink shows quad
  // 2 at 0.2 and the switch follows 0.1 later, at 0.3: at 0.25 quad 2 is still up, at 0.35 idle
  // has begun with quad 5.
  animation->switchToAnimationAtEndOfAnimationDelay(idle, blink, 0.1f);
  animation->playTimeline(blink);
  animation->update(0.25f);
  EXPECT_EQ(animation->quadToDraw, 2);
  animation->update(0.1f);
  EXPECT_EQ(animation->getCurrentTimelineIndex(), idle);
  EXPECT_EQ(animation->quadToDraw, 5);
}

TEST_F(AnimationTest, ExtraActionsAndDelaysChangeOneFrame) {
  const int id = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_NO_LOOP, 0, 3);
  Ref<BaseElement> other = create<BaseElement>();
  animation->setActionTargetParamSubParamAtIndexForAnimation(ACTION_SET_VISIBLE, other, 0, 0, 1,
                                                             id);
  // Moves frame 1 from 0.1 to 0.5. At 0.45 frame 0 is still showing; at 0.55 frame 1 runs both its
  // actions, hiding the other element and showing quad 1.
  animation->setDelayAtIndexForAnimation(0.5f, 1, id);
  animation->playTimeline(id);
  animation->update(0.45f);
  EXPECT_TRUE(other->visible);
  EXPECT_EQ(animation->quadToDraw, 0);
  animation->update(0.1f);
  EXPECT_FALSE(other->visible);
  EXPECT_EQ(animation->quadToDraw, 1);
}

TEST_F(AnimationTest, JumpToBringsThePlayingAnimationForward) {
  const int id = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_NO_LOOP, 0, 7);
  animation->playTimeline(id);
  // The quad changes during the call itself; no update is needed.
  animation->jumpTo(5);
  EXPECT_EQ(animation->quadToDraw, 5);
}

TEST_F(AnimationTest, EditsOfMissingAnimationsOrFramesAreReported) {
  AssertionCapture reports;
  const int id = animation->addAnimationDelayLoopFirstLast(0.1f, TIMELINE_NO_LOOP, 0, 3);
  // The five bad calls are, in order: index 4 where frames run from 0 to 3, an id one past the
  // last, a negative index, a switch to an animation that does not exist, and a jump while nothing
  // is playing.
  animation->setDelayAtIndexForAnimation(0.1f, 4, id);
  animation->setPauseAtIndexForAnimation(0, id + 1);
  animation->setDelayAtIndexForAnimation(0.1f, -1, id);
  animation->switchToAnimationAtEndOfAnimationDelay(5, id, 0.1f);
  animation->jumpTo(1);
  EXPECT_EQ(reports.count(), 5);
}

// --- Pools and helpers ----------------------------------------------------------------

// A plain element with an animation of the given length that reports to `delegate`.
Ref<BaseElement> effect(const std::string& name, float length, TimelineDelegate* delegate) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setName(name);
  // A length of 0 leaves the element without a timeline, so nothing ever reports its end.
  if (length > 0) {
    Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(2);
    // Both frames set visible to the value it has already, so the timeline merely lasts for the
    // given length and changes nothing by itself.
    t->addKeyFrame(makeSingleAction(0, e, ACTION_SET_VISIBLE, 0, 1));
    t->addKeyFrame(makeSingleAction(length, e, ACTION_SET_VISIBLE, 0, 1));
    t->setDelegate(delegate);
    e->addTimeline(t);
    e->playTimeline(0);
  }
  return e;
}

std::vector<std::string> childNames(BaseElement& parent) {
  std::vector<std::string> names;
  // An empty slot is written as "-", so an expected list without dashes also asserts that no holes
  // are left.
  for (Object* o : *parent.childs) names.push_back(o ? static_cast<BaseElement*>(o)->name : "-");
  return names;
}

TEST(AnimationsPoolTest, FinishedEffectsLeaveAtTheNextUpdateAndTheRestCloseUp) {
  Ref<AnimationsPool> pool = create<AnimationsPool>();
  for (const auto& [name, length] : std::vector<std::pair<std::string, float>>{
           {"a", 0}, {"b", 0.1f}, {"c", 1}, {"d", 0.1f}, {"e", 0}}) {
    pool->addChild(effect(name, length, pool.get()));
  }
  // Long enough to finish b and d, which last 0.1, but not c, which lasts 1. The finished two are
  // noted during this update and are still children after it.
  pool->update(0.2f);
  EXPECT_EQ(childNames(*pool), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Keeps b alive past its removal so that its parent link can be read afterwards.
  Ref<BaseElement> b = pool->getChild(1);
  // A step of zero time is enough to carry out the pending removals.
  pool->update(0);
  EXPECT_EQ(childNames(*pool), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(b->parent, nullptr);
  EXPECT_EQ(pool->removeList->count(), 0);
}

struct HelperCase {
  int action;
  bool visible, touchable, removalScheduled;
};

class AnimationHelperTest : public ::testing::TestWithParam<HelperCase> {};

TEST_P(AnimationHelperTest, ActsOnTheElementWhoseTimelineFinished) {
  Ref<AnimationHelper> helper = AnimationHelper::createWithAction(GetParam().action);
  // The helper is declared before the element, so its reference is dropped after the element's.
  Ref<BaseElement> e = effect("x", 0.1f, helper.get());
  e->update(0.2f);
  EXPECT_EQ(e->visible, GetParam().visible);
  EXPECT_EQ(e->touchable, GetParam().touchable);
  EXPECT_EQ(e->removalScheduled, GetParam().removalScheduled);
}

// Action 0 hides the element, 1 also makes it untouchable, and 2 marks it for removal while
// leaving it visible. The row with 7 shows that a number without a meaning changes nothing.
INSTANTIATE_TEST_SUITE_P(Actions, AnimationHelperTest,
                         ::testing::Values(HelperCase{0, false, true, false},
                                           HelperCase{1, false, false, false},
                                           HelperCase{2, true, true, true},
                                           HelperCase{7, true, true, false}));

}  // namespace
