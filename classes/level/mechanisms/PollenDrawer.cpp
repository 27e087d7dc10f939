#include "classes/level/mechanisms/PollenDrawer.h"

void PollenDrawer::fillWithPolenFromPathIndexToPathIndexGrab(int from, int to, Grab* /*grab*/) {
  segments.emplace_back(from, to);
}
