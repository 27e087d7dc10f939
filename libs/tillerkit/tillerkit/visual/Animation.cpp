/*
 * Builds flip-book animations as timelines whose action track holds one key frame per quad. The
 * adding methods reduce their input to a first quad, a count and an optional list, and one method
 * turns these into key frames. The editing methods look a frame up through animationTrack() and
 * change it in place, so an animation must be added before it is edited. At run time the actions
 * come back to this element by way of handleAction().
 */
#include "tillerkit/visual/Animation.h"

#include <cstdint>
#include <cstdlib>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TimelineTrack.h"

void Animation::addAnimationWithIDDelayLoopCountFirstLastArgumentList(
    int animationID, float delay, int loop, int count, int first, int last,
    const std::vector<int>& further) {
  if (count < 1) {
    reportAssertion("Assert");
    count = 1;
  }
  // The first quad is passed separately, so `further` needs count - 1 entries: with count 5 and
  // two entries, count becomes 3. Entries beyond count - 1 are ignored.
  if (!further.empty() && static_cast<size_t>(count - 1) > further.size()) {
    reportAssertion("Assert");
    count = static_cast<int>(further.size()) + 1;
  }
  // Two frames more than count leave room for the closing hold frame added below and for one frame
  // from switchToAnimationAtEndOfAnimationDelay().
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(count + 2);
  int quad = first;
  // Offset 0 shows the first quad at once; each later offset counts from the frame before. Three
  // frames with delay 0.1 switch at 0, 0.1 and 0.2, and a replayed animation gets its hold frame
  // at 0.3.
  timeline->addKeyFrame(makeSingleAction(0, this, ACTION_SET_DRAWQUAD, quad, 0));
  for (int i = 1; i < count; ++i) {
    if (!further.empty()) {
      quad = further[static_cast<size_t>(i - 1)];
    } else {
      // `last` gives only the direction, while count decides where the run ends: first 4, last 1,
      // count 3 shows 4, 3, 2.
      quad += first < last ? 1 : -1;
    }
    timeline->addKeyFrame(makeSingleAction(delay, this, ACTION_SET_DRAWQUAD, quad, 0));
  }
  // Replayed animations and single frames keep their last frame on screen for
  // one more delay.
  if (count == 1 || loop == TIMELINE_REPLAY) {
    timeline->addKeyFrame(makeSingleAction(delay, this, ACTION_SET_DRAWQUAD, quad, 0));
  }
  if (loop != TIMELINE_NO_LOOP) {
    timeline->setTimelineLoopType(loop);
  }
  addTimelineWithID(timeline, animationID);
}

void Animation::addAnimationWithIDDelayLoopCountSequence(int animationID, float delay, int loop,
                                                         int count,
                                                         const std::vector<int>& sequence) {
  if (sequence.empty()) {
    reportAssertion("Assert");
    return;
  }
  if (count < 1 || static_cast<size_t>(count) > sequence.size()) {
    reportAssertion("Assert");
    count = static_cast<int>(sequence.size());
  }
  // With sequence {7, 8, 9} and count 2, 7 becomes the first quad and `further` is {8}. With count
  // 1 `further` is empty, but no frame follows, so the -1 passed as `last` is never used for
  // counting.
  const std::vector<int> further(sequence.begin() + 1, sequence.begin() + count);
  addAnimationWithIDDelayLoopCountFirstLastArgumentList(animationID, delay, loop, count,
                                                        sequence[0], -1, further);
}

int Animation::addAnimationWithDelayLoopedCountSequence(float delay, int loop, int count,
                                                        const std::vector<int>& sequence) {
  // Read before the add, because afterwards count() would already include the new timeline.
  const int animationID = timelines->count();
  addAnimationWithIDDelayLoopCountSequence(animationID, delay, loop, count, sequence);
  return animationID;
}

void Animation::addAnimationWithIDDelayLoopFirstLast(int animationID, float delay, int loop,
                                                     int first, int last) {
  // Widened to 64 bits so that the subtraction cannot overflow. Both ends are shown: 5 to 2 has
  // span 3 and gives four frames.
  const int64_t span = std::llabs(static_cast<int64_t>(last) - static_cast<int64_t>(first));
  if (span + 1 > INT32_MAX) {
    reportAssertion("Assert");
    return;
  }
  addAnimationWithIDDelayLoopCountFirstLastArgumentList(
      animationID, delay, loop, static_cast<int>(span) + 1, first, last, {});
}

int Animation::addAnimationDelayLoopFirstLast(float delay, int loop, int first, int last) {
  const int animationID = timelines->count();
  addAnimationWithIDDelayLoopFirstLast(animationID, delay, loop, first, last);
  return animationID;
}

TimelineTrack* Animation::animationTrack(int animationID, int index) {
  Timeline* timeline = hasTimeline(animationID) ? getTimeline(animationID) : nullptr;
  TimelineTrack* track = timeline != nullptr ? timeline->tracks[TRACK_ACTION].get() : nullptr;
  if (track == nullptr || index < -1 || index >= track->keyFramesCount) {
    reportAssertion("Assert");
    return nullptr;
  }
  return track;
}

void Animation::setDelayAtIndexForAnimation(float delay, int index, int animationID) {
  // animationTrack() accepts -1 as a check of the track alone, so it has to be turned away here,
  // before the cast to size_t makes it a huge index.
  if (index == -1) {
    reportAssertion("Assert");
    return;
  }
  if (TimelineTrack* track = animationTrack(animationID, index)) {
    track->keyFrames[static_cast<size_t>(index)].timeOffset = delay;
  }
}

void Animation::setActionTargetParamSubParamAtIndexForAnimation(std::string_view actionName,
                                                                BaseElement* target, int param,
                                                                int subParam, int index,
                                                                int animationID) {
  if (index == -1) {
    reportAssertion("Assert");
    return;
  }
  if (TimelineTrack* track = animationTrack(animationID, index)) {
    DynamicArray* actionSet = track->keyFrames[static_cast<size_t>(index)].value.action.actionSet;
    if (actionSet != nullptr) {
      actionSet->addObject(createAction(target, actionName, param, subParam));
    }
  }
}

void Animation::setPauseAtIndexForAnimation(int index, int animationID) {
  // The pause joins the actions after the one that switches the quad, so the frame is already
  // showing when the timeline stops advancing.
  setActionTargetParamSubParamAtIndexForAnimation(ACTION_PAUSE_TIMELINE, this, 0, 0, index,
                                                  animationID);
}

void Animation::switchToAnimationAtEndOfAnimationDelay(int b, int a, float delay) {
  if (!hasTimeline(a) || b < 0 || b >= timelines->count()) {
    reportAssertion("Assert");
    return;
  }
  // The timeline id travels as the second parameter, since handleAction() reads it from
  // actionSubParam. The delay counts from the last key frame of a, which is the hold frame when a
  // has one.
  getTimeline(a)->addKeyFrame(makeSingleAction(delay, this, ACTION_PLAY_TIMELINE, 0, b));
}

void Animation::jumpTo(int frame) {
  if (currentTimeline == nullptr) {
    reportAssertion("Assert");
    return;
  }
  currentTimeline->jumpToTrackKeyFrame(TRACK_ACTION, frame);
}
