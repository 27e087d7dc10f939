#include "TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "LevelLayout.h"
#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Spikes.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/ToggleButton.h"

namespace {

using Touch = TouchGestures::Touch;
using Phase = Touch::Phase;

constexpr double kRadians = std::numbers::pi / 180.0;
float scale() { return static_cast<float>(deviceScale()); }

// A tap: down, and up again a frame later where it went down.
std::vector<Touch> tapAt(Vector point, int frame, int finger) {
  return {{Phase::Down, frame, finger, point}, {Phase::Up, frame + 1, finger, point}};
}

// Whether the stroke crosses the rope of another hook than `hook`.
bool crossesOtherRope(const GameScene& scene, int hook, Vector from, Vector to) {
  for (int i = 0; i < scene.bungees->count(); ++i) {
    const Grab* other = scene.bungees->objectAs<Grab>(i);
    if (i == hook || other == nullptr || !other->zovi || other->zovi->cut != -1) continue;
    if (other->zovi->segmentCrossedBy(from, to) >= 0) return true;
  }
  return false;
}

// The whole rope of the hook of that index, or null.
const Bungee* wholeRope(const GameScene& scene, int hook) {
  const Grab* grab = scene.bungees ? scene.bungees->objectAs<Grab>(hook) : nullptr;
  if (grab == nullptr || !grab->zovi || grab->zovi->cut != -1) return nullptr;
  return grab->zovi->parts.size() < 2 ? nullptr : grab->zovi.get();
}

// A stroke across the rope's segment, perpendicular to it, `reach` (base
// pixels) to either side of its middle.
std::pair<Vector, Vector> strokeAcross(const Bungee& rope, size_t segment,
                                       float reachUnits = TouchGestures::kCutReach) {
  const float reach = reachUnits * scale();
  const Vector a = rope.parts[segment]->pos;
  const Vector b = rope.parts[segment + 1]->pos;
  const Vector centre = vectMult(vectAdd(a, b), 0.5f);
  Vector across{-(b.y - a.y), b.x - a.x};
  const float length = vectLength(across);
  across = length > 0 ? vectMult(across, reach / length) : Vector{reach, 0};
  return std::pair{vectSub(centre, across), vectAdd(centre, across)};
}

size_t middleSegment(const Bungee& rope) { return std::max<size_t>(rope.parts.size() / 2, 1) - 1; }

// How near the stroke passes to the candy (or the nearer half), in scene pixels.
float nearestToCandy(const GameScene& scene, Vector from, Vector to) {
  float nearest = 1e9f;
  for (const BindableGameObject* body :
       {scene.candy.get(), scene.candyL.get(), scene.candyR.get()}) {
    if (body == nullptr || !body->matPoint) continue;
    const Vector p = body->matPoint->pos;
    const Vector d = vectSub(to, from);
    const float length2 = d.x * d.x + d.y * d.y;
    const float t =
        length2 > 0
            ? std::clamp(((p.x - from.x) * d.x + (p.y - from.y) * d.y) / length2, 0.0f, 1.0f)
            : 0.0f;
    nearest = std::min(nearest, vectLength(vectSub(p, vectAdd(from, vectMult(d, t)))));
  }
  return nearest;
}

// Whether a touch down at p works a hook (turns a wheel, drags a slider)
// instead of starting a cut.
bool hookTakes(const GameScene& scene, Vector p) {
  for (int i = 0; i < scene.bungees->count(); ++i) {
    const Grab* grab = scene.bungees->objectAs<Grab>(i);
    if (grab != nullptr && GameScene::hookOwnsTouch(*grab, p)) return true;
  }
  return false;
}

// A long stroke across the hook's rope that a hint's viewer reads as a swipe:
// of the segments whose stroke crosses no other rope, stays inside the map
// and starts where no hook takes the touch (from either side), the one whose
// stroke passes farthest from the candy, when that is far enough; nothing
// when none is.
std::optional<std::pair<Vector, Vector>> readableStroke(const GameScene& scene, int hook,
                                                        const Bungee& rope) {
  const float inside = TouchGestures::kReadableInside * scale();
  const auto onMap = [&](Vector p) {
    return p.x >= inside && p.x <= scene.mapWidth - inside && p.y <= scene.mapHeight - inside &&
           p.y >= static_cast<float>(LevelLayout::kBarCover) * scale() + inside;
  };
  std::optional<std::pair<Vector, Vector>> best;
  float farthest = TouchGestures::kReadableFromCandy * scale();
  for (size_t segment = 0; segment + 1 < rope.parts.size(); ++segment) {
    auto stroke = strokeAcross(rope, segment, TouchGestures::kReadableReach);
    if (!onMap(stroke.first) || !onMap(stroke.second)) continue;
    if (hookTakes(scene, stroke.first)) std::swap(stroke.first, stroke.second);
    if (hookTakes(scene, stroke.first)) continue;
    if (crossesOtherRope(scene, hook, stroke.first, stroke.second)) continue;
    const float away = nearestToCandy(scene, stroke.first, stroke.second);
    if (away < farthest) continue;
    farthest = away;
    best = stroke;
  }
  return best;
}

// How near p lies to the line through the points.
float nearestOnLine(Vector p, std::span<const Vector> line) {
  float nearest = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector d = vectSub(line[i + 1], line[i]);
    const float length2 = d.x * d.x + d.y * d.y;
    const float t =
        length2 > 0
            ? std::clamp(((p.x - line[i].x) * d.x + (p.y - line[i].y) * d.y) / length2, 0.0f, 1.0f)
            : 0.0f;
    nearest = std::min(nearest, vectLength(vectSub(p, vectAdd(line[i], vectMult(d, t)))));
  }
  return nearest;
}

