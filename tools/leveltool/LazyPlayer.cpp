#include "LazyPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "TouchGestures.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

using Kind = LevelAction::Kind;
using Gesture = LazyPlayer::Gesture;

// The level left alone, as the family's touches would find it at each
// frame: each hook's whole rope (level points; none once it is cut) and the
// candy's point.
struct IdleRun {
  std::vector<std::vector<std::vector<Vector>>> ropes;
  std::vector<Vector> candy;
  ActionSpace space;
};

// The frames the family's gestures reach into.
constexpr int kWatchedFrames = LazyPlayer::kMomentFrames + LazyPlayer::kDragFrames + 1;
// A turn of the candy's swing: its leftmost or rightmost point of this many
// frames either way, this far (base units) from where it turned before.
constexpr int kTurnSpan = 8;
constexpr float kTurnSwing = 4;

IdleRun watch(LevelPlayer& player, const std::string& levelText) {
  IdleRun run;
  // Before each step, as the family's touches of that frame find the scene.
  player.setFrameWatch([&](GameScene& scene, int /*frame*/) {
    std::vector<std::vector<Vector>> ropes;
    for (int i = 0; scene.bungees && i < scene.bungees->count(); ++i) {
      const Grab* grab = scene.bungees->objectAs<Grab>(i);
      const Bungee* rope = grab != nullptr ? grab->zovi.get() : nullptr;
      std::vector<Vector> points;
      if (rope != nullptr && rope->cut == -1 && rope->parts.size() >= 2) {
        for (const auto& part : rope->parts) points.push_back(player.levelPoint(part->pos));
      }
      ropes.push_back(std::move(points));
    }
    run.ropes.push_back(std::move(ropes));
    const BindableGameObject* body = scene.twoParts == 2 ? scene.candy.get() : scene.candyL.get();
    run.candy.push_back(body != nullptr && body->matPoint ? player.levelPoint(body->matPoint->pos)
                                                          : Vector{});
  });
  run.space = player.idle(levelText, kWatchedFrames).space;
  player.setFrameWatch(nullptr);
  return run;
}

// Every kMomentStep frames of the first seconds, and the turns of the swing.
std::vector<int> moments(const IdleRun& run) {
  std::vector<int> at;
  for (int frame = 0; frame <= LazyPlayer::kMomentFrames; frame += LazyPlayer::kMomentStep) {
    at.push_back(frame);
  }
  const int last =
      std::min(LazyPlayer::kMomentFrames, static_cast<int>(run.candy.size()) - kTurnSpan);
  float lastTurn = -1e9f;
  for (int frame = kTurnSpan; frame < last; ++frame) {
    const float x = run.candy[static_cast<size_t>(frame)].x;
    bool most = true, least = true;
    for (int k = frame - kTurnSpan; k <= frame + kTurnSpan; ++k) {
      most = most && run.candy[static_cast<size_t>(k)].x <= x;
      least = least && run.candy[static_cast<size_t>(k)].x >= x;
    }
    if ((!most && !least) || std::abs(x - lastTurn) < kTurnSwing) continue;
    lastTurn = x;
    if (std::ranges::none_of(at, [frame](int m) { return std::abs(m - frame) < 3; })) {
      at.push_back(frame);
    }
  }
  std::sort(at.begin(), at.end());
  return at;
}

// The strokes' shapes: each a name and its corners (base units).
struct Shape {
  std::string name;
  std::vector<int> corners;
};

