/*
 * Moves one property of the element, or runs actions, from key frame to key frame. An inactive
 * track checks on each advance whether the timeline's time has come into its range and then starts
 * its first step; an active one counts keyFrameTimeLeft down and moves the value until
 * reachKeyFrame ends the track or starts the next step. Starting a step calls carryOverrun, which
 * may advance and reach the next key frame at once, so these methods call each other recursively
 * within a single update. updateRange must have run before, since the start checks depend on
 * startTime and endTime.
 */
#include "tillerkit/visual/TimelineTrack.h"

#include <algorithm>
#include <cmath>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// A step ends when less than this is left of it.
constexpr double STEP_EPSILON = 1e-6;

// The element's fields a value track moves, in component order; answers
// their number.
int elementFields(BaseElement& e, int trackType, float* fields[4]) {
  // The order must match the components of a key frame's value, as index i of one is written to
  // index i of the other. For the action track the answer is 0 and the pointers stay unset, so
  // callers must loop by the count.
  switch (trackType) {
    case TRACK_POSITION:
      fields[0] = &e.x;
      fields[1] = &e.y;
      return 2;
    case TRACK_SIZE:
      fields[0] = &e.width;
      fields[1] = &e.height;
      return 2;
    case TRACK_SCALE:
      fields[0] = &e.scaleX;
      fields[1] = &e.scaleY;
      return 2;
    case TRACK_ROTATION:
      fields[0] = &e.rotation;
      return 1;
    case TRACK_COLOR:
      fields[0] = &e.color.r;
      fields[1] = &e.color.g;
      fields[2] = &e.color.b;
      fields[3] = &e.color.a;
      return 4;
    default:
      return 0;
  }
}

// A zero-length (or degenerate) step would give an infinite or undefined
// speed; such a step stands still until it is reached.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

bool isEased(int transitionType) {
  return transitionType == FRAME_TRANSITION_EASE_IN || transitionType == FRAME_TRANSITION_EASE_OUT;
}

}  // namespace

TimelineTrack::TimelineTrack(Timeline* timeline, int trackType, int maxKeyFrames)
    : type(trackType), t(timeline), keyFramesCapacity(maxKeyFrames) {
  if (timeline == nullptr) {
    reportAssertion("Assert");
  }
  if (maxKeyFrames < 1) {
    reportAssertion("Assert");
    keyFramesCapacity = 1;
  }
  // Nothing in this class resizes the vector later, so the key frame references that reachKeyFrame
  // holds across callbacks stay valid when key frames are added there.
  keyFrames.resize(static_cast<size_t>(keyFramesCapacity));
  if (type == TRACK_ACTION) {
    actionSets = create<DynamicArray>();
  }
}

int TimelineTrack::componentsCount() const { return keyFrameComponentsCount(type); }

bool TimelineTrack::isForward() const { return t == nullptr || !t->timelineDirReverse; }

void TimelineTrack::addKeyFrame(const KeyFrame& keyFrame) { setKeyFrameAt(keyFrame, keyFramesCount); }

void TimelineTrack::setKeyFrameAt(const KeyFrame& keyFrame, int index) {
  if (keyFrame.timeOffset < 0) {
    reportAssertion("Assert");
  }
  if (index < 0 || index >= keyFramesCapacity) {
    reportAssertion("Assert");
    return;
  }
  keyFrames[static_cast<size_t>(index)] = keyFrame;
  // Writing beyond the current count takes the slots between into the track as default key frames:
  // index 3 on a track of one makes the count 4.
  keyFramesCount = std::max(keyFramesCount, index + 1);
  if (type == TRACK_ACTION) {
    if (!actionSets) {
      reportAssertion("Assert");
    } else {
      actionSets->addObject(keyFrame.value.action.actionSet);
    }
  }
}

// Offsets of 0.5, 1 and 0.25 put key frame 2 at 1.75. An index past the end is taken as the last
// key frame; on an empty track that is -1, the loop does not run and the answer is 0.
float TimelineTrack::getFrameTime(int index) const {
  if (index < 0) {
    reportAssertion("Assert");
    return 0;
  }
  if (index >= keyFramesCount) {
    reportAssertion("Assert");
    index = keyFramesCount - 1;
  }
  float total = 0;
  for (int i = 0; i <= index; ++i) {
    total += keyFrames[static_cast<size_t>(i)].timeOffset;
  }
  return total;
}

void TimelineTrack::updateRange() {
  if (keyFramesCount == 0) {
    startTime = 0;
    endTime = 0;
    return;
  }
  startTime = getFrameTime(0);
  endTime = getFrameTime(keyFramesCount - 1);
}

