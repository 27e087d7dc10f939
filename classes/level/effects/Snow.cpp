/*
 * Turns a level's wind vector into emitter settings for endless snow. The length of the vector
 * gives the drift speed and its direction the emission angle; the falling itself comes from the
 * base class.
 */
#include "classes/level/effects/Snow.h"

#include <cmath>
#include <numbers>

#include "tillerkit/base/MathHelpers.h"

namespace {

constexpr int kPumpResource = 175;

Ref<Image> flakes() { return Image::createWithResID(kPumpResource); }

}  // namespace

Snow::Snow(Rectangle bounds, Vector wind) : GLSinusParticles(FLAKES, bounds, flakes().get()) {
  // A wind of (30, 40) has length 50, which gives speed 10 with a variance of 1 and an angle of
  // about 53 degrees.
  const float strength = vectLength(wind) / 5;
  // A level without gravity or wind gives no direction: the flakes then
  // only fall.
  const auto direction = static_cast<float>(std::atan2(wind.y, wind.x) * 180 / std::numbers::pi);
  // The radial acceleration serves as the fall speed here, and the start places spread along x
  // alone.
  applyEmitterSettings({.duration = -1,
                        .angle = direction,
                        .angleVar = 5,
                        .speed = strength,
                        .speedVar = strength / 10,
                        .radialAccel = 20,
                        .radialAccelVar = 5,
                        .tangentialAccel = 20,
                        .tangentialAccelVar = 5,
                        .posVar = {bounds.w, 0},
                        .life = 2,
                        .size = 1,
                        .emissionRate = 10});
  rotate = true;
}
