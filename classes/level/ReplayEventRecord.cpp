/*
 * Files touches under one of two fingers and times the gesture by the first point of finger 1.
 */
#include "classes/level/ReplayEventRecord.h"

float ReplayEventRecord::time() const {
  return pointsFinger1.empty() ? 0 : pointsFinger1.front()->time;
}

std::vector<Ref<TouchRecord>>& ReplayEventRecord::pointsFor(int fingerIndex) {
  // Touches filed before multitouch is set stay in finger 1's list.
  return multitouch && fingerIndex != 0 ? pointsFinger2 : pointsFinger1;
}

std::vector<Ref<TouchRecord>>& ReplayEventRecord::addTouch(TouchRecord* touch) {
  std::vector<Ref<TouchRecord>>& points = pointsFor(touch->index);
  points.emplace_back(touch);
  return points;
}
