#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// The tracks of a timeline, by the property they animate.
enum TrackType : int {
  TRACK_POSITION = 0,
  TRACK_SIZE = 1,
  TRACK_SCALE = 2,
  TRACK_ROTATION = 3,
  TRACK_COLOR = 4,
  TRACK_ACTION = 5,
  TRACKS_COUNT = 6,
};

// How a track moves towards a key frame.
enum TransitionType : int {
  FRAME_TRANSITION_LINEAR = 0,
  FRAME_TRANSITION_IMMEDIATE = 1,  // holds the previous value, jumps when reached
  FRAME_TRANSITION_EASE_IN = 2,    // starts at rest and accelerates
  FRAME_TRANSITION_EASE_OUT = 3,   // starts fast and comes to rest
};

struct KeyFramePos {
  float x;
  float y;
};
struct KeyFrameSize {
  float width;
  float height;
};
struct KeyFrameScale {
  float scaleX;
  float scaleY;
};
struct KeyFrameRotation {
  float angle;
};
struct KeyFrameColor {
  RGBAColor rgba;
};
struct KeyFrameAction {
  // The Actions the key frame runs, in order.
  Ref<DynamicArray> actionSet;
};

// The value of a key frame. The float members share storage: the track's type
// says which one is meant, and `component` is the same storage seen as up to
// four plain numbers (x, y / width, height / scaleX, scaleY / angle / r, g, b,
// a), which is how the timeline moves every kind of value alike.
struct KeyFrameValue {
  KeyFrameValue() : component{0, 0, 0, 0} {}

  union {
    float component[4];
    KeyFramePos pos;
    KeyFrameSize size;
    KeyFrameScale scale;
    KeyFrameRotation rotation;
    KeyFrameColor color;
  };
  KeyFrameAction action;
};

// One key frame of a timeline track, a plain value copied in and out.
struct KeyFrame {
  // Seconds after the previous key frame of the same track (for the first,
  // after the timeline's start). Never negative.
  float timeOffset = 0;
  int trackType = TRACK_POSITION;
  int transitionType = FRAME_TRANSITION_LINEAR;
  KeyFrameValue value;

  // A key frame of each value track: the time offset, the value, then the
  // transition (a TransitionType). Action key frames: makeSingleAction.
  static KeyFrame makePosition(float timeOffset, float x, float y, int transitionType);
  static KeyFrame makeSize(float timeOffset, float width, float height, int transitionType);
  static KeyFrame makeScale(float timeOffset, float scaleX, float scaleY, int transitionType);
  static KeyFrame makeRotation(float timeOffset, float angle, int transitionType);
  static KeyFrame makeColor(float timeOffset, RGBAColor color, int transitionType);
};

// The number of float components a track of that type moves (0 for actions).
int keyFrameComponentsCount(int trackType);
