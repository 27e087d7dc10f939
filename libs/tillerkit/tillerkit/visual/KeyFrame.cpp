/*
 * Builds key frames for the value tracks and tells how many floats each track type moves. The
 * makers share keyFrameOnTrack for time, track and transition, then write the one union member
 * that the track type selects. That choice must agree with keyFrameComponentsCount, since
 * `component` views the same storage as plain floats.
 */
#include "tillerkit/visual/KeyFrame.h"

namespace {

KeyFrame keyFrameOnTrack(int trackType, float timeOffset, int transitionType) {
  KeyFrame frame;
  frame.timeOffset = timeOffset;
  frame.trackType = trackType;
  frame.transitionType = transitionType;
  return frame;
}

}  // namespace

KeyFrame KeyFrame::makePosition(float timeOffset, float x, float y, int transitionType) {
  // The components start at 0, so a maker may leave the ones its track does not use.
  KeyFrame frame = keyFrameOnTrack(TRACK_POSITION, timeOffset, transitionType);
  frame.value.pos = {x, y};
  return frame;
}

KeyFrame KeyFrame::makeSize(float timeOffset, float width, float height, int transitionType) {
  KeyFrame frame = keyFrameOnTrack(TRACK_SIZE, timeOffset, transitionType);
  frame.value.size = {width, height};
  return frame;
}

KeyFrame KeyFrame::makeScale(float timeOffset, float scaleX, float scaleY, int transitionType) {
  KeyFrame frame = keyFrameOnTrack(TRACK_SCALE, timeOffset, transitionType);
  frame.value.scale = {scaleX, scaleY};
  return frame;
}

KeyFrame KeyFrame::makeRotation(float timeOffset, float angle, int transitionType) {
  KeyFrame frame = keyFrameOnTrack(TRACK_ROTATION, timeOffset, transitionType);
  frame.value.rotation = {angle};
  return frame;
}

KeyFrame KeyFrame::makeColor(float timeOffset, RGBAColor color, int transitionType) {
  KeyFrame frame = keyFrameOnTrack(TRACK_COLOR, timeOffset, transitionType);
  frame.value.color = {color};
  return frame;
}

int keyFrameComponentsCount(int trackType) {
  switch (trackType) {
    case TRACK_POSITION:
    case TRACK_SIZE:
    case TRACK_SCALE:
      return 2;
    case TRACK_ROTATION:
      return 1;
    case TRACK_COLOR:
      return 4;
    // TRACK_ACTION lands here, as does an unknown type: neither has floats to move.
    default:
      return 0;
  }
}
