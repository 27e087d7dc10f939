#pragma once

class ConstraintedPoint;

// How a constraint treats the distance between its two points. Any other value
// behaves as CONSTRAINT_EXACT.
constexpr int CONSTRAINT_EXACT = 0;    // keeps the distance equal to the rest length
constexpr int CONSTRAINT_AT_MOST = 1;  // only pulls the points together (a maximum distance)
constexpr int CONSTRAINT_AT_LEAST = 2; // only pushes them apart (a minimum distance)

// One distance constraint, held by value in the point that owns it, so the
// relaxation loop reads it without any indirection.
struct Constraint {
  // The other point. Not retained: whoever owns both points (a rope's parts)
  // keeps it alive, and removes the constraint before letting it go.
  ConstraintedPoint* cp = nullptr;
  float restLength = 0;
  int type = CONSTRAINT_EXACT;
};
