/*
 * Runs a timeline as a clock over its tracks. playTimeline measures the tracks, sets the length
 * and makes a first update of zero seconds; after that updateTimeline moves the time, lets each
 * track catch up and applies the loop rule, which may wrap the time, turn the direction or finish.
 * The tracks read the time and the direction back from the timeline, so both must be set before
 * the tracks advance. Delegates and actions are called from inside this path and may change the
 * state while it runs.
 */
#include "tillerkit/visual/Timeline.h"

#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/BaseElement.h"

namespace {

// Times closer than this to a loop end count as reached.
constexpr double LOOP_EPSILON = 1e-6;

bool isTrackType(int trackType) { return trackType >= 0 && trackType < TRACKS_COUNT; }

// A delegate that is also an owned object is held while it is called: the
// call may drop the last other reference to it. An object nobody owns yet is
// left alone (holding it would destroy it on release).
Ref<Object> holdDelegate(TimelineDelegate* delegate) {
  // Looks for the Object part of the delegate's concrete class at run time; the result is null
  // when it has none.
  auto* object = dynamic_cast<Object*>(delegate);
  return object != nullptr && object->retainCount() > 0 ? Ref<Object>(object) : Ref<Object>();
}

// The loops-left count of replay and ping-pong: true when this loop was the
// last one.
bool countLoop(Timeline& t) {
  // With a limit of 2 the first loop end leaves 1 and answers false, the second leaves 0 and
  // answers true. A limit of 0 or less is not counted down.
  if (t.loopsLimit > 0) {
    --t.loopsLimit;
    return t.loopsLimit == 0;
  }
  return false;
}

// The stop comes before the call, so that it cannot undo a playTimeline made by the delegate.
void finish(Timeline& t) {
  t.stopTimeline();
  t.notifyFinished();
}

// The comparison is made in double because a float would lose the epsilon: 100 minus 1e-6 rounds
// back to 100 in float.
void applyPlayOnceRule(Timeline& t) {
  if (static_cast<double>(t.time) >= static_cast<double>(t.length) - LOOP_EPSILON) {
    finish(t);
  }
}

void applyReplayRule(Timeline& t) {
  if (static_cast<double>(t.time) >= static_cast<double>(t.length) - LOOP_EPSILON) {
    if (countLoop(t)) {
      finish(t);
    }
    // Time past the end goes into the next loop: with length 2, a time of 2.5 becomes 0.5. A
    // longer overshoot is cut to the length.
    t.time = std::min(t.time - t.length, t.length);
  }
}

void applyPingPongRule(Timeline& t) {
  if (!t.timelineDirReverse) {
    if (static_cast<double>(t.time) >= static_cast<double>(t.length) - LOOP_EPSILON) {
      // The overshoot is mirrored at the end: with length 2, a time of 2.5 becomes 1.5. No loop is
      // counted here; one loop is the way there and back.
      t.time = std::max(0.0f, t.length - (t.time - t.length));
      t.timelineDirReverse = true;
    }
  } else if (static_cast<double>(t.time) <= LOOP_EPSILON) {
    if (countLoop(t)) {
      finish(t);
    }
    t.time = std::min(-t.time, t.length);
    t.timelineDirReverse = false;
  }
}

void applyLoopRule(Timeline& t) {
  switch (t.timelineLoopType) {
    case TIMELINE_NO_LOOP:
      applyPlayOnceRule(t);
      break;
    case TIMELINE_REPLAY:
      applyReplayRule(t);
      break;
    case TIMELINE_PING_PONG:
      applyPingPongRule(t);
      break;
    default:
      break;  // no rule: the timeline plays on past its end
  }
}

}  // namespace

Timeline::Timeline(int maxKeyFrames) : maxKeyFrames(maxKeyFrames) {
  if (maxKeyFrames < 1) {
    reportAssertion("Assert");
    this->maxKeyFrames = 1;
  }
}

Timeline::~Timeline() {
  for (Ref<TimelineTrack>& track : tracks) {
    // A track is reference counted and may outlive the timeline, so its plain back pointer is
    // cleared; the track's methods check it for null.
    if (track && track->t == this) {
      track->t = nullptr;
    }
  }
}

Ref<Timeline> Timeline::createWithMaxKeyFramesOnTrack(int maxKeyFrames) {
  return create<Timeline>(maxKeyFrames);
}

void Timeline::setTimelineLoopType(int loopType) {
  if (loopType < TIMELINE_NO_LOOP || loopType > TIMELINE_PING_PONG) {
    reportAssertion("Assert");
  }
  timelineLoopType = loopType;
}

