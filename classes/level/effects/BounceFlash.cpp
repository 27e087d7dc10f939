/*
 * Answers a contact with one short burst: flashAtPosAndAngle enables the element and starts flash,
 * sparks, candy blink and sound together. From there update carries phase_ from 0 to pi, with the
 * flash's brightness following its sine, and disables the element when that half wave ends. The
 * ages in lags_ decide whether a contact starts a new burst.
 */
#include "classes/level/effects/BounceFlash.h"

#include <cmath>
#include <numbers>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"

namespace {

constexpr float kFlashScale = 2;
constexpr double kRadians = std::numbers::pi / 180.0;

}  // namespace

BounceFlash::BounceFlash(Animation* candyBlink, int timelineIndex)
    : timelineIndex_(timelineIndex), candyBlink_(candyBlink) {
  flash_ = Image::createWithResIDQuad(RESOURCE, FLASH_QUAD);
  if (flash_) {
    flash_->anchor = CENTER;
    flash_->scaleX = flash_->scaleY = kFlashScale;
  }
  Ref<Image> grid = Image::createWithResID(RESOURCE);
  if (grid) {
    grid->doRestoreCutTransparency();
    sparks_ = create<BounceFlashParticles>(SPARKS, grid.get());
  }
  setEnabled(false);
}

void BounceFlash::flashAtPosAndAngle(Vector position, float angle) {
  // The cast drops the fraction, so 45.2 and 45.9 degrees share the key 45.
  const int k = static_cast<int>(angle);
  const auto lag = lags_.find(k);
  const bool recent = lag != lags_.end() && lag->second < REPEAT_GAP;
  // Reset before the early return, so contacts repeated every step keep renewing the gap instead
  // of flashing again after 0.1 s.
  lags_[k] = 0;
  if (recent) return;
  setEnabled(true);
  if (flash_) {
    flash_->setPosition(position);
    flash_->rotation = 90 - angle;
  }
  if (sparks_) {
    const double a = angle * kRadians;
    const float d = SPARK_DISTANCE * static_cast<float>(deviceScale());
    sparks_->angle = -angle;
    // The sparks start a little back from the contact: angle 0 shifts them left, angle 90 shifts
    // them down, since y grows downward.
    sparks_->x = position.x - d * static_cast<float>(std::cos(a));
    sparks_->y = position.y + d * static_cast<float>(std::sin(a));
    sparks_->startSystem(SPARKS);
  }
  phase_ = 0;
  if (candyBlink_) candyBlink_->playTimeline(timelineIndex_);
  KVBSoundMgr::sharedPlaySound(SOUND);
}

void BounceFlash::update(float delta) {
  if (!updateable) return;
  for (auto& [angle, lag] : lags_) lag += delta;
  phase_ += PULSE_SPEED * delta;
  // At 15 radians per second the half wave lasts pi / 15, about 0.21 s.
  if (phase_ >= std::numbers::pi_v<float>) setEnabled(false);
  const float v = std::sin(phase_);
  if (flash_) flash_->color = RGBAColor{v, v, v, v};
  if (sparks_) sparks_->update(delta);
}

void BounceFlash::draw() {
  if (!visible) return;
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
  if (flash_) flash_->draw();
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (sparks_) sparks_->draw();
}
