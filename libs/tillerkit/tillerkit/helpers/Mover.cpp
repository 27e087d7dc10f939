/*
 * Moves a position from point to point along a closed path at a speed set per point. Points are
 * added first, then start or jumpToPoint picks the position and target, and calculateOffset turns
 * the two into a velocity that is kept until the target changes. Each update advances by that
 * velocity, snaps to the target once it is passed and carries the unused time into the next
 * update. Turning is independent of the path and goes on even when there are no points.
 */
#include "tillerkit/helpers/Mover.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/base/XMLNode.h"

namespace {

// Signs compared as the path step does: zero counts as positive.
bool signsAgree(float a, float b) { return (a >= 0) == (b >= 0); }

}  // namespace

// A negative capacity becomes 0. Speeds and points get the same size, so an index valid for one is
// valid for the other.
Mover::Mover(int capacity, int speed, int rotate)
    : rotateSpeed(static_cast<float>(rotate)), pathCapacity(std::max(capacity, 0)) {
  if (pathCapacity >= 1) {
    moveSpeed.assign(static_cast<size_t>(pathCapacity), static_cast<float>(speed));
    path.resize(static_cast<size_t>(pathCapacity));
  }
}

void Mover::setMoveSpeed(float speed) { std::fill(moveSpeed.begin(), moveSpeed.end(), speed); }

void Mover::setMoveSpeedForPoint(float speed, int index) {
  // Checked against the capacity, not pathLen, so speeds can be set before the points are added.
  if (index < 0 || index >= pathCapacity) {
    reportAssertion("Assert");
    return;
  }
  moveSpeed[static_cast<size_t>(index)] = speed;
}

void Mover::setPathFromStringAndStart(const std::string& text, Vector start) {
  if (!text.empty() && text[0] == 'R') {
    char direction = text.size() > 1 ? text[1] : '\0';
    int radius = text.size() > 2 ? xmlIntValue(text.substr(2)) : 0;
    addCirclePath(direction, radius, start);
  } else {
    addOffsetPath(text, start);
  }
}

void Mover::addCirclePath(char direction, int radius, Vector start) {
  int count = radius / 2;
  if (count < 1) {
    return;
  }
  // "RC100" gives 50 points, each 2π / 50, about 0.126 radians, after the last. Screen y grows
  // downwards, so a positive step runs clockwise.
  float step = static_cast<float>(2 * std::numbers::pi / count);
  if (direction != 'C') {
    step = -step;
  }
  float a = 0;
  for (int i = 0; i < count; ++i, a += step) {
    Vector p{static_cast<float>(start.x + radius * std::cos(static_cast<double>(a))),
             static_cast<float>(start.y + radius * std::sin(static_cast<double>(a)))};
    if (!appendPoint(p)) {
      return;
    }
  }
}

void Mover::addOffsetPath(const std::string& text, Vector start) {
  if (!appendPoint(start)) {
    return;
  }
  std::string list = text;
  // A final comma would otherwise produce an empty last part and make the count odd.
  if (!list.empty() && list.back() == ',') {
    list.pop_back();
  }
  if (list.empty()) {
    return;
  }
  std::vector<std::string> parts;
  for (size_t from = 0;;) {
    size_t comma = list.find(',', from);
    parts.push_back(list.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (parts.size() % 2 != 0) {
    reportAssertion("Assert");
  }
  // Each pair is relative to the start, not to the previous point: from (10, 20), "5,0,5,5" adds
  // (15, 20) and (15, 25).
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    Vector p{start.x + xmlFloatValue(parts[i]), start.y + xmlFloatValue(parts[i + 1])};
    if (!appendPoint(p)) {
      return;
    }
  }
}

void Mover::addPathPoint(Vector point) { appendPoint(point); }

bool Mover::appendPoint(Vector point) {
  if (pathLen >= pathCapacity) {
    reportAssertion("Assert");
    return false;
  }
  path[static_cast<size_t>(pathLen++)] = point;
  return true;
}

void Mover::start() {
  if (pathLen < 1) {
    return;
  }
  pos = path[0];
  targetPoint = pathLen > 1 ? 1 : 0;
  calculateOffset();
}

void Mover::jumpToPoint(int k) {
  if (k < 0 || k >= pathLen) {
    reportAssertion("Assert");
    return;
  }
  targetPoint = k;
  pos = path[static_cast<size_t>(k)];
  calculateOffset();
}

void Mover::calculateOffset() {
  if (!hasTarget()) {
    offset = Vector{};
    return;
  }
  Vector target = path[static_cast<size_t>(targetPoint)];
  if (pos == target) {
    offset = Vector{};  // no direction to head in; left unused until the next point
    return;
  }
  Vector unit = vectNormalize(Vector{target.x - pos.x, target.y - pos.y});
  float speed = moveSpeed[static_cast<size_t>(targetPoint)];
  offset = Vector{unit.x * speed, unit.y * speed};
}

void Mover::update(float delta) {
  if (paused) {
    return;
  }
  if (pathLen >= 1) {
    if (!hasTarget()) {
      targetPoint = 0;
    }
    Vector target = path[static_cast<size_t>(targetPoint)];
    // Standing on the target already counts as reaching it, so this update only picks the next
    // point and does not move.
    if (pos == target || moveTowardTarget(target, delta)) {
      headForNextPoint();
    }
  }
  if (rotateSpeed != 0) {
    angle += rotateSpeed * delta;
  }
}

bool Mover::canMoveToTarget() {
  if (moveSpeed[static_cast<size_t>(targetPoint)] == 0) {
    return false;
  }
  // Only a zero velocity is renewed. A change from one non-zero speed to another takes hold at the
  // next calculateOffset.
  if (offset.x == 0 && offset.y == 0) {
    calculateOffset();
  }
  return offset.x != 0 || offset.y != 0;
}

bool Mover::moveTowardTarget(Vector target, float delta) {
  // A point with speed 0 holds the mover: the overshoot test below would
  // otherwise take "not moving" for "passed the point" and divide by zero.
  if (!canMoveToTarget()) {
    return false;
  }
  float t = delta;
  if (overrun != 0) {
    t += overrun;
    overrun = 0;
  }
  pos.x += t * offset.x;
  pos.y += t * offset.y;
  // Passing the target flips the sign of the remaining distance: from 98 towards 100 at 60 per
  // second, 0.1 s leads to 104, and 100 - 104 is negative while the velocity is positive.
  if (signsAgree(offset.x, target.x - pos.x) && signsAgree(offset.y, target.y - pos.y)) {
    return false;  // still ahead
  }
  // Must be computed before pos snaps to the target. In that example it is 4 / 60, about 0.067 s,
  // which is added to the next delta.
  overrun = vectLength(Vector{pos.x - target.x, pos.y - target.y}) / vectLength(offset);
  pos = target;
  return true;
}

void Mover::headForNextPoint() {
  if (reverse) {
    // Both directions wrap round, which closes the path; with a single point the target stays 0.
    targetPoint = targetPoint > 0 ? targetPoint - 1 : pathLen - 1;
  } else {
    targetPoint = targetPoint + 1 < pathLen ? targetPoint + 1 : 0;
  }
  calculateOffset();
}