void Timeline::addKeyFrame(const KeyFrame& keyFrame) {
  // A track not made yet gives index 0, and so does a bad type, which setKeyFrameAt then reports.
  TimelineTrack* track = isTrackType(keyFrame.trackType) ? tracks[keyFrame.trackType].get() : nullptr;
  setKeyFrameAt(keyFrame, track != nullptr ? track->keyFramesCount : 0);
}

void Timeline::setKeyFrameAt(const KeyFrame& keyFrame, int index) {
  if (!isTrackType(keyFrame.trackType)) {
    reportAssertion("Assert");
    return;
  }
  Ref<TimelineTrack>& track = tracks[keyFrame.trackType];
  if (!track) {
    track = create<TimelineTrack>(this, keyFrame.trackType, maxKeyFrames);
  }
  track->setKeyFrameAt(keyFrame, index);
}

TimelineTrack* Timeline::getTrack(int trackType) const {
  if (!isTrackType(trackType)) {
    reportAssertion("Assert");
    return nullptr;
  }
  return tracks[trackType].get();
}

void Timeline::playTimeline() {
  if (element == nullptr) {
    // Nothing to animate: key frames would be applied to nothing.
    reportAssertion("Assert");
    return;
  }
  if (state == TIMELINE_PAUSED) {
    state = TIMELINE_PLAYING;
    updateTimeline(this, 0);
    return;
  }
  time = 0;
  timelineDirReverse = false;
  // Measured on each start, so key frames added since the last play count; resuming a paused
  // timeline keeps the old length. Tracks ending at 1.5 and 2 give 2.
  length = 0;
  for (Ref<TimelineTrack>& track : tracks) {
    if (track) {
      track->updateRange();
      length = std::max(length, track->endTime);
    }
  }
  state = TIMELINE_PLAYING;
  // With no loop and a length of 0 the timeline also finishes inside this call, after its key
  // frames have been applied.
  updateTimeline(this, 0);
}

void Timeline::pauseTimeline() {
  if (state != TIMELINE_PLAYING) {
    reportAssertion("Assert");
  }
  state = TIMELINE_PAUSED;
}

void Timeline::stopTimeline() {
  state = TIMELINE_STOPPED;
  deactivateTracks();
}

void Timeline::deactivateTracks() {
  for (Ref<TimelineTrack>& track : tracks) {
    if (track) {
      track->state = TRACK_INACTIVE;
    }
  }
}

void Timeline::jumpToTrackKeyFrame(int trackType, int index) {
  if (state == TIMELINE_STOPPED) {
    state = TIMELINE_PAUSED;
  }
  float target = 0;
  if (!isTrackType(trackType) || !tracks[trackType]) {
    reportAssertion("Assert");
  } else {
    target = tracks[trackType]->getFrameTime(index);
  }
  updateTimeline(this, target - time);
}

void Timeline::notifyReachedKeyFrame(KeyFrame* keyFrame, int index) {
  if (TimelineDelegate* target = delegate.get()) {
    Ref<Object> hold = holdDelegate(target);
    target->timelineReachedKeyFrameWithIndex(this, keyFrame, index);
  }
}

void Timeline::notifyFinished() {
  if (TimelineDelegate* target = delegate.get()) {
    Ref<Object> hold = holdDelegate(target);
    target->timelineFinished(this);
  }
}

void updateTimeline(Timeline* timeline, float dt) {
  if (timeline == nullptr || timeline->state != TIMELINE_PLAYING) {
    return;
  }
  // Delegates and actions may drop the last other reference to the timeline.
  Ref<Timeline> hold(timeline);
  if (timeline->timelineDirReverse) {
    timeline->time -= dt;
  } else {
    timeline->time += dt;
  }
  for (Ref<TimelineTrack>& track : timeline->tracks) {
    if (track) {
      track->advance(dt);
    }
  }
  applyLoopRule(*timeline);
}

KeyFrame makeSingleAction(float timeOffset, BaseElement* target, std::string_view actionName,
                          int param, int subParam) {
  KeyFrame keyFrame;
  keyFrame.timeOffset = timeOffset;
  keyFrame.trackType = TRACK_ACTION;
  keyFrame.transitionType = FRAME_TRANSITION_LINEAR;
  keyFrame.value.action.actionSet = create<DynamicArray>();
  keyFrame.value.action.actionSet->addObject(createAction(target, actionName, param, subParam));
  return keyFrame;
}