// On a relative track a captured base of 100 and a key frame value of 20 give 120.
void TimelineTrack::setElementFromKeyFrame(const KeyFrame& keyFrame) {
  if (type == TRACK_ACTION) {
    runActionSet(keyFrame.value.action.actionSet);
    return;
  }
  BaseElement* e = t != nullptr ? t->element : nullptr;
  if (e == nullptr) {
    return;
  }
  float* fields[4];
  const int n = elementFields(*e, type, fields);
  for (int i = 0; i < n; ++i) {
    const float v = keyFrame.value.component[i];
    *fields[i] = relative ? elementPrevState.value.component[i] + v : v;
  }
}

void TimelineTrack::setKeyFrameFromElement(KeyFrame* keyFrame) const {
  BaseElement* e = t != nullptr ? t->element : nullptr;
  if (e == nullptr || keyFrame == nullptr) {
    return;
  }
  float* fields[4];
  const int n = elementFields(*e, type, fields);
  for (int i = 0; i < n; ++i) {
    keyFrame->value.component[i] = *fields[i];
  }
}

void TimelineTrack::initKeyFrameStepFromToWithTime(const KeyFrame& from, const KeyFrame& to,
                                                   float seconds) {
  keyFrameTimeLeft = seconds;
  // The base is read before the start value is written; in the other order a relative step would
  // build on a value that is already shifted.
  setKeyFrameFromElement(&elementPrevState);
  setElementFromKeyFrame(from);
  const int n = componentsCount();
  for (int i = 0; i < n; ++i) {
    // From 0 to 10 in 2 seconds the linear speed is 5. Eased, the doubled speed is 10 and the
    // acceleration 5: ease-in starts at 0 and gains 5 per second, ease-out starts at 10 and loses
    // 5, and both cover 10. The base of a relative track plays no part in the difference.
    float speed = (to.value.component[i] - from.value.component[i]) / seconds;
    float acceleration = 0;
    if (isEased(to.transitionType)) {
      // Twice the mean speed, lost (ease-out) or gained (ease-in) at a
      // constant rate over the step, covers the same distance.
      speed = speed * 2;
      acceleration = speed / seconds;
      if (to.transitionType == FRAME_TRANSITION_EASE_IN) {
        speed = 0;
      } else {
        acceleration = -acceleration;
      }
    }
    currentStepPerSecond.value.component[i] = finiteOrZero(speed);
    currentStepAcceleration.value.component[i] = finiteOrZero(acceleration);
  }
  // This must come last, because it may move the element at once with the speeds just set.
  carryOverrun();
}

void TimelineTrack::initActionKeyFrameAndTime(const KeyFrame& keyFrame, float seconds) {
  keyFrameTimeLeft = seconds;
  setElementFromKeyFrame(keyFrame);
  carryOverrun();
}

// Time that passed beyond the key frame a step starts from belongs to the new
// step. It is carried only while the track is still active: a callback that
// stopped the timeline ends the carrying (otherwise the track would start
// over and reach the same key frame again without end). A step of no length
// ends at once even without such time: key frames at one moment all apply in
// that frame, also at the end of the timeline, which stops after it.
void TimelineTrack::carryOverrun() {
  if (overrun > 0 || static_cast<double>(keyFrameTimeLeft) <= STEP_EPSILON) {
    if (state == TRACK_ACTIVE) {
      // May reach the next key frame, which sets overrun anew and starts another step, one call
      // deeper each time. An overrun of 0.6 into steps of 0.25 passes two key frames and ends 0.1
      // into the third step.
      advanceActive(overrun);
    }
    overrun = 0;
  }
}

void TimelineTrack::advance(float dt) {
  if (keyFramesCount == 0) {
    return;
  }
  if (state == TRACK_ACTIVE) {
    advanceActive(dt);
  } else if (type == TRACK_ACTION) {
    startActionTrack(dt);
  } else {
    startValueTrack();
  }
}

void TimelineTrack::advanceActive(float dt) {
  // This may go below zero; the amount below zero is what reachKeyFrame carries on as overrun.
  keyFrameTimeLeft -= dt;
  if (type != TRACK_ACTION) {
    moveValue(dt);
  }
  if (static_cast<double>(keyFrameTimeLeft) > STEP_EPSILON) {
    return;
  }
  reachKeyFrame();
}

void TimelineTrack::moveValue(float dt) {
  BaseElement* e = t != nullptr ? t->element : nullptr;
  if (e == nullptr || nextKeyFrame < 0 || nextKeyFrame >= keyFramesCount) {
    return;
  }
  // The key frame ahead picks the curve, as it did when the speeds of this step were worked out.
  const int transition = keyFrames[static_cast<size_t>(nextKeyFrame)].transitionType;
  float* fields[4];
  const int n = elementFields(*e, type, fields);
  float* speed = currentStepPerSecond.value.component;
  const float* acceleration = currentStepAcceleration.value.component;
  // With a transition that is neither linear nor eased the value stands still until the key frame
  // is reached.
  for (int i = 0; i < n; ++i) {
    if (transition == FRAME_TRANSITION_LINEAR) {
      *fields[i] += speed[i] * dt;
    } else if (isEased(transition)) {
      const double v = speed[i];
      const double a = acceleration[i];
      // The exact distance under constant acceleration, so the frame rate does not change the
      // path. With speed 10 and acceleration -5, one second moves 7.5 and leaves speed 5, and the
      // next moves 2.5. The speed must be updated after the move.
      const double moved = static_cast<double>(dt) * (v + 0.5 * a * static_cast<double>(dt));
      *fields[i] = static_cast<float>(static_cast<double>(*fields[i]) + moved);
      speed[i] = speed[i] + acceleration[i] * dt;
    }
  }
}