// Where segment a-b crosses segment c-d, if it does.
std::optional<Vector> crossing(Vector a, Vector b, Vector c, Vector d) {
  const Vector r = vectSub(b, a);
  const Vector q = vectSub(d, c);
  const float across = r.x * q.y - r.y * q.x;
  if (across == 0) return std::nullopt;
  const Vector ac = vectSub(c, a);
  const float t = (ac.x * q.y - ac.y * q.x) / across;
  const float u = (ac.x * r.y - ac.y * r.x) / across;
  if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
  return vectAdd(a, vectMult(r, t));
}

// A stroke that shows the rope it cuts (TouchGestures::kGlowReach): of the
// strokes across the rope's drawn curve, at each of its samples and between
// them, each reaching on either side up to `most` (base units) while every
// point of it keeps the glow off the other ropes, stays inside the map and
// keeps `fromCandy` away from the candy, the longest, then the one whose
// glow stays farthest from the other ropes and the candy; it starts where
// no hook takes the touch and cuts the rope near where it crosses the
// curve. Nothing when none is long enough.
std::optional<std::pair<Vector, Vector>> shownStroke(const GameScene& scene, int hook,
                                                     const Bungee& rope, float most,
                                                     float fromCandy) {
  const float s = scale();
  const std::span<const Vector> curve = rope.sampledCurve();
  if (curve.size() < 3) return std::nullopt;
  std::vector<std::span<const Vector>> others;
  for (int i = 0; i < scene.bungees->count(); ++i) {
    const Grab* other = scene.bungees->objectAs<Grab>(i);
    if (i == hook || other == nullptr || !other->zovi || other->zovi->cut != -1) continue;
    others.push_back(other->zovi->sampledCurve());
  }
  const float inside = TouchGestures::kReadableInside * s;
  // How far the glow at p stays from the candy and the other ropes (past
  // its own reach), or nothing where the finger may not pass.
  const auto room = [&](Vector p) -> std::optional<float> {
    if (p.x < inside || p.x > scene.mapWidth - inside || p.y > scene.mapHeight - inside ||
        p.y < static_cast<float>(LevelLayout::kBarCover) * s + inside) {
      return std::nullopt;
    }
    const float candy = nearestToCandy(scene, p, p);
    if (candy < fromCandy * s) return std::nullopt;
    float clear = candy;
    for (const std::span<const Vector> line : others) {
      const float apart = nearestOnLine(p, line) - TouchGestures::kGlowReach * s;
      if (apart < 0) return std::nullopt;
      clear = std::min(clear, apart);
    }
    return clear;
  };
  std::optional<std::pair<Vector, Vector>> best;
  float bestLength = 0;
  float bestRoom = 0;
  // At each sample but the ends (even k), and between each two (odd k).
  for (size_t k = 1; k + 2 < 2 * curve.size(); ++k) {
    const size_t j = k / 2;
    const bool sample = k % 2 == 0;
    const Vector centre = sample ? curve[j] : vectMult(vectAdd(curve[j], curve[j + 1]), 0.5f);
    const Vector along = vectSub(curve[j + 1], curve[sample ? j - 1 : j]);
    const std::optional<float> there = room(centre);
    if (vectLength(along) <= 0 || !there) continue;
    const Vector across = vectNormalize(Vector{-along.y, along.x});
    float least = *there;
    float reach[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
      for (float t = s; t <= most * s; t += s) {
        const std::optional<float> here =
            room(vectAdd(centre, vectMult(across, side == 0 ? -t : t)));
        if (!here) break;
        reach[side] = t;
        least = std::min(least, *here);
      }
    }
    const float length = reach[0] + reach[1];
    const float past = TouchGestures::kLeastPast * s;
    if (reach[0] < past || reach[1] < past || length < TouchGestures::kLeastShown * s) continue;
    if (length < bestLength || (length == bestLength && least <= bestRoom)) continue;
    std::pair<Vector, Vector> stroke{vectSub(centre, vectMult(across, reach[0])),
                                     vectAdd(centre, vectMult(across, reach[1]))};
    // It cuts the rope where it crosses the curve, not at a bend beside it.
    bool cuts = false;
    bool beside = false;
    for (size_t i = 0; i + 1 < rope.parts.size(); ++i) {
      const auto at =
          crossing(stroke.first, stroke.second, rope.parts[i]->pos, rope.parts[i + 1]->pos);
      if (!at) continue;
      cuts = true;
      beside = beside || vectLength(vectSub(*at, centre)) > TouchGestures::kCutOnCurve * s;
    }
    if (!cuts || beside) continue;
    if (hookTakes(scene, stroke.first)) std::swap(stroke.first, stroke.second);
    if (hookTakes(scene, stroke.first) ||
        crossesOtherRope(scene, hook, stroke.first, stroke.second)) {
      continue;
    }
    best = stroke;
    bestLength = length;
    bestRoom = least;
  }
  return best;
}

