#pragma once

#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/BaseElement.h"

// A steam pipe with a valve: a tap cycles its steam, whose column lifts
// what is above it.
//
// This is a stand-in until the steam tubes are built: it stands where the
// level puts it, keeps its angle, blows nothing and draws nothing. The
// working tube replaces it behind the same operations.
class SteamTube : public BaseElement, public TransporterBindableObject {
public:
  // A tube at `position` turned by `angle` degrees, steam off.
  static Ref<SteamTube> createWithPositionAngle(Vector position, float angle);

  int steamState = 0;
  float touchTimer = 0;

  float collisionRadius() const override;
  Vector bindPoint() const override { return Vector{x, y}; }
  void setBindPoint(Vector p) override { setPosition(p); }
};
