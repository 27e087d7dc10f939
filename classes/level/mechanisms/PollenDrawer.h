#pragma once

#include <utility>
#include <vector>

#include "tillerkit/visual/BaseElement.h"

class Grab;

// The pollen dots that mark the paths of the level's moving hooks.
//
// This is a stand-in until the pollen is built: it keeps the path segments
// it is given and draws nothing. The working drawer replaces it behind the
// same operations.
class PollenDrawer : public BaseElement {
public:
  // Dots along the straight segment between two points of the hook's path.
  void fillWithPolenFromPathIndexToPathIndexGrab(int from, int to, Grab* grab);

  std::vector<std::pair<int, int>> segments;  // the path indexes filled, in order
};
