#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

// Rings of light that swell out from the element's position and fade while
// they turn, spread evenly over one life so that a new ring starts as the
// oldest fades. The level variant marks the far end of the telekinesis
// beam; the popup variant is slower and larger. The owner fades the whole
// set through the element's colour alpha.
class PulseWaves : public BaseElement {
public:
  static constexpr int RESOURCE = 19;
  static constexpr int WAVE_QUAD = 0;

  // The level variant: five rings, a life of pi/2 seconds.
  PulseWaves();
  // The popup variant: eight slower, larger and dimmer rings.
  static Ref<PulseWaves> createForPopup();

  int wavesCount = 5;
  float wavesSpeed = 1;  // divides the time: larger is slower
  float alphaCoeff = 0.7f;
  float rotationSpeed = 2;
  float radiusMultiplier = 1.5f;

  // The life of ring 0, from 0 to pi/2; a larger value starts it again at 0.
  void setPhase(float phase);
  float phase() const { return phase_; }
  Image* wave() const { return wave_.get(); }
  void setWave(Image* wave) { wave_ = wave; }

  // Only the phase runs: children and timelines are not updated.
  void update(float delta) override;
  void draw() override;

private:
  float phase_ = 0;
  Ref<Image> wave_;  // drawn once per ring; null when the picture is missing
};
