#pragma once

#include "tillerkit/base/Object.h"

// One tile kind of a tile map: which of the map's quad batches draws it and
// which atlas quad of that batch's texture it shows (-1: the whole texture).
class TileEntry : public Object {
public:
  TileEntry(int drawerIndex, int quad) : drawerIndex(drawerIndex), quad(quad) {}

  int drawerIndex = 0;
  int quad = -1;
};
