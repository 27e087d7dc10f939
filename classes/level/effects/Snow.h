#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ParticleSystemDelegate.h"

// Flakes blown across the screen by a level's wind.
//
// This is a stand-in until the particles are built: it keeps its bounds and
// its wind, never ends and draws nothing. The working snow replaces it
// behind the same operations.
class Snow : public BaseElement {
public:
  Snow(Rectangle bounds, Vector wind) : bounds(bounds), wind(wind) {}

  // Starts emitting `count` particles at once: nothing yet.
  void startSystem(int /*count*/) {}

  Rectangle bounds;
  Vector wind;
  ParticleSystemDelegate* particlesDelegate = nullptr;  // not retained
};