void TimelineTrack::startValueTrack() {
  const float time = t != nullptr ? t->time : 0;
  if (time < startTime || time > endTime) {
    return;
  }
  // One key frame makes no step: its value is set and the track stays inactive.
  if (keyFramesCount < 2) {
    setElementFromKeyFrame(keyFrames[0]);
    return;
  }
  state = TRACK_ACTIVE;
  const int last = keyFramesCount - 1;
  if (isForward()) {
    // A track starting at 1 and first met at time 1.25 carries 0.25 into its first step.
    overrun = time - startTime;
    nextKeyFrame = 1;
    initKeyFrameStepFromToWithTime(keyFrames[0], keyFrames[1], keyFrames[1].timeOffset);
  } else {
    overrun = endTime - time;
    nextKeyFrame = last - 1;
    initKeyFrameStepFromToWithTime(keyFrames[static_cast<size_t>(last)],
                                   keyFrames[static_cast<size_t>(last - 1)],
                                   keyFrames[static_cast<size_t>(last)].timeOffset);
  }
}

void TimelineTrack::startActionTrack(float dt) {
  const float time = t != nullptr ? t->time : 0;
  const bool forward = isForward();
  // The whole span of this update is tested, so a key frame between two updates is not missed:
  // forwards, time 1.1 with dt 0.2 covers 0.9 to 1.1 and catches one at 1. In reverse the time has
  // already been lowered, so the span lies above it.
  const float spanBegin = forward ? time - dt : time;
  const float spanEnd = forward ? time : time + dt;
  if (spanEnd < startTime || spanBegin > endTime) {
    return;
  }
  if (keyFramesCount < 2) {
    // The track is still inactive here, so the zero wait runs the actions once and starts no step.
    initActionKeyFrameAndTime(keyFrames[0], 0);
    return;
  }
  state = TRACK_ACTIVE;
  const int last = keyFramesCount - 1;
  if (forward) {
    overrun = time - startTime;
    nextKeyFrame = 1;
    initActionKeyFrameAndTime(keyFrames[0], keyFrames[1].timeOffset);
  } else {
    overrun = endTime - time;
    nextKeyFrame = last - 1;
    initActionKeyFrameAndTime(keyFrames[static_cast<size_t>(last)],
                              keyFrames[static_cast<size_t>(last)].timeOffset);
  }
}

void TimelineTrack::reachKeyFrame() {
  const int reached = nextKeyFrame;
  if (reached < 0 || reached >= keyFramesCount) {
    state = TRACK_INACTIVE;
    return;
  }
  KeyFrame& keyFrame = keyFrames[static_cast<size_t>(reached)];
  if (t != nullptr) {
    // The delegate is told before the key frame is applied, so it sees the element where the last
    // move left it.
    t->notifyReachedKeyFrame(&keyFrame, reached);
  }
  overrun = -keyFrameTimeLeft;
  // Key frame 0 is only reached in reverse, as a forward track starts out towards 1. Setting the
  // exact value here removes rounding and overshoot.
  if (reached == keyFramesCount - 1 || reached == 0) {
    setElementFromKeyFrame(keyFrame);
    state = TRACK_INACTIVE;
    return;
  }
  const bool forward = isForward();
  const int next = forward ? reached + 1 : reached - 1;
  nextKeyFrame = next;
  const KeyFrame& nextFrame = keyFrames[static_cast<size_t>(next)];
  // An offset is the gap before its own key frame, so a reverse step uses that of the key frame it
  // leaves. With offsets 0, 1 and 3, key frame 1 is followed by 3 seconds forwards and 1 second in
  // reverse.
  const float seconds = forward ? nextFrame.timeOffset : keyFrame.timeOffset;
  if (type == TRACK_ACTION) {
    initActionKeyFrameAndTime(keyFrame, seconds);
  } else {
    initKeyFrameStepFromToWithTime(keyFrame, nextFrame, seconds);
  }
}

void runActionSet(DynamicArray* actionSet) {
  if (actionSet == nullptr) {
    return;
  }
  // An action may replace the key frame that holds the set.
  Ref<DynamicArray> hold(actionSet);
  for (int i = 0; i < actionSet->count(); ++i) {
    if (const Action* action = actionSet->objectAs<Action>(i)) {
      action->run();
    }
  }
}
