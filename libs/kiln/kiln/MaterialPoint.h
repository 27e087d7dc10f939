#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

// The gravity shared by every point of the process. While it is exactly (0, 0)
// each point falls with its own gravity; otherwise every point's gravity force
// is its weight times this vector. The level sets it when it starts and
// negates its y with the gravity switch. Main thread only.
extern Vector globalGravity;

// A point mass with up to FORCE_SLOTS named forces. Positions are in scene
// units, times in seconds, everything in single precision.
//
// The kinematic state is plain public data: the level moves points directly
// (bounces, bubbles and pumps write positions and previous positions), and the
// integrators read it without calls. Weight, gravity and the force slots keep
// invariants and go through their operations.
class MaterialPoint : public Object {
public:
  static constexpr int FORCE_SLOTS = 10;

  // Weight 1, no forces, everything else zero.
  MaterialPoint();

  // The weight, its inverse and the point's own gravity (0, 784 * w) together.
  // A weight of 0 (or one that is not finite) is refused: it has no inverse.
  void setWeight(float w);
  float weight() const { return weight_; }
  Vector gravity() const { return gravity_; }

  // Clears the forces and zeroes v, a, pos, posDelta and totalForce.
  virtual void resetAll();
  void resetForces();
  // Stores f in slot id (0 to FORCE_SLOTS - 1); other ids are refused.
  void setForceWithID(Vector f, int id);
  // Empties slot id; the highest slot in use stays where it was.
  void deleteForce(int id);
  // The force in slot id; (0, 0) for an id outside the slots.
  Vector getForce(int id) const;
  // The highest slot ever set since the last reset, -1 when none.
  int highestForceIndex() const { return highestForceIndex_; }

  // Fills totalForce with this step's acceleration: gravity (own or global,
  // unless disabled) plus the force slots, divided by the weight.
  void sumForces();

  // One semi-implicit Euler step.
  virtual void update(float dt);
  // The step dt in n + 1 equal sub-steps of update(), n being the integer part
  // of dt / precision. A precision of 0 is refused and nothing moves.
  void updateWithPrecision(float dt, float precision);
  // Moves pos by impulse * delta (a non-zero impulse only). A Verlet point
  // keeps its previous position, so this becomes a velocity at its next step.
  void applyImpulseDelta(Vector impulse, float delta);
  // Forces are not drawn.
  void drawForces() {}

  Vector pos;         // position
  Vector posDelta;    // displacement of the last step
  Vector v;           // velocity of the last step
  Vector a;           // acceleration term of the last step, already times the step
  Vector totalForce;  // scratch of the force sum
  float invWeight = 1;  // may be set alone, without touching the weight
  bool disableGravity = false;

private:
  bool validForceID(int id) const;

  float weight_ = 1;
  Vector gravity_;
  Vector forces_[FORCE_SLOTS];
  int highestForceIndex_ = -1;
};
