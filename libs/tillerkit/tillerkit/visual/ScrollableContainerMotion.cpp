// ScrollableContainer: the per-step motion (bounce, snapping, inertia), the
// touch handling and the choice of a snap target.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/ScrollableContainer.h"

namespace {

constexpr Vector kNoDrag{-1000, -1000};
// The point of the touch-up by which a parent releases its children.
constexpr Vector kRelease{-1, -1};
// A held touch-down whose release lies within this share of the largest
// move step (10 points on a phone) of it is a tap.
constexpr float kTapSlopShare = 0.25f;
// How long the children of a quick tap hold their touch before the up.
constexpr float kTapReleaseDelay = 0.2f;
// Best distance a snap candidate has to beat first.
constexpr float kNoCandidate = 9999999;
// Inertia steps shorter than this end the motion along their axis.
constexpr float kSmallestInertiaStep = 0.2f;

bool isZero(Vector v) { return v.x == 0 && v.y == 0; }

// The direction of v in degrees, 0 to 360.
float angleOf(Vector v) {
  const double radians = std::atan2(static_cast<double>(v.y), static_cast<double>(v.x));
  return normalizeAngle360(static_cast<float>(radians * 180.0 / std::numbers::pi));
}

// The angle between two directions, 0 to 180: 350 and 0 degrees are 10 apart.
float angularDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

float clampMagnitude(float v, float limit) { return std::clamp(v, -limit, limit); }

}  // namespace

// --- Per-step motion -------------------------------------------------------------

void ScrollableContainer::update(float dt) {
  BaseElement::update(dt);
  const float d = fixedDelta;
  if (touchTimer > 0 && !holdTouchesUntilTap) {
    touchTimer -= d;
    if (touchTimer <= 0) {
      touchTimer = 0;
      passTouches = true;
      if (BaseElement::onTouchDownXY(savedTouch.x, savedTouch.y)) {
        return;
      }
    }
  }
  if (touchReleaseTimer > 0) {
    touchReleaseTimer -= d;
    if (touchReleaseTimer <= 0) {
      touchReleaseTimer = 0;
      if (BaseElement::onTouchUpXY(savedTouch.x, savedTouch.y)) {
        return;
      }
    }
  }
  if (touchState == 0) {
    bounce(d);
  }
  snap(d);
  applyInertia(d);
  if (inertiaTimeoutLeft > 0) {
    inertiaTimeoutLeft -= d;
  }
}

// Springs back from beyond an edge, faster the farther it is.
void ScrollableContainer::bounce(float d) {
  if (shouldBounceHorizontally) {
    const float cx = container->x;
    const float limit = width - container->width;
    if (cx > 0) {
      moveToPointDeltaSpeed(Vector{0, container->y}, d, 5 * std::fabs(cx) + 50);
    } else if (cx < 0 && cx < limit) {
      moveToPointDeltaSpeed(Vector{limit, container->y}, d, 5 * std::fabs(limit - cx) + 50);
    }
  }
  if (shouldBounceVertically) {
    const float cy = container->y;
    const float limit = height - container->height;
    if (cy > 0) {
      moveToPointDeltaSpeed(Vector{container->x, 0}, d, 5 * std::fabs(cy) + 50);
    } else if (cy < 0 && cy < limit) {
      moveToPointDeltaSpeed(Vector{container->x, limit}, d, 5 * std::fabs(limit - cy) + 50);
    }
  }
}

void ScrollableContainer::snap(float d) {
  if (movingToSpoint) {
    if (!validScrollPoint(targetSpoint)) {
      endSnap();
      return;
    }
    const Vector target = spoints[static_cast<size_t>(targetSpoint)];
    const float distance = vectDistance(target, container->position());
    const float speed = std::max(distance * 4 * spointMoveMultiplier, 100.0f);
    moveToPointDeltaSpeed(target, d, speed);
    if (container->position() == target) {
      // The delegate hears while the snap is still on (it may read the
      // target); the snap is cleared afterwards, whatever it started.
      if (delegate != nullptr) {
        delegate->scrollableContainerReachedScrollPoint(this, targetSpoint);
      }
      endSnap();
    }
  } else if (canSkipScrollPoints && spointsNum >= 1 && !isZero(move) &&
             vectLength(move) < moveToStartMovingToSpoint && targetSpoint == -1) {
    startMovingToSpointInDirection(move);
  }
}

