#pragma once

#include <vector>

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/KeyFrame.h"

class Timeline;

// The states of a track.
enum TrackState : int {
  TRACK_INACTIVE = 0,
  TRACK_ACTIVE = 1,  // moving between two key frames
};

// The key frames of one property of a timeline and the step in progress
// between two of them.
//
// A value track (position, size, scale, rotation, colour) moves each
// component of the element's value at a speed per second (and, for eased
// steps, an acceleration) from one key frame to the next and sets the exact
// value when it reaches a key frame. The action track runs the actions of a
// key frame when its time comes. Time that passes beyond a reached key frame
// is carried into the next step, so a long update passes several key frames
// in order.
class TimelineTrack : public Object {
public:
  // A track of `trackType` for `timeline` (not retained) with room for
  // `maxKeyFrames` key frames (at least 1).
  TimelineTrack(Timeline* timeline, int trackType, int maxKeyFrames);

  int type = TRACK_POSITION;
  int state = TRACK_INACTIVE;
  // Key frame values are offsets from the element's value captured at the
  // start of each step.
  bool relative = false;
  float startTime = 0;  // time of the first key frame (updateRange)
  float endTime = 0;    // time of the last key frame (updateRange)
  int keyFramesCount = 0;
  std::vector<KeyFrame> keyFrames;  // fixed capacity, allocated once
  Timeline* t = nullptr;
  int nextKeyFrame = -1;  // the key frame being moved towards
  int keyFramesCapacity = 0;
  KeyFrame currentStepPerSecond;     // speed of each component
  KeyFrame currentStepAcceleration;  // acceleration of each component (eased steps)
  float keyFrameTimeLeft = 0;        // until nextKeyFrame is reached
  KeyFrame elementPrevState;         // base of a relative track's step
  float overrun = 0;                 // time beyond a reached key frame, carried on
  Ref<DynamicArray> actionSets;      // action track: keeps every action set added

  void addKeyFrame(const KeyFrame& keyFrame);
  void setKeyFrameAt(const KeyFrame& keyFrame, int index);
  // Seconds from the timeline's start to key frame `index`.
  float getFrameTime(int index) const;
  void updateRange();
  // Applies a key frame's value to the element (runs its actions on the
  // action track).
  void setElementFromKeyFrame(const KeyFrame& keyFrame);
  // Writes the element's current value of this track's property.
  void setKeyFrameFromElement(KeyFrame* keyFrame) const;
  // Starts a step from `from` to `to` lasting `seconds`.
  void initKeyFrameStepFromToWithTime(const KeyFrame& from, const KeyFrame& to, float seconds);
  // Runs an action key frame and waits `seconds` for the next one.
  void initActionKeyFrameAndTime(const KeyFrame& keyFrame, float seconds);

  // Advances the track by dt seconds at the timeline's current time.
  void advance(float dt);

private:
  void advanceActive(float dt);
  void startValueTrack();
  void startActionTrack(float dt);
  void moveValue(float dt);
  // Reports the reached key frame, then ends the track or starts the next
  // step.
  void reachKeyFrame();
  // Advances the new step by the time carried over, then forgets it.
  void carryOverrun();
  bool isForward() const;
  int componentsCount() const;
};

// Runs every action of an action set in order (the count is read again after
// each action, which may change the set).
void runActionSet(DynamicArray* actionSet);
