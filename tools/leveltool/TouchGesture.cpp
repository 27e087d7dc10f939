/*
 * Turns a belt, helicopter or disc action into a list of points and plays it to the scene as one
 * finger's drag, a point a call. forAction() works out the whole way at once from where the object
 * stands, so later movement of the object does not bend it. step() then walks the list with next_
 * and applies the camera's place of that moment.
 */
#include "TouchGesture.h"

#include <numbers>

#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/Grab.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// Applied to the distances and points in an action; positions read from the scene's objects are
// used as they are.
float scale() { return static_cast<float>(deviceScale()); }

// The points from `from` to `to`, one a frame, both ends included.
std::vector<Vector> straightWay(Vector from, Vector to) {
  std::vector<Vector> way;
  // Both ends count, so 20 frames give 21 points: from x 100 to 180, point 5 lies at 120.
  for (int i = 0; i <= TouchGesture::kFrames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(TouchGesture::kFrames);
    way.push_back(Vector{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  return way;
}

}  // namespace

std::optional<TouchGesture> TouchGesture::forAction(const GameScene& scene,
                                                    const LevelAction& action, int finger) {
  switch (action.kind) {
    case LevelAction::Kind::Belt: return beltDrag(scene, action, finger);
    case LevelAction::Kind::Helicopter: return helicopterDrag(scene, action, finger);
    case LevelAction::Kind::Disc: return discTurn(scene, action, finger);
    default: return std::nullopt;
  }
}

// Down on the middle of the band, along it by the distance (towards its far end when positive).
std::optional<TouchGesture> TouchGesture::beltDrag(const GameScene& scene,
                                                   const LevelAction& action, int finger) {
  Transporter* belt =
      scene.transporters ? scene.transporters->objectAs<Transporter>(action.index) : nullptr;
  if (belt == nullptr || action.values.size() != 1) return std::nullopt;
  // The way is laid in the belt's own coordinates and both ends are converted, so it follows a
  // turned belt. With height 200, scale 2 and a value of -30 it runs from 100 to 40.
  const float middle = belt->height / 2;
  const float along = static_cast<float>(action.values[0]) * scale();
  return TouchGesture(straightWay(belt->vecToWorldSpace(Vector{0, middle}),
                                  belt->vecToWorldSpace(Vector{0, middle + along})),
                      finger);
}

// Down on the hook, then to the point.
std::optional<TouchGesture> TouchGesture::helicopterDrag(const GameScene& scene,
                                                         const LevelAction& action, int finger) {
  Grab* hook = scene.bungees ? scene.bungees->objectAs<Grab>(action.index) : nullptr;
  if (hook == nullptr || !hook->helicopter || action.values.size() != 2) return std::nullopt;
  // The values are a place in the level, not an offset from the hook.
  const Vector to{static_cast<float>(action.values[0]) * scale(),
                  static_cast<float>(action.values[1]) * scale()};
  return TouchGesture(straightWay(Vector{hook->x, hook->y}, to), finger);
}

// Down on the right handle, round the centre by the angle.
std::optional<TouchGesture> TouchGesture::discTurn(const GameScene& scene,
                                                   const LevelAction& action, int finger) {
  RotatedCircle* disc =
      scene.rotatedCircles ? scene.rotatedCircles->objectAs<RotatedCircle>(action.index) : nullptr;
  if (disc == nullptr || action.values.size() != 1) return std::nullopt;
  const Vector centre = disc->position();
  const double angle = static_cast<double>(action.values[0]) * std::numbers::pi / 180.0;
  std::vector<Vector> way;
  for (int i = 0; i <= kFrames; ++i) {
    // Each point is turned from the handle's first place, not from the point before, so rounding
    // does not build up. For 90 degrees, point 10 is at 45.
    way.push_back(vectRotateAround(disc->handle2, angle * i / kFrames, centre));
  }
  return TouchGesture(std::move(way), finger);
}

bool TouchGesture::step(GameScene& scene) {
  if (next_ >= way_.size()) return false;
  // Read on each call, so the touch stays on its level point while the camera scrolls; without a
  // camera nothing is taken off.
  const Vector camera = scene.camera ? scene.camera->pos : Vector{};
  const Vector p{way_[next_].x - camera.x, way_[next_].y - camera.y};
  if (next_ == 0) {
    scene.touchDown(p.x, p.y, finger_);
  } else {
    scene.touchMove(p.x, p.y, finger_);
    // The last point gets its move and the lift in the same call. The lift is sent from this
    // branch alone, so a way needs at least two points.
    if (next_ + 1 == way_.size()) scene.touchUp(p.x, p.y, finger_);
  }
  ++next_;
  return next_ < way_.size();
}
