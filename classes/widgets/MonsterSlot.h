#pragma once

#include "tillerkit/visual/BaseElement.h"

class ScrollableContainer;

// The window of an open box tile: a filled rectangle through which a figure
// fixed on the screen shows while the box list scrolls. The figure (its
// children) is drawn only while the list's horizontal scroll lies in [s, e),
// clipped to a band that slides against the scroll, so that it seems to stay
// behind the moving tile.
class MonsterSlot : public BaseElement {
public:
  // The container whose scroll the slot follows; not retained.
  ScrollableContainer* c = nullptr;
  float s = 0;
  float e = 0;
  float scissorRange = 120;

  void draw() override;
};
