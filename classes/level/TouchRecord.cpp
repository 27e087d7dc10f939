/*
 * Keeps positions free of the device scale: 300 pixels recorded at scale 2 are stored as 150 and
 * read back as 450 at scale 3.
 */
#include "classes/level/TouchRecord.h"

#include "tillerkit/base/DeviceFlags.h"

Ref<TouchRecord> TouchRecord::make(int type, int index, float time, int32_t identity,
                                   Vector devicePosition) {
  Ref<TouchRecord> record = create<TouchRecord>();
  record->type = type;
  record->index = index;
  record->time = time;
  record->uitouchAdress = identity;
  // Goes through setPosition() because storedPosition takes base-phone units, not device pixels.
  record->setPosition(devicePosition);
  return record;
}

Vector TouchRecord::position() const {
  const auto s = static_cast<float>(deviceScale());
  return Vector{storedPosition.x * s, storedPosition.y * s};
}

void TouchRecord::setPosition(Vector devicePosition) {
  const float unit = 1.0f / static_cast<float>(deviceScale());
  storedPosition = Vector{devicePosition.x * unit, devicePosition.y * unit};
}
