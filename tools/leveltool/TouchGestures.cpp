#include "TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "classes/level/GameScene.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Spikes.h"
#include "tillerkit/visual/ToggleButton.h"

namespace {

using Touch = TouchGestures::Touch;
using Phase = Touch::Phase;

constexpr double kRadians = std::numbers::pi / 180.0;
// The rope units a wheel winds for each move of a turning finger on the
// plain phone the tool plays on.
constexpr int kWheelStep = 2;

// A tap: down, and up again a frame later where it went down.
std::vector<Touch> tapAt(Vector point, int frame, int finger) {
  return {{Phase::Down, frame, finger, point}, {Phase::Up, frame + 1, finger, point}};
}

// Down on the hook, along its track to the place `value` base pixels from
// the track's start, up a frame after the last move.
std::vector<Touch> slide(const Grab& grab, const LevelAction& action, int finger) {
  if (grab.moveLength <= 0) return {};
  const float from = grab.moveVertical ? grab.y : grab.x;
  const float to = std::clamp(grab.minMoveValue + static_cast<float>(action.values.at(0)),
                              grab.minMoveValue, std::max(grab.minMoveValue, grab.maxMoveValue));
  const auto along = [&](float at) {
    return grab.moveVertical ? Vector{grab.x, at} : Vector{at, grab.y};
  };
  const int moves =
      std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / TouchGestures::kDragStep)));
  std::vector<Touch> touches = {{Phase::Down, action.frame, finger, along(from)}};
  for (int i = 1; i <= moves; ++i) {
    const float at = from + (to - from) * static_cast<float>(i) / static_cast<float>(moves);
    touches.push_back({Phase::Move, action.frame + i, finger, along(at)});
  }
  touches.push_back({Phase::Up, action.frame + moves + 1, finger, along(to)});
  return touches;
}

// Down above the hub, round it clockwise to wind the rope out (anticlockwise
// to wind it in): each move changes the rope by the wheel's step.
std::vector<Touch> turn(const Grab& grab, const LevelAction& action, int finger) {
  if (!grab.wheel) return {};
  const auto round = [&](double degrees) {
    const double angle = (degrees - 90) * kRadians;
    return Vector{grab.x + static_cast<float>(TouchGestures::kTurnRadius * std::cos(angle)),
                  grab.y + static_cast<float>(TouchGestures::kTurnRadius * std::sin(angle))};
  };
  const int moves = std::max(1, (std::abs(action.values.at(0)) + 1) / kWheelStep);
  const double step =
      action.values.at(0) < 0 ? -TouchGestures::kTurnStep : TouchGestures::kTurnStep;
  std::vector<Touch> touches = {{Phase::Down, action.frame, finger, round(0)}};
  for (int i = 1; i <= moves; ++i) {
    touches.push_back({Phase::Move, action.frame + i, finger, round(step * i)});
  }
  touches.push_back({Phase::Up, action.frame + moves + 1, finger, round(step * moves)});
  return touches;
}

}  // namespace

bool TouchGestures::isGesture(LevelAction::Kind kind) {
  using Kind = LevelAction::Kind;
  return kind == Kind::Slide || kind == Kind::Wheel || kind == Kind::Spikes ||
         kind == Kind::Gravity || kind == Kind::Unload;
}

std::vector<Touch> TouchGestures::touchesOf(const GameScene& scene, const LevelAction& action,
                                            int finger) {
  using Kind = LevelAction::Kind;
  switch (action.kind) {
    case Kind::Slide:
    case Kind::Wheel: {
      const Grab* grab = scene.bungees ? scene.bungees->objectAs<Grab>(action.index) : nullptr;
      if (grab == nullptr) return {};
      return action.kind == Kind::Slide ? slide(*grab, action, finger)
                                        : turn(*grab, action, finger);
    }
    case Kind::Spikes: {
      const Spikes* bar = scene.spikes ? scene.spikes->objectAs<Spikes>(action.index) : nullptr;
      if (bar == nullptr || !bar->rotateButton) return {};
      return tapAt(Vector{bar->x, bar->y}, action.frame, finger);
    }
    case Kind::Gravity:
      if (!scene.gravityButton) return {};
      return tapAt(Vector{scene.gravityButton->x, scene.gravityButton->y}, action.frame, finger);
    case Kind::Unload:
      if (!scene.candy || !scene.candy->matPoint) return {};
      return tapAt(scene.candy->matPoint->pos, action.frame, finger);
    default: return {};
  }
}

void TouchGestures::start(const GameScene& scene, const LevelAction& action) {
  const auto free = std::find_if(busyUntil_.begin(), busyUntil_.end(),
                                 [&](int until) { return until <= action.frame; });
  const int finger = free == busyUntil_.end() ? static_cast<int>(busyUntil_.size()) - 1
                                              : static_cast<int>(free - busyUntil_.begin());
  const std::vector<Touch> touches = touchesOf(scene, action, finger);
  if (touches.empty()) return;
  busyUntil_[static_cast<size_t>(finger)] = touches.back().frame + 1;
  pending_.insert(pending_.end(), touches.begin(), touches.end());
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Touch& a, const Touch& b) { return a.frame < b.frame; });
}

void TouchGestures::deliver(GameScene& scene, int frame) {
  size_t due = 0;
  while (due < pending_.size() && pending_[due].frame <= frame) {
    const Touch& touch = pending_[due++];
    const Vector camera = scene.camera ? scene.camera->pos : Vector{};
    const float x = touch.point.x - camera.x;
    const float y = touch.point.y - camera.y;
    switch (touch.phase) {
      case Phase::Down: scene.touchDown(x, y, touch.finger); break;
      case Phase::Move: scene.touchMove(x, y, touch.finger); break;
      case Phase::Up: scene.touchUp(x, y, touch.finger); break;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}