std::vector<Shape> shapes(const LevelLayout& layout) {
  const int width = layout.mapWidth;
  const int left = LazyPlayer::kSide;
  const int right = width - LazyPlayer::kSide;
  const int top = LazyPlayer::kTop;
  const int bottom = layout.mapHeight - LazyPlayer::kBottom;
  const auto y = [&](int at) { return std::clamp(at, top, bottom); };
  std::vector<Shape> all;
  for (int at = top; at <= bottom; at += LazyPlayer::kStrokeStep) {
    all.push_back({"left to right", {left, at, right, at}});
    all.push_back({"right to left", {right, at, left, at}});
    all.push_back({"down to the right",
                   {left, y(at - LazyPlayer::kSlant), right, y(at + LazyPlayer::kSlant)}});
    all.push_back(
        {"up to the right", {left, y(at + LazyPlayer::kSlant), right, y(at - LazyPlayer::kSlant)}});
    Shape zig{"zig-zag", {}};
    for (int leg = 0; leg <= LazyPlayer::kZigLegs; ++leg) {
      zig.corners.push_back(left + (right - left) * leg / LazyPlayer::kZigLegs);
      zig.corners.push_back(y(at + (leg % 2 == 0 ? -LazyPlayer::kZig : LazyPlayer::kZig)));
    }
    all.push_back(std::move(zig));
  }
  for (int at = left + LazyPlayer::kStrokeStep / 2; at < right; at += LazyPlayer::kStrokeStep) {
    all.push_back({"top to bottom", {at, top, at, bottom}});
  }
  return all;
}

LevelAction stroke(const Shape& shape, int frames, int frame) {
  LevelAction action{Kind::Stroke, 0, frame, {frames}};
  action.values.insert(action.values.end(), shape.corners.begin(), shape.corners.end());
  return action;
}

