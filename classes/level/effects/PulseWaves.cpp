/*
 * Draws several rings from one image by giving each a phase offset. update() advances a single
 * stored phase through setPhase(), and draw() derives the size, light and turn of each ring from
 * it, so the rings need no state of their own.
 */
#include "classes/level/effects/PulseWaves.h"

#include <cmath>
#include <numbers>

#include "platform/gl/GLBackend.h"

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

}  // namespace

PulseWaves::PulseWaves() {
  wave_ = Image::createWithResIDQuad(RESOURCE, WAVE_QUAD);
  if (wave_) wave_->anchor = CENTER;
}

// With a speed divisor of 4.5 a ring lives pi/2 * 4.5, about 7.1 seconds.
Ref<PulseWaves> PulseWaves::createForPopup() {
  Ref<PulseWaves> waves = create<PulseWaves>();
  waves->wavesCount = 8;
  waves->wavesSpeed = 4.5f;
  waves->radiusMultiplier = 1.7f;
  waves->rotationSpeed = 2;
  waves->alphaCoeff = 0.5f;
  return waves;
}

// An overshoot is dropped, not carried over: the life starts again at exactly 0.
void PulseWaves::setPhase(float phase) { phase_ = phase <= kQuarterTurn ? phase : 0; }

void PulseWaves::update(float delta) {
  if (updateable) setPhase(phase_ + delta / wavesSpeed);
}

// Ring i lives i/n of a life behind ring 0: it grows from nothing while its
// light falls to nothing, turning the other way from its neighbours.
void PulseWaves::draw() {
  if (!visible) return;
  preDraw();
  if (wave_ && wavesCount > 0) {
    wave_->x = drawX;
    wave_->y = drawY;
    gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
    for (int i = 0; i < wavesCount; ++i) {
      float p = phase_ + static_cast<float>(i) * kQuarterTurn / static_cast<float>(wavesCount);
      // The phase is at most pi/2 and the offset stays below pi/2, so one subtraction brings p
      // back into range.
      if (p > kQuarterTurn) p -= kQuarterTurn;
      const float a = alphaCoeff * std::cos(p) * color.a;
      wave_->color = RGBAColor{a, a, a, a};
      wave_->scaleX = wave_->scaleY = radiusMultiplier * std::sin(p);
      // At speed 2 a ring makes one full turn in its life: pi/2 * 2 * 360 / pi = 360 degrees.
      const float turn = p * rotationSpeed * 360 / std::numbers::pi_v<float>;
      wave_->rotation = i % 2 == 0 ? -turn : turn;
      wave_->draw();
    }
    // The blend function is shared GL state, so it is set back for whatever is drawn next.
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  postDraw();
}