void ScrollableContainer::endSnap() {
  movingToSpoint = false;
  targetSpoint = -1;
  lastTargetSpoint = -1;
  move = Vector{};
}

// The velocity loses 2 d of itself per step; an axis whose step would be
// shorter than 0.2 comes to rest.
void ScrollableContainer::applyInertia(float d) {
  if (isZero(move)) {
    return;
  }
  move.x += d * (-2 * move.x);
  move.y += d * (-2 * move.y);
  Vector step{d * move.x, d * move.y};
  if (std::fabs(step.x) < kSmallestInertiaStep) {
    move.x = 0;
    step.x = 0;
  }
  if (std::fabs(step.y) < kSmallestInertiaStep) {
    move.y = 0;
    step.y = 0;
  }
  moveContainerBy(step);
}

void ScrollableContainer::moveToPointDeltaSpeed(Vector target, float delta, float speed) {
  const Vector from = container->position();
  if (!(from == target)) {
    const Vector u = vectNormalize(Vector{target.x - from.x, target.y - from.y});
    moveVariableToTarget(&container->x, target.x, std::fabs(u.x) * speed, delta);
    moveVariableToTarget(&container->y, target.y, std::fabs(u.y) * speed, delta);
  }
  move = Vector{};
}

Vector ScrollableContainer::moveContainerBy(Vector d) {
  const Vector before = container->position();
  Vector after{before.x + d.x, before.y + d.y};
  if (!shouldBounceHorizontally) {
    after.x = std::min(std::max(after.x, width - container->width), 0.0f);
  }
  if (!shouldBounceVertically) {
    after.y = std::min(std::max(after.y, height - container->height), 0.0f);
  }
  container->setPosition(after);
  return Vector{after.x - before.x, after.y - before.y};
}

// --- Touches -------------------------------------------------------------------

bool ScrollableContainer::onTouchDownXY(float touchX, float touchY) {
  // The visible part of the content: right and bottom edges are outside.
  const Rectangle box = rectInRectIntersection(0, 0, width, height, container->x, container->y,
                                               container->width, container->height);
  const float left = drawX + box.x;
  const float top = drawY + box.y;
  if (touchX < left || touchX >= left + box.w || touchY < top || touchY >= top + box.h) {
    return false;
  }
  totalDrag = Vector{};
  if (touchPassTimeout == 0) {
    if (BaseElement::onTouchDownXY(touchX, touchY) && dontHandleTouchDownsHandledByChilds) {
      return true;
    }
  } else {
    touchTimer = touchPassTimeout;
    savedTouch = Vector{touchX, touchY};
    passTouches = false;
  }
  touchState = 1;
  movingToSpoint = false;
  targetSpoint = -1;
  dragStart = Vector{touchX, touchY};
  return true;
}

bool ScrollableContainer::onTouchMoveXY(float touchX, float touchY) {
  if ((touchPassTimeout == 0 || passTouches) && BaseElement::onTouchMoveXY(touchX, touchY) &&
      dontHandleTouchMovesHandledByChilds) {
    return true;
  }
  return dragTo(touchX, touchY);
}

bool ScrollableContainer::dragTo(float touchX, float touchY) {
  if (dragStart == kNoDrag) {
    return false;
  }
  touchState = 2;
  Vector step{clampMagnitude(touchX - dragStart.x, maxTouchMoveLength),
              clampMagnitude(touchY - dragStart.y, maxTouchMoveLength)};
  dragStart = Vector{touchX, touchY};
  totalDrag = Vector{totalDrag.x + step.x, totalDrag.y + step.y};
  if ((touchTimer > 0 || untouchChildsOnMove) && vectLength(totalDrag) > touchMoveIgnoreLength) {
    // A drag, not a press: the children let go of whatever they hold.
    touchTimer = 0;
    passTouches = false;
    BaseElement::onTouchUpXY(kRelease.x, kRelease.y);
  }
  if (container->width <= width) {
    step.x = 0;
  }
  if (container->height <= height) {
    step.y = 0;
  }
  if (shouldBounceHorizontally && (container->x > 0 || container->x < width - container->width)) {
    step.x *= 0.5f;
  }
  if (shouldBounceVertically && (container->y > 0 || container->y < height - container->height)) {
    step.y *= 0.5f;
  }
  staticMove = moveContainerBy(step);
  move = Vector{};
  inertiaTimeoutLeft = inertiaTimeout;
  return true;
}