// The shown stroke of a readable length away from the candy, else a short
// one where the candy leaves no room for it (near the candy the stroke's
// glow passes over it).
std::optional<std::pair<Vector, Vector>> shownStroke(const GameScene& scene, int hook,
                                                     const Bungee& rope) {
  if (auto stroke = shownStroke(scene, hook, rope, TouchGestures::kReadableReach,
                                TouchGestures::kReadableFromCandy)) {
    return stroke;
  }
  return shownStroke(scene, hook, rope, TouchGestures::kCutReach, 0);
}

// A swipe across the hook's rope, perpendicular to it, as near its middle as
// it can be without crossing another rope: down on one side and across to
// the other in the action's frame (so the rope is cut before that step,
// where it stands then), up a frame later; nothing when the hook holds no
// whole rope.
std::vector<Touch> cutSwipe(const GameScene& scene, const LevelAction& action, int finger,
                            TouchGestures::Cuts cuts) {
  using Cuts = TouchGestures::Cuts;
  const Bungee* rope = wholeRope(scene, action.index);
  if (rope == nullptr) return {};
  const auto shown = [&]() -> std::optional<std::pair<Vector, Vector>> {
    if (cuts == Cuts::Readable) return readableStroke(scene, action.index, *rope);
    if (cuts == Cuts::Shown) return shownStroke(scene, action.index, *rope);
    return std::nullopt;
  };
  if (const auto stroke = shown()) {
    return {{Phase::Down, action.frame, finger, stroke->first},
            {Phase::Move, action.frame, finger, stroke->second},
            {Phase::Up, action.frame + 1, finger, stroke->second}};
  }
  const auto& parts = rope->parts;
  const auto strokeAt = [rope](size_t segment) { return strokeAcross(*rope, segment); };
  const size_t middle = middleSegment(*rope);
  auto [from, to] = strokeAt(middle);
  for (size_t step = 0; step < parts.size(); ++step) {
    const size_t below = middle >= step ? middle - step : parts.size();
    const size_t above = middle + step;
    for (const size_t segment : {below, above}) {
      if (segment + 1 >= parts.size()) continue;
      const auto stroke = strokeAt(segment);
      if (crossesOtherRope(scene, action.index, stroke.first, stroke.second)) continue;
      std::tie(from, to) = stroke;
      step = parts.size();
      break;
    }
  }
  return {{Phase::Down, action.frame, finger, from},
          {Phase::Move, action.frame, finger, to},
          {Phase::Up, action.frame + 1, finger, to}};
}

