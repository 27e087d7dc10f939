/*
 * moveToXYImmediate turns the distance to the target into a velocity, and update applies it frame
 * by frame until the position meets or passes the target. Applying and cancelling translate by
 * opposite amounts, so the position must not change between the two.
 */
#include "tillerkit/helpers/Camera2D.h"

#include <cmath>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// Signs compared as the step does: zero counts as positive.
bool sameSign(float a, float b) { return (a >= 0) == (b >= 0); }

}  // namespace

Camera2D::Camera2D(float speed, int type) : type(type), speed(speed) {
  if (speed <= 0) {
    reportAssertion("Assert");
  }
}

void Camera2D::moveToXYImmediate(float x, float y, bool immediate) {
  target = Vector{x, y};
  if (immediate) {
    // The old velocity may stay, because update returns early while position and target are equal.
    pos = target;
    return;
  }
  Vector toTarget{target.x - pos.x, target.y - pos.y};
  if (type == CAMERA_SPEED_CONSTANT) {
    // Already there: no direction, and update does nothing anyway.
    Vector unit = pos == target ? Vector{} : vectNormalize(toTarget);
    offset = Vector{unit.x * speed, unit.y * speed};
  } else if (type == CAMERA_SPEED_DELAY) {
    // At speed 2, a distance of 100 gives a velocity of 200 per second, which takes half a second.
    offset = Vector{toTarget.x * speed, toTarget.y * speed};
  }
}

void Camera2D::update(float delta) {
  if (pos == target) {
    return;
  }
  pos.x = std::round(pos.x + offset.x * delta);
  pos.y = std::round(pos.y + offset.y * delta);
  // A sign that differs on either axis means the target was passed. With velocity 60 and delta
  // 0.1, x goes 0, 6, 12 toward 10; the remaining -2 opposes the velocity, so the camera snaps to
  // 10.
  if (!sameSign(offset.x, target.x - pos.x) || !sameSign(offset.y, target.y - pos.y)) {
    pos = target;
  }
}

void Camera2D::applyCameraTransformation() const { gl().translatef(-pos.x, -pos.y, 0); }

void Camera2D::cancelCameraTransformation() const { gl().translatef(pos.x, pos.y, 0); }
