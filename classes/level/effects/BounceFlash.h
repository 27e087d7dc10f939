#pragma once

#include <map>

#include "classes/level/effects/BounceFlashParticles.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

// Marks a booster bounce: a bright flash turned to face the surface, ten
// sparks thrown off it, a blink of the candy and a sound. Contacts at the
// same whole angle less than 0.1 s apart (a candy resting on an edge
// touches it every step) give one flash. Disabled between flashes.
class BounceFlash : public BaseElement {
public:
  static constexpr int RESOURCE = 19;
  static constexpr int FLASH_QUAD = 7;
  static constexpr int SPARKS = 10;
  static constexpr int SOUND = 91;
  static constexpr float PULSE_SPEED = 15;  // radians of the flash's sine per second
  static constexpr float REPEAT_GAP = 0.1f;
  static constexpr float SPARK_DISTANCE = 15;  // times the device scale

  // candyBlink (may be null) plays timelineIndex at every flash.
  BounceFlash(Animation* candyBlink, int timelineIndex);

  // A contact at the level position, the surface facing `angle` degrees.
  void flashAtPosAndAngle(Vector position, float angle);

  void update(float delta) override;
  void draw() override;

  Animation* candyBlink() const { return candyBlink_.get(); }
  int timelineIndex() const { return timelineIndex_; }
  float phase() const { return phase_; }
  int direction() const { return direction_; }
  Image* flash() const { return flash_.get(); }
  BounceFlashParticles* sparks() const { return sparks_.get(); }
  const std::map<int, float>& lags() const { return lags_; }

private:
  float phase_ = 0;
  int direction_ = -1;  // reserved
  int timelineIndex_;
  Ref<Image> flash_;                  // null when the picture is missing
  Ref<BounceFlashParticles> sparks_;  // null when the picture is missing
  Ref<Animation> candyBlink_;
  std::map<int, float> lags_;  // whole angle -> seconds since its last contact
};
