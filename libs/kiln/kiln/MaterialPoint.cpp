/*
 * Sums the forces on a point into an acceleration and steps its velocity and position with it.
 * sumForces feeds update here and can serve another integrator, since its result stays in
 * totalForce. The force slots are summed up to a high-water mark that falls back only on a reset.
 */
#include "kiln/MaterialPoint.h"

#include <cmath>
#include <limits>

#include "tillerkit/base/Diagnostics.h"

Vector globalGravity;

namespace {

// Gravity pulls towards +y (down on screen) at this many units per second squared.
constexpr float GRAVITY = 784.0f;

}  // namespace

MaterialPoint::MaterialPoint() {
  setWeight(1.0f);
  resetAll();
}

void MaterialPoint::setWeight(float w) {
  if (w == 0 || !std::isfinite(w)) {
    reportAssertion("a point's weight must be finite and not 0");
    return;
  }
  weight_ = w;
  invWeight = 1 / w;
  // Scaled by the weight because sumForces multiplies by invWeight: a weight of 2 gives 1568 * 0.5
  // = 784, so points fall alike whatever their weight.
  gravity_ = vect(0, GRAVITY * w);
}

void MaterialPoint::resetAll() {
  resetForces();
  v = Vector{};
  a = Vector{};
  pos = Vector{};
  posDelta = Vector{};
  totalForce = Vector{};
}

void MaterialPoint::resetForces() {
  for (Vector& f : forces_) {
    f = Vector{};
  }
  highestForceIndex_ = -1;
}

bool MaterialPoint::validForceID(int id) const {
  if (id < 0 || id >= FORCE_SLOTS) {
    reportAssertion("force id outside 0-9");
    return false;
  }
  return true;
}

void MaterialPoint::setForceWithID(Vector f, int id) {
  if (!validForceID(id)) {
    return;
  }
  forces_[id] = f;
  if (id > highestForceIndex_) {
    highestForceIndex_ = id;
  }
}

void MaterialPoint::deleteForce(int id) {
  if (validForceID(id)) {
    // A zeroed slot adds nothing to the sum, so the high-water mark can stay where it is.
    forces_[id] = Vector{};
  }
}

Vector MaterialPoint::getForce(int id) const {
  return validForceID(id) ? forces_[id] : Vector{};
}

void MaterialPoint::sumForces() {
  Vector sum{};
  if (!disableGravity) {
    if (globalGravity.x == 0 && globalGravity.y == 0) {
      sum.x += gravity_.x;
      sum.y += gravity_.y;
    } else {
      sum.x += weight_ * globalGravity.x;
      sum.y += weight_ * globalGravity.y;
    }
  }
  for (int i = 0; i <= highestForceIndex_; ++i) {
    sum.x += forces_[i].x;
    sum.y += forces_[i].y;
  }
  // Uses invWeight, not weight_, so setting invWeight alone to 0 stops all acceleration, gravity
  // included.
  totalForce = vect(sum.x * invWeight, sum.y * invWeight);
}

void MaterialPoint::update(float dt) {
  sumForces();
  a = vect(totalForce.x * dt, totalForce.y * dt);
  v = vect(v.x + a.x, v.y + a.y);
  posDelta = vect(v.x * dt, v.y * dt);
  pos = vect(pos.x + posDelta.x, pos.y + posDelta.y);
}

void MaterialPoint::updateWithPrecision(float dt, float precision) {
  if (precision == 0) {
    reportAssertion("updateWithPrecision: a precision of 0 gives no sub-step length");
    return;
  }
  const float steps = std::trunc(dt / precision);
  // Beyond the int range the conversion is undefined (and the loop endless).
  if (!(std::fabs(steps) < static_cast<float>(std::numeric_limits<int>::max()))) {
    reportAssertion("updateWithPrecision: too many sub-steps");
    return;
  }
  // A dt of 0.05 with a precision of 0.02 gives trunc(2.5) + 1 = 3 sub-steps of about 0.0167, none
  // longer than the precision.
  const int count = static_cast<int>(steps) + 1;
  // Opposite signs of dt and precision can bring the count to 0 or below; nothing moves then.
  if (count <= 0) {
    return;
  }
  const float subStep = dt / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    update(subStep);
  }
}

void MaterialPoint::applyImpulseDelta(Vector impulse, float delta) {
  if (impulse.x == 0 && impulse.y == 0) {
    return;
  }
  pos = vect(pos.x + impulse.x * delta, pos.y + impulse.y * delta);
}
