#include "classes/level/mechanisms/BoxGap.h"

Ref<BoxGap> BoxGap::createWithPosXYAngleRadiusActiveTime(float x, float y, float angle,
                                                         float radius, float activeTime) {
  Ref<BoxGap> gap = create<BoxGap>();
  gap->x = x;
  gap->y = y;
  gap->rotation = angle;
  gap->radius = radius;
  gap->activeTime = activeTime;
  return gap;
}
