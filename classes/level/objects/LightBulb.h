#pragma once

#include <string_view>

#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/RadialGlow.h"

// A firefly in a bottle that lights the dark around it in a night level. It
// hangs from ropes and rides belts like the candy; its glow is sized to the
// radius it lights on every device.
class LightBulb : public BindableGameObject, public TransporterBindableObject {
public:
  static constexpr int RESOURCE = 186;
  // The radius of the glow's frame at scale 1, on the base phone.
  static constexpr float GLOW_RADIUS = 73;

  // litRadius 50, the glow, the bottle with its stopper and the firefly.
  LightBulb();
  static Ref<LightBulb> create() { return ::create<LightBulb>(); }

  // The body number of a level's "bulbNumber" ("first" to "fifth" give 3 to
  // 7); anything else is reported and gives -1.
  static int candyNumberForBulbNumber(std::string_view bulbNumber);
  // The level's bulb: numbered by `bulbNumber`, centred at `position` with
  // its box, lighting `litRadius` (scene units) around it, on a new physics
  // point of weight 1 there. A bad number is reported and makes no bulb.
  static Ref<LightBulb> createForLevel(std::string_view bulbNumber, Vector position,
                                       float litRadius);

  float litRadius = 50;   // scene units lit around the bulb
  float selfRadius = 0;   // the bottle's radius, 17 times the device scale
  Ref<RadialGlow> light;  // the glow, added to what lies under it
  Ref<GameObject> bottle;
  Ref<GameObject> top;  // the bottle's stopper

  // Scales the glow so that it covers r on every device.
  void setLitRadius(float r);

  float collisionRadius() const override { return width * 0.15f; }
  Vector bindPoint() const override { return Vector{x, y}; }
  // Moves the bulb and its physics point (not its previous position, so the
  // move counts as motion in the next physics step).
  void setBindPoint(Vector p) override;
};