// One stroke across the middles of the ropes of the swipe's hooks, from the
// leftmost rope to the rightmost, zig-zagging on from each to the next, all
// in the action's frame (the ropes are cut where they stand then), up a
// frame later: a long swipe or a zig-zag that cuts them at once.
std::vector<Touch> longSwipe(const GameScene& scene, const LevelAction& action, int finger) {
  std::vector<std::pair<Vector, Vector>> strokes;
  for (const int hook : action.values) {
    if (const Bungee* rope = wholeRope(scene, hook)) {
      auto stroke = strokeAcross(*rope, middleSegment(*rope));
      if (stroke.first.x > stroke.second.x) std::swap(stroke.first, stroke.second);
      strokes.push_back(stroke);
    }
  }
  std::sort(strokes.begin(), strokes.end(),
            [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
  std::vector<Touch> touches;
  for (const auto& [from, to] : strokes) {
    touches.push_back({touches.empty() ? Phase::Down : Phase::Move, action.frame, finger, from});
    touches.push_back({Phase::Move, action.frame, finger, to});
  }
  if (!touches.empty())
    touches.push_back({Phase::Up, action.frame + 1, finger, touches.back().point});
  return touches;
}

// A tap on the candy while its bubble holds it.
std::vector<Touch> popTap(const GameScene& scene, const LevelAction& action, int finger) {
  if (scene.candyBubble == nullptr || !scene.candy || !scene.candy->matPoint) return {};
  return tapAt(scene.candy->matPoint->pos, action.frame, finger);
}

// A tap on the pump, the ghost, the tube's valve or the lantern of that index.
std::vector<Touch> objectTap(const GameScene& scene, const LevelAction& action, int finger) {
  using Kind = LevelAction::Kind;
  std::optional<Vector> at;
  if (action.kind == Kind::Pump) {
    if (auto* pump = scene.pumps ? scene.pumps->objectAs<Pump>(action.index) : nullptr)
      at = Vector{pump->x, pump->y};
  } else if (action.kind == Kind::Ghost) {
    if (auto* ghost = scene.ghosts ? scene.ghosts->objectAs<Ghost>(action.index) : nullptr)
      at = ghost->position();
  } else if (action.kind == Kind::Tube) {
    if (auto* tube = scene.tubes ? scene.tubes->objectAs<SteamTube>(action.index) : nullptr)
      at = tube->valvePoint();
  } else if (auto* lantern = Lantern::getAllLanterns()->objectAs<Lantern>(action.index)) {
    at = Vector{lantern->x, lantern->y};
  }
  if (!at) return {};
  return tapAt(*at, action.frame, finger);
}

// A drag along the level points `way`, one a frame from the action's frame:
// down at the first, up at the last together with the last move.
std::vector<Touch> dragAlong(const std::vector<Vector>& way, int frame, int finger) {
  std::vector<Touch> touches;
  for (size_t i = 0; i < way.size(); ++i) {
    const int at = frame + static_cast<int>(i);
    touches.push_back({i == 0 ? Phase::Down : Phase::Move, at, finger, way[i]});
  }
  if (way.size() > 1) touches.push_back({Phase::Up, touches.back().frame, finger, way.back()});
  return touches;
}

// The points from `from` to `to`, one a frame, both ends included.
std::vector<Vector> straightWay(Vector from, Vector to) {
  std::vector<Vector> way;
  for (int i = 0; i <= TouchGestures::kDragFrames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(TouchGestures::kDragFrames);
    way.push_back(Vector{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  return way;
}

// A stroke's way in the scene's points (as a helicopter's point is).
std::vector<Vector> strokeWay(const GameScene& scene, const LevelAction& action) {
  std::vector<Vector> way = TouchGestures::strokePoints(action);
  for (Vector& p : way) p = Vector{p.x * scale(), p.y * scale() + scene.verticalOffset()};
  return way;
}

// Down on the middle of the band, along it by the distance (towards its far end when positive).
std::vector<Vector> beltWay(const GameScene& scene, const LevelAction& action) {
  Transporter* belt =
      scene.transporters ? scene.transporters->objectAs<Transporter>(action.index) : nullptr;
  if (belt == nullptr || action.values.size() != 1) return {};
  const float middle = belt->height / 2;
  const float along = static_cast<float>(action.values[0]) * scale();
  return straightWay(belt->vecToWorldSpace(Vector{0, middle}),
                     belt->vecToWorldSpace(Vector{0, middle + along}));
}

// Down on the hook, then to the point.
std::vector<Vector> helicopterWay(const GameScene& scene, const LevelAction& action) {
  Grab* hook = scene.bungees ? scene.bungees->objectAs<Grab>(action.index) : nullptr;
  if (hook == nullptr || !hook->helicopter || action.values.size() != 2) return {};
  const Vector to{static_cast<float>(action.values[0]) * scale(),
                  static_cast<float>(action.values[1]) * scale() + scene.verticalOffset()};
  return straightWay(Vector{hook->x, hook->y}, to);
}

// Down on the right handle, round the centre by the angle.
std::vector<Vector> discWay(const GameScene& scene, const LevelAction& action) {
  RotatedCircle* disc =
      scene.rotatedCircles ? scene.rotatedCircles->objectAs<RotatedCircle>(action.index) : nullptr;
  if (disc == nullptr || action.values.size() != 1) return {};
  const Vector centre = disc->position();
  const double angle = static_cast<double>(action.values[0]) * kRadians;
  const int frames = TouchGestures::kDragFrames;
  std::vector<Vector> way;
  for (int i = 0; i <= frames; ++i) {
    way.push_back(vectRotateAround(disc->handle2, angle * i / frames, centre));
  }
  return way;
}

// Down on the hook, along its track to the place `value` base pixels from
// the track's start, up a frame after the last move.
std::vector<Touch> slide(const Grab& grab, const LevelAction& action, int finger) {
  if (grab.moveLength <= 0) return {};
  const float from = grab.moveVertical ? grab.y : grab.x;
  const float to = std::clamp(grab.minMoveValue + static_cast<float>(action.values.at(0)) * scale(),
                              grab.minMoveValue, std::max(grab.minMoveValue, grab.maxMoveValue));
  const auto along = [&](float at) {
    return grab.moveVertical ? Vector{grab.x, at} : Vector{at, grab.y};
  };
  const int moves = std::max(
      1, static_cast<int>(std::ceil(std::abs(to - from) / (TouchGestures::kDragStep * scale()))));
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
    // Within the wheel's touch square, the retina phone's on the tablets
    // (twice as large on the retina tablet, as its level is).
    const double radius = TouchGestures::kTurnRadius * levelValue(1, 2);
    return Vector{grab.x + static_cast<float>(radius * std::cos(angle)),
                  grab.y + static_cast<float>(radius * std::sin(angle))};
  };
  // The action counts rope in the level's units; each move winds the wheel's
  // step, a level unit on every device but the phone, whose step is two.
  const float units = static_cast<float>(std::abs(action.values.at(0))) * scale();
  const int moves = std::max(1, static_cast<int>(std::lround(units / Grab::wheelStep())));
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

std::vector<Vector> TouchGestures::strokePoints(const LevelAction& action) {
  const std::vector<int>& v = action.values;
  if (action.kind != LevelAction::Kind::Stroke || v.size() < 5 || v.size() % 2 == 0 || v[0] < 1) {
    return {};
  }
  std::vector<Vector> corners;
  std::vector<float> along = {0};
  for (size_t i = 1; i + 1 < v.size(); i += 2) {
    corners.push_back(Vector{static_cast<float>(v[i]), static_cast<float>(v[i + 1])});
    if (corners.size() > 1) {
      along.push_back(along.back() +
                      vectLength(vectSub(corners.back(), corners[corners.size() - 2])));
    }
  }
  std::vector<Vector> way;
  size_t leg = 0;
  for (int i = 0; i <= v[0]; ++i) {
    const float at = along.back() * static_cast<float>(i) / static_cast<float>(v[0]);
    while (leg + 2 < along.size() && along[leg + 1] < at) ++leg;
    const float length = along[leg + 1] - along[leg];
    const float t = length > 0 ? std::clamp((at - along[leg]) / length, 0.0f, 1.0f) : 0.0f;
    const Vector a = corners[leg];
    const Vector b = corners[leg + 1];
    way.push_back(Vector{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
  }
  return way;
}

bool TouchGestures::isGesture(LevelAction::Kind kind) {
  using Kind = LevelAction::Kind;
  switch (kind) {
    case Kind::Cut:
    case Kind::Pop:
    case Kind::Pump:
    case Kind::Belt:
    case Kind::Helicopter:
    case Kind::Disc:
    case Kind::Ghost:
    case Kind::Tube:
    case Kind::Lantern:
    case Kind::Slide:
    case Kind::Wheel:
    case Kind::Spikes:
    case Kind::Gravity:
    case Kind::Unload:
    case Kind::Mouse:
    case Kind::Swipe:
    case Kind::Stroke: return true;
  }
  return false;
}

std::vector<Touch> TouchGestures::touchesOf(const GameScene& scene, const LevelAction& action,
                                            int finger, Cuts cuts) {
  using Kind = LevelAction::Kind;
  switch (action.kind) {
    case Kind::Cut: return cutSwipe(scene, action, finger, cuts);
    case Kind::Swipe: return longSwipe(scene, action, finger);
    case Kind::Pop: return popTap(scene, action, finger);
    case Kind::Pump:
    case Kind::Ghost:
    case Kind::Tube:
    case Kind::Lantern: return objectTap(scene, action, finger);
    case Kind::Belt: return dragAlong(beltWay(scene, action), action.frame, finger);
    case Kind::Helicopter: return dragAlong(helicopterWay(scene, action), action.frame, finger);
    case Kind::Disc: return dragAlong(discWay(scene, action), action.frame, finger);
    case Kind::Stroke: return dragAlong(strokeWay(scene, action), action.frame, finger);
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
    case Kind::Mouse: {
      // On the mouse where it is out: over the gap it has come out of.
      const BoxGap* gap = scene.boxGaps ? scene.boxGaps->currentActiveGap : nullptr;
      if (gap == nullptr) return {};
      return tapAt(Vector{gap->x, gap->y}, action.frame, finger);
    }
    default: return {};
  }
}

void TouchGestures::start(const GameScene& scene, const LevelAction& action) {
  const auto free = std::find_if(busyUntil_.begin(), busyUntil_.end(),
                                 [&](int until) { return until <= action.frame; });
  const int finger = free == busyUntil_.end() ? static_cast<int>(busyUntil_.size()) - 1
                                              : static_cast<int>(free - busyUntil_.begin());
  const std::vector<Touch> touches = touchesOf(scene, action, finger, cuts_);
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
    const float x = touch.point.x + offset_.x * scale() - camera.x;
    const float y = touch.point.y + offset_.y * scale() - camera.y;
    int type = TOUCH_RECORD_BEGAN;
    switch (touch.phase) {
      case Phase::Down: scene.touchDown(x, y, touch.finger); break;
      case Phase::Move:
        type = TOUCH_RECORD_MOVED;
        scene.touchMove(x, y, touch.finger);
        break;
      case Phase::Up:
        type = TOUCH_RECORD_ENDED;
        scene.touchUp(x, y, touch.finger);
        break;
    }
    records_.push_back(
        TouchRecord::make(type, touch.finger, scene.levelTime, touch.finger, Vector{x, y}));
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}
