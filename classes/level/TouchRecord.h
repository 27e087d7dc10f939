#pragma once

#include <cstdint>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// What a recorded touch did.
enum TouchRecordType : int {
  TOUCH_RECORD_BEGAN = 0,
  TOUCH_RECORD_MOVED = 1,
  TOUCH_RECORD_ENDED = 2,
  TOUCH_RECORD_CANCELLED = 3,
};

// One touch of a recorded play: its finger slot, what it did, the level time
// it came at and where it was. The position is kept in base-phone units (the
// device position divided by the device scale), so that one recording serves
// every device of a scale class; position() gives it back in device pixels.
class TouchRecord : public Object {
public:
  int index = 0;                  // the finger slot, 0 to 4
  int type = TOUCH_RECORD_BEGAN;  // a TouchRecordType
  float time = 0;                 // level time in seconds
  int32_t uitouchAdress = 0;      // the input's finger id while the touch lasted
  Vector storedPosition;          // base-phone units

  // A record of a touch at that device position.
  static Ref<TouchRecord> make(int type, int index, float time, int32_t identity,
                               Vector devicePosition);

  Vector position() const;
  void setPosition(Vector devicePosition);
  void setTouchTime(float touchTime) { time = touchTime; }
};
