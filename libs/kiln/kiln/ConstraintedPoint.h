#pragma once

#include <vector>

#include "kiln/Constraint.h"
#include "kiln/MaterialPoint.h"

// A point moved by position Verlet, optionally nailed to a pin, owning its
// distance constraints to other points.
class ConstraintedPoint : public MaterialPoint {
public:
  // prevPos.x holding this value means the point has never been stepped.
  static constexpr float PREV_POS_UNSET = 2147483648.0f;

  // Unpinned, never stepped, no constraints.
  ConstraintedPoint();

  // MaterialPoint's reset, then never stepped and no constraints; the pin stays.
  void resetAll() override;
  // One position-Verlet step, the same as integratePointVerlet. Final, so that
  // the systems may call integratePointVerlet directly in their loops.
  void update(float dt) final;

  // Appends a constraint to other; duplicates are allowed. A null point is refused.
  void addConstraintWithRestLengthOfType(ConstraintedPoint* other, float restLength, int type);
  // Removes the first constraint to other, if any.
  void removeConstraint(const ConstraintedPoint* other);
  void removeConstraints();
  bool hasConstraintTo(const ConstraintedPoint* other) const;
  // The rest length of the first constraint to other, -1 when there is none.
  float restLengthFor(const ConstraintedPoint* other) const;
  // Sets the rest length of the first constraint to other, if any.
  void changeRestLengthToFor(float restLength, const ConstraintedPoint* other);
  // Re-targets the first constraint to from so that it holds to to instead.
  void changeConstraintFromTo(const ConstraintedPoint* from, ConstraintedPoint* to);
  void changeConstraintFromToWithRestLength(const ConstraintedPoint* from, ConstraintedPoint* to,
                                            float restLength);

  // Nails the point to p; (-1, -1) unpins it. Pinning is a flag of its own,
  // so a pin anywhere else, x = -1 included, holds.
  void setPin(Vector p);
  Vector pin() const { return pin_; }
  bool isPinned() const { return pinned_; }

  // The position before the last step. Writing it together with pos gives the
  // point a velocity of pos - prevPos per step.
  Vector prevPos{PREV_POS_UNSET, PREV_POS_UNSET};
  std::vector<Constraint> constraints;

private:
  Constraint* firstConstraintTo(const ConstraintedPoint* other);
  const Constraint* firstConstraintTo(const ConstraintedPoint* other) const;

  Vector pin_{-1, -1};
  bool pinned_ = false;
};

// One position-Verlet step of p: the force sum, then
// pos += (pos - prevPos) + totalForce * dt * dt. A point never stepped starts
// at rest.
void integratePointVerlet(ConstraintedPoint& p, float dt);

// One relaxation pass over p's constraints. A pinned p is put back on its pin
// and nothing else happens; otherwise each constraint moves p and its other
// point by their inverse-weight shares of the error (a pinned other point
// never moves).
void satisfyPointConstraints(ConstraintedPoint& p);
