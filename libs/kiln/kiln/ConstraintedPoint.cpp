/*
 * Moves a point by position Verlet, then pulls it and its neighbours towards the lengths set
 * between them. Integration takes the velocity from pos and prevPos, so position corrections made
 * by relaxation become velocity at the next step. The order of the constraint list matters,
 * because each correction in a pass starts from the positions the earlier ones left. A pinned
 * point is still integrated, and relaxation puts it back.
 */
#include "kiln/ConstraintedPoint.h"

#include <algorithm>
#include <cmath>

#include "tillerkit/base/Diagnostics.h"

ConstraintedPoint::ConstraintedPoint() = default;

void ConstraintedPoint::resetAll() {
  MaterialPoint::resetAll();
  // With the unset mark the next step starts from rest wherever pos is by then, instead of reading
  // the jump from an old position as velocity.
  prevPos = vect(PREV_POS_UNSET, PREV_POS_UNSET);
  removeConstraints();
}

void ConstraintedPoint::update(float dt) { integratePointVerlet(*this, dt); }

void ConstraintedPoint::addConstraintWithRestLengthOfType(ConstraintedPoint* other,
                                                          float restLength, int type) {
  if (other == nullptr) {
    reportAssertion("a constraint needs another point");
    return;
  }
  constraints.push_back(Constraint{other, restLength, type});
}

Constraint* ConstraintedPoint::firstConstraintTo(const ConstraintedPoint* other) {
  auto found = std::find_if(constraints.begin(), constraints.end(),
                            [other](const Constraint& c) { return c.cp == other; });
  return found == constraints.end() ? nullptr : &*found;
}

const Constraint* ConstraintedPoint::firstConstraintTo(const ConstraintedPoint* other) const {
  return const_cast<ConstraintedPoint*>(this)->firstConstraintTo(other);
}

void ConstraintedPoint::removeConstraint(const ConstraintedPoint* other) {
  if (Constraint* c = firstConstraintTo(other)) {
    constraints.erase(constraints.begin() + (c - constraints.data()));
  }
}

void ConstraintedPoint::removeConstraints() { constraints.clear(); }

bool ConstraintedPoint::hasConstraintTo(const ConstraintedPoint* other) const {
  return firstConstraintTo(other) != nullptr;
}

float ConstraintedPoint::restLengthFor(const ConstraintedPoint* other) const {
  const Constraint* c = firstConstraintTo(other);
  return c ? c->restLength : -1;
}

void ConstraintedPoint::changeRestLengthToFor(float restLength, const ConstraintedPoint* other) {
  if (Constraint* c = firstConstraintTo(other)) {
    c->restLength = restLength;
  }
}

void ConstraintedPoint::changeConstraintFromTo(const ConstraintedPoint* from,
                                               ConstraintedPoint* to) {
  Constraint* c = firstConstraintTo(from);
  if (c == nullptr) {
    return;
  }
  if (to == nullptr) {
    reportAssertion("a constraint needs another point");
    return;
  }
  c->cp = to;
}

void ConstraintedPoint::changeConstraintFromToWithRestLength(const ConstraintedPoint* from,
                                                             ConstraintedPoint* to,
                                                             float restLength) {
  // Looked up before the change, since afterwards a search for from would miss it. A refused null
  // target leaves the constraint on its old point, and the check below then keeps its old length
  // too.
  Constraint* c = firstConstraintTo(from);
  changeConstraintFromTo(from, to);
  if (c != nullptr && c->cp == to) {
    c->restLength = restLength;
  }
}

// pos is left alone here; the point jumps to its pin at the next relaxation.
void ConstraintedPoint::setPin(Vector p) {
  pin_ = p;
  pinned_ = !(p.x == -1 && p.y == -1);
}

void integratePointVerlet(ConstraintedPoint& p, float dt) {
  p.sumForces();
  p.a = vect(p.totalForce.x * dt * dt, p.totalForce.y * dt * dt);
  if (p.prevPos.x == ConstraintedPoint::PREV_POS_UNSET) {
    p.prevPos = p.pos;
  }
  // With no force, pos.x 10 and prevPos.x 8 give a posDelta.x of 2, so the point goes to 12 and
  // prevPos.x becomes 10. dt must not be 0, as v divides by it.
  p.posDelta = vect((p.pos.x - p.prevPos.x) + p.a.x, (p.pos.y - p.prevPos.y) + p.a.y);
  const float perSecond = 1 / dt;
  p.v = vect(p.posDelta.x * perSecond, p.posDelta.y * perSecond);
  p.prevPos = p.pos;
  p.pos = vect(p.pos.x + p.posDelta.x, p.pos.y + p.posDelta.y);
}

namespace {

// Whether a one-sided constraint has nothing to correct at this distance.
bool constraintIdle(const Constraint& c, float dist) {
  return (c.type == CONSTRAINT_AT_LEAST && dist >= c.restLength) ||
         (c.type == CONSTRAINT_AT_MOST && dist <= c.restLength);
}

}  // namespace

void satisfyPointConstraints(ConstraintedPoint& p) {
  // Returning here also skips the constraints a pinned point holds itself; its neighbours are
  // drawn to it through the constraints they hold.
  if (p.isPinned()) {
    p.pos = p.pin();
    return;
  }
  for (const Constraint& c : p.constraints) {
    ConstraintedPoint* q = c.cp;
    if (q == nullptr) {
      continue;
    }
    Vector d = vect(q->pos.x - p.pos.x, q->pos.y - p.pos.y);
    if (d.x == 0 && d.y == 0) {
      // Coincident points have no direction; push them apart along the diagonal.
      d = vect(1, 1);
    }
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (constraintIdle(c, dist)) {
      continue;
    }
    // For d = (30, 40), dist is 50; with a rest length of 40 and both inverse weights 1, k is 10 /
    // (50 * 2) = 0.1. Each point then moves (3, 4) towards the other, 5 units, which closes the
    // error of 10.
    const double shares = static_cast<double>(q->invWeight) + static_cast<double>(p.invWeight);
    if (shares == 0) {
      continue;  // neither point can move
    }
    // In double, rounded once: the correction factor of the constraint.
    const float k = static_cast<float>(
        (static_cast<double>(dist) - static_cast<double>(c.restLength)) /
        (std::max(static_cast<double>(dist), 1.0) * shares));
    const float pShare = p.invWeight * k;
    p.pos = vect(p.pos.x + d.x * pShare, p.pos.y + d.y * pShare);
    // The pinned point's inverse weight still counts in shares, so p corrects just its own part
    // and later passes take up the rest.
    if (!q->isPinned()) {
      const float qShare = q->invWeight * k;
      q->pos = vect(q->pos.x - d.x * qShare, q->pos.y - d.y * qShare);
    }
  }
}