float distance(Vector a, Vector b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Pieces a touch does nothing to (a bubble takes a tap only on the candy it holds).
const std::string kInert[] = {"star", "target",  "bubble", "bouncer1", "bouncer2",
                              "sock", "electro", "candy",  "candyL",   "candyR"};

// Whether a touch down at p may work an object of the level (a tap on it,
// a drag of it, a hidden drawing that opens), the candy at `candy` then.
bool onAnObject(const LevelLayout& layout, Vector p, Vector candy) {
  constexpr float kReach = LazyPlayer::kTouchReach;
  if (distance(candy, p) < kReach) return true;
  return std::ranges::any_of(layout.pieces, [p](const LevelLayout::Piece& piece) {
    const Vector at{static_cast<float>(piece.x), static_cast<float>(piece.y)};
    const auto size = [&piece](const char* key) {
      return static_cast<float>(std::atof(piece.attribute(key).c_str()));
    };
    if (piece.name == "transporter") return distance(at, p) < size("length") + kReach;
    if (piece.name == "rotatedCircle") return distance(at, p) < size("size") + kReach;
    const bool worked =
        piece.name == "grab"
            ? piece.attribute("helicopter") == "true" || piece.attribute("wheel") == "true" ||
                  !piece.attribute("moveLength").empty()
        : piece.name.rfind("spike", 0) == 0
            ? !piece.attribute("toggled").empty()
            : std::ranges::count(kInert, piece.name) == 0 && piece.name.rfind("tutorial", 0) != 0;
    return worked && distance(at, p) < kReach;
  });
}

Vector candyAt(const IdleRun& run, int frame) {
  return run.candy[std::min(static_cast<size_t>(frame), run.candy.size() - 1)];
}

// The segment of the rope that the line from a to b crosses, or -1.
int crossedSegment(const std::vector<Vector>& rope, Vector a, Vector b) {
  for (size_t i = 0; i + 1 < rope.size(); ++i) {
    if (lineSegmentsIntersect(a.x, a.y, b.x, b.y, rope[i].x, rope[i].y, rope[i + 1].x,
                              rope[i + 1].y)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// What the stroke meets as the level left alone has it (until its first cut
// the play is the idle one): the object it starts on, and each rope its
// trail crosses, at which segment and frame ("3/7@52"); empty when it meets
// nothing. Strokes that meet the same play alike. Frames past the watched
// ones are not known: a stroke that reaches them is one of its own.
std::string effect(const LevelAction& action, const IdleRun& run, const LevelLayout& layout) {
  const std::vector<Vector> way = TouchGestures::strokePoints(action);
  if (way.empty()) return {};
  if (onAnObject(layout, way.front(), candyAt(run, action.frame))) return action.text();
  std::string met;
  std::set<size_t> cut;
  for (size_t k = 1; k < way.size(); ++k) {
    const size_t frame = static_cast<size_t>(action.frame) + k;
    if (frame >= run.ropes.size()) return action.text();
    // The trail of the last few moves cuts too.
    const size_t from = k > LazyPlayer::kTrailFrames ? k - LazyPlayer::kTrailFrames : 1;
    for (size_t j = from; j <= k; ++j) {
      for (size_t hook = 0; hook < run.ropes[frame].size(); ++hook) {
        if (cut.count(hook) > 0) continue;
        const int segment = crossedSegment(run.ropes[frame][hook], way[j - 1], way[j]);
        if (segment < 0) continue;
        cut.insert(hook);
        met += " " + std::to_string(hook) + "/" + std::to_string(segment) + "@" +
               std::to_string(frame);
      }
    }
  }
  return met;
}

// The whole ropes at the frame, left to right by their middle point.
std::vector<int> ropesInOrder(const IdleRun& run, int frame) {
  std::vector<std::pair<float, int>> standing;
  const auto& ropes = run.ropes[std::min(static_cast<size_t>(frame), run.ropes.size() - 1)];
  for (size_t i = 0; i < ropes.size(); ++i) {
    if (!ropes[i].empty())
      standing.emplace_back(ropes[i][ropes[i].size() / 2].x, static_cast<int>(i));
  }
  std::sort(standing.begin(), standing.end());
  std::vector<int> hooks;
  for (const auto& [x, hook] : standing) hooks.push_back(hook);
  return hooks;
}

std::vector<LevelAction> cutsInOrder(const std::vector<int>& hooks, int frame, int pause) {
  std::vector<LevelAction> cuts;
  for (const int hook : hooks) {
    cuts.push_back({Kind::Cut, hook, frame});
    frame += pause;
  }
  return cuts;
}

// Every object that takes a tap, each a named tap (at frame 0).
std::vector<std::pair<std::string, LevelAction>> tapsOf(const ActionSpace& space) {
  std::vector<std::pair<std::string, LevelAction>> all = {{"candy", {Kind::Unload, 0, 0}}};
  const auto add = [&all](const std::string& name, Kind kind, int count) {
    for (int i = 0; i < count; ++i) all.push_back({name + std::to_string(i), {kind, i, 0}});
  };
  add("pump", Kind::Pump, space.pumps);
  add("ghost", Kind::Ghost, space.ghosts);
  add("valve", Kind::Tube, space.tubes);
  add("lantern", Kind::Lantern, space.lanterns);
  for (const int bar : space.spikeButtons) {
    all.push_back({"spike button" + std::to_string(bar), {Kind::Spikes, bar, 0}});
  }
  if (space.gravitySwitch) all.push_back({"switch", {Kind::Gravity, 0, 0}});
  if (space.mouse) all.push_back({"mouse", {Kind::Mouse, 0, 0}});
  return all;
}

// The taps, from the frame on: each once, `apart` frames after the one
// before, and the whole round `rounds` times, `pause` frames apart.
std::vector<LevelAction> tapRounds(const std::vector<LevelAction>& each, int frame, int apart,
                                   int rounds, int pause) {
  std::vector<LevelAction> tapped;
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < each.size(); ++i) {
      LevelAction tap = each[i];
      tap.frame = frame + round * pause + static_cast<int>(i) * apart;
      tapped.push_back(tap);
    }
  }
  return tapped;
}

void byFrame(std::vector<LevelAction>& actions) {
  std::stable_sort(actions.begin(), actions.end(),
                   [](const LevelAction& a, const LevelAction& b) { return a.frame < b.frame; });
}

}  // namespace

std::vector<Gesture> LazyPlayer::family(const std::string& levelText, bool taps, bool strokes) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) return {};
  const IdleRun run = watch(player_, levelText);
  if (run.ropes.empty()) return {};
  std::vector<Gesture> family;
  std::set<std::string> seen;
  const auto add = [&](std::string kind, std::vector<LevelAction> actions) {
    byFrame(actions);
    if (actions.empty() || !seen.insert(LevelAction::listText(actions)).second) return;
    family.push_back({std::move(kind), std::move(actions)});
  };
  const std::vector<int> at = moments(run);
  // The ropes cut one after another: the most obvious play after the drop.
  for (const int frame : at) {
    std::vector<int> hooks = ropesInOrder(run, frame);
    for (const bool leftFirst : {true, false}) {
      for (const int pause : {kShortPause, kLongPause}) {
        add(std::string("cuts ") + (leftFirst ? "left to right " : "right to left ") +
                std::to_string(pause) + " apart",
            cutsInOrder(hooks, frame, pause));
      }
      std::reverse(hooks.begin(), hooks.end());
    }
  }
  // Each stroke that meets something, once for what it meets.
  const std::vector<Shape> across = strokes ? shapes(*layout) : std::vector<Shape>{};
  std::set<std::string> met;
  for (const auto& [speed, frames] : {std::pair{"flick ", kFlickFrames}, {"drag ", kDragFrames}}) {
    for (const int frame : at) {
      for (const Shape& shape : across) {
        const LevelAction action = stroke(shape, frames, frame);
        const std::string meets = effect(action, run, *layout);
        if (!meets.empty() && met.insert(meets).second) add(speed + shape.name, {action});
      }
    }
  }
  if (!taps) return family;
  const auto tapped = tapsOf(run.space);
  std::vector<LevelAction> every;
  for (const auto& [name, tap] : tapped) every.push_back(tap);
  for (const int frame : at) {
    for (const auto& [name, tap] : tapped) add("tap " + name, tapRounds({tap}, frame, 0, 1, 0));
    add("tap all", tapRounds(every, frame, kTapApart, 1, 0));
    // Cut every rope, then tap again and again while the candy falls.
    const std::vector<LevelAction> cuts = cutsInOrder(ropesInOrder(run, frame), frame, kShortPause);
    const int after = (cuts.empty() ? frame : cuts.back().frame) + kTapPause;
    const auto afterCuts = [&](const std::vector<LevelAction>& each) {
      std::vector<LevelAction> actions = cuts;
      const std::vector<LevelAction> more =
          tapRounds(each, after, kTapApart, kTapRounds, kTapPause);
      actions.insert(actions.end(), more.begin(), more.end());
      return actions;
    };
    for (const auto& [name, tap] : tapped) add("cuts then tap " + name, afterCuts({tap}));
    add("cuts then tap all", afterCuts(every));
  }
  return family;
}

LazyPlayer::Tally LazyPlayer::play(const std::string& levelText,
                                   const std::function<bool(const PlayResult&)>& enough,
                                   bool taps) {
  Tally tally;
  const std::optional<LevelLayout> layout = LevelLayout::parse(levelText);
  if (!layout) return tally;
  const int stars = layout->count("star");
  const std::vector<Gesture> gestures = family(levelText, taps);
  tally.gestures = static_cast<int>(gestures.size());
  std::set<std::string> done;  // kinds won with every star
  for (const Gesture& gesture : gestures) {
    if (done.count(gesture.kind) > 0) continue;
    const PlayResult played = player_.play(levelText, gesture.actions);
    ++tally.played;
    tally.mostStars = std::max(tally.mostStars, played.stars);
    if (played.won) {
      tally.kindsWon.insert(gesture.kind);
      if (!tally.win) tally.win = gesture;
      if (played.stars >= stars) {
        done.insert(gesture.kind);
        if (!tally.everyStar) tally.everyStar = gesture;
      }
    }
    if (enough && enough(played)) {
      tally.enough = gesture;
      break;
    }
  }
  return tally;
}
