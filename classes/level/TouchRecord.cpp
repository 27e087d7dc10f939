#include "classes/level/TouchRecord.h"

#include "tillerkit/base/DeviceFlags.h"

Vector TouchRecord::position() const {
  const auto s = static_cast<float>(deviceScale());
  return Vector{storedPosition.x * s, storedPosition.y * s};
}

void TouchRecord::setPosition(Vector devicePosition) {
  const float unit = 1.0f / static_cast<float>(deviceScale());
  storedPosition = Vector{devicePosition.x * unit, devicePosition.y * unit};
}
