#include "tillerkit/visual/KeyFrame.h"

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
    default:
      return 0;
  }
}