bool ScrollableContainer::onTouchUpXY(float touchX, float touchY) {
  if ((touchPassTimeout == 0 || passTouches) && BaseElement::onTouchUpXY(touchX, touchY) &&
      dontHandleTouchUpsHandledByChilds) {
    return true;
  }
  if (releaseEndsADrag(touchX, touchY)) {
    dragTo(touchX, touchY);
  }
  if (touchTimer > 0 && touchX == kRelease.x && touchY == kRelease.y) {
    // The parent releases what its children hold: no press.
    touchTimer = 0;
  }
  if (touchTimer > 0) {
    // A quick tap: the children get the held down now and the up a little
    // later, from update().
    const bool childTookDown = BaseElement::onTouchDownXY(savedTouch.x, savedTouch.y);
    touchReleaseTimer = kTapReleaseDelay;
    touchTimer = 0;
    if (childTookDown && dontHandleTouchDownsHandledByChilds) {
      return true;
    }
  }
  if (touchState == 0) {
    return false;
  }
  touchState = 0;
  if (inertiaTimeoutLeft > 0) {
    // The last drag step counted as 1/50 s, weighted by how recent it was.
    const float weight = 50 * (inertiaTimeoutLeft / inertiaTimeout);
    move = Vector{staticMove.x * weight, staticMove.y * weight};
  }
  if (spointsNum >= 1) {
    if (canSkipScrollPoints) {
      if (isZero(move)) {
        startMovingToSpointInDirection(Vector{});
      }
    } else if (minAutoScrollToSpointLength == -1 ||
               vectLength(move) <= minAutoScrollToSpointLength) {
      startMovingToSpointInDirection(Vector{});
    } else {
      startMovingToSpointInDirection(move);
    }
  }
  dragStart = kNoDrag;
  return true;
}

float ScrollableContainer::tapDistance() const { return maxTouchMoveLength * kTapSlopShare; }

// A release away from the last point the drag knows is its last step; a tap
// may end a finger's breadth from where it began.
bool ScrollableContainer::releaseEndsADrag(float touchX, float touchY) const {
  if (dragStart == kNoDrag || (touchX == kRelease.x && touchY == kRelease.y)) {
    return false;
  }
  const Vector step{touchX - dragStart.x, touchY - dragStart.y};
  const float tapSlop = touchTimer > 0 ? tapDistance() : 0;
  return vectLength(step) > std::max(tapSlop, touchMoveIgnoreLength);
}

// --- Snap target -----------------------------------------------------------------

void ScrollableContainer::startMovingToSpointInDirection(Vector direction) {
  movingToSpoint = true;
  lastTargetSpoint = -1;
  targetSpoint = -1;
  calculateNearsetScrollPointInDirection(direction);
}

bool ScrollableContainer::inScrollRange(Vector p) const {
  return p.x <= 0 && p.x >= width - container->width && p.y <= 0 &&
         p.y >= height - container->height;
}

void ScrollableContainer::calculateNearsetScrollPointInDirection(Vector direction) {
  const Vector c = container->position();
  const bool anyDirection = isZero(direction);
  const float directionAngle = angleOf(direction);
  int best = -1;
  float bestDistance = kNoCandidate;
  for (int i = 0; i < spointsNum; ++i) {
    const Vector p = spoints[static_cast<size_t>(i)];
    if (!inScrollRange(p)) {
      continue;
    }
    const float distance = vectDistance(p, c);
    const bool ahead = anyDirection ||
                       angularDistance(angleOf(Vector{p.x - c.x, p.y - c.y}), directionAngle) <= 90;
    if (ahead && distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best == -1) {
    if (!anyDirection) {
      calculateNearsetScrollPointInDirection(Vector{});
      return;
    }
    reportAssertion("Assert");
    targetSpoint = -1;
    movingToSpoint = false;
    return;
  }
  targetSpoint = best;
  if (best != lastTargetSpoint && delegate != nullptr) {
    delegate->scrollableContainerChangedTargetScrollPoint(this, best);
  }
  const Vector p = spoints[static_cast<size_t>(best)];
  const float moveAngle = isZero(move) ? 0 : angleOf(move);
  const float diff = normalizeAngle360(moveAngle - angleOf(Vector{p.x - c.x, p.y - c.y}));
  spointMoveMultiplier = diff < 90 ? std::max(1.0f, vectLength(move) / 500) : 0.5f;
  lastTargetSpoint = targetSpoint;
}
