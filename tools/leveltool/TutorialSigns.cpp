#include "TutorialSigns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The rings of a tap stand this far beside what the finger taps (the gaps'
// mouse, a weight), clear of it.
constexpr float kBesideTap = 55;
// A sign stands this far off the object it points at.
constexpr float kBeside = 36;
constexpr float kInside = 30;
// The turns (degrees) from a disc's handle where its looping arrow may stand.
constexpr float kRoundTheRim[] = {0, 30, -30, 60, -60};
// A tap's rings keep this far clear of what they stand beside.
constexpr const char* kTapSign = "tutorial04";
constexpr int kTapClearance = 3;
// An arrow pointing at an object stands this far from its middle.
constexpr float kPointFrom = 55;
// The object a finger taps for the mechanism, as the solution taps it (the
// n-th of the action's index when `indexed`).
struct TappedObject {
  KeepRules::Mechanism mechanism;
  LevelAction::Kind kind;
  const char* name;
  bool indexed;
};
constexpr TappedObject kTappedObjects[] = {
    {KeepRules::Mechanism::Bubble, LevelAction::Kind::Pop, "bubble", false},
    {KeepRules::Mechanism::Pump, LevelAction::Kind::Pump, "pump", true},
    {KeepRules::Mechanism::Ghost, LevelAction::Kind::Ghost, "ghost", true},
    {KeepRules::Mechanism::Steam, LevelAction::Kind::Tube, "steamTube", true},
    {KeepRules::Mechanism::Lantern, LevelAction::Kind::Lantern, "lantern", true}};

const TappedObject* tappedObjectOf(KeepRules::Mechanism mechanism) {
  for (const TappedObject& object : kTappedObjects) {
    if (object.mechanism == mechanism) return &object;
  }
  return nullptr;
}

// The object an arrow points at for the mechanism: the sock that takes the
// candy, the left half, a bouncer; none for the others.
const char* pointedObjectOf(KeepRules::Mechanism mechanism) {
  switch (mechanism) {
    case KeepRules::Mechanism::Sock: return "sock";
    case KeepRules::Mechanism::Halves: return "candyL";
    case KeepRules::Mechanism::Bouncer: return "bouncer1";
    case KeepRules::Mechanism::Spider: return "grab";
    default: return nullptr;
  }
}

// A rocket is as wide as a pump: its arrow stands clear of it.
constexpr float kAheadOfRocket = 60;
// Where along a manual belt its sign may stand, as shares of its length: the
// middle first, then a quarter from either end.
constexpr float kAlongBelt[] = {0.5f, 0.25f, 0.75f};

// Where along a rope the cut's line may cross it, as shares of the way from
// the candy to its hook: the middle first.
constexpr float kAlongRope[] = {0.5f, 0.6f, 0.4f, 0.7f, 0.3f};
// The turns (degrees) from the line through those points that the cut's
// line may take, clear of the other ropes.
constexpr float kCutTilts[] = {0, 15, -15, 30, -30, 45, -45};

struct Segment {
  float x0, y0, x1, y1;
};

// Whether the two segments cross (touching ends do not).
bool crosses(const Segment& a, const Segment& b) {
  const auto side = [](const Segment& s, float x, float y) {
    return (s.x1 - s.x0) * (y - s.y0) - (s.y1 - s.y0) * (x - s.x0);
  };
  return side(a, b.x0, b.y0) * side(a, b.x1, b.y1) < 0 &&
         side(b, a.x0, a.y0) * side(b, a.x1, a.y1) < 0;
}

// The rope's point (its points from the hook to the candy) this share of
// its length from the candy.
Vector along(const std::vector<Vector>& rope, float share) {
  float length = 0;
  for (size_t i = 0; i + 1 < rope.size(); ++i) {
    length += std::hypot(rope[i + 1].x - rope[i].x, rope[i + 1].y - rope[i].y);
  }
  float left = share * length;
  for (size_t i = rope.size() - 1; i > 0; --i) {
    const Vector from = rope[i];
    const Vector to = rope[i - 1];
    const float step = std::hypot(to.x - from.x, to.y - from.y);
    if (step >= left && step > 0) {
      return Vector{from.x + (to.x - from.x) * left / step, from.y + (to.y - from.y) * left / step};
    }
    left -= step;
  }
  return rope.front();
}

// Whether the segment crosses the rope (its points in order).
bool crosses(const Segment& line, const std::vector<Vector>& rope) {
  for (size_t i = 0; i + 1 < rope.size(); ++i) {
    if (crosses(line, Segment{rope[i].x, rope[i].y, rope[i + 1].x, rope[i + 1].y})) return true;
  }
  return false;
}

constexpr const char* kLanguages[] = {"en", "ru", "de", "fr", "br", "ja",
                                      "ko", "zh", "es", "it", "nl", "tr"};

float degrees(double radians) { return static_cast<float>(radians * 180 / std::numbers::pi); }
double radians(float degrees) { return degrees * std::numbers::pi / 180; }

// The n-th piece of that name, or null.
const LevelLayout::Piece* nth(const LevelLayout& layout, const std::string& name, int n) {
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name == name && n-- == 0) return &piece;
  }
  return nullptr;
}

const LevelAction* firstOf(const std::vector<LevelAction>& solution, LevelAction::Kind kind) {
  const auto found = std::find_if(solution.begin(), solution.end(),
                                  [kind](const LevelAction& a) { return a.kind == kind; });
  return found == solution.end() ? nullptr : &*found;
}

float number(const LevelLayout::Piece& piece, const char* key) {
  return static_cast<float>(std::atof(piece.attribute(key).c_str()));
}

int inside(float at, int size) {
  return std::clamp(static_cast<int>(std::lround(at)), static_cast<int>(kInside),
                    size - static_cast<int>(kInside));
}

}  // namespace

void TutorialSigns::add(LevelLayout& layout, KeepRules::Mechanism mechanism,
                        const std::vector<LevelAction>& solution) {
  if (mechanism == KeepRules::Mechanism::Belt) {
    const auto belt = std::find_if(layout.pieces.begin(), layout.pieces.end(), [](const auto& p) {
      return p.name == "transporter" && p.attribute("type") == "manual";
    });
    if (belt == layout.pieces.end()) return;
    // Under the band, along it (the band's angle runs counter-clockwise),
    // else over its middle.
    const double along = radians(number(*belt, "angle"));
    const float length = number(*belt, "length");
    const float underX = static_cast<float>(kBeside * std::sin(along));
    const float underY = static_cast<float>(kBeside * std::cos(along));
    std::vector<Spot> spots;
    for (const float share : kAlongBelt) {
      spots.push_back({static_cast<float>(belt->x + share * length * std::cos(along)) + underX,
                       static_cast<float>(belt->y - share * length * std::sin(along)) + underY});
    }
    spots.push_back({spots.front().x - 2 * underX, spots.front().y - 2 * underY});
    addWhereItFits(layout, kDoubleArrow, spots, -degrees(along));
  } else if (mechanism == KeepRules::Mechanism::Hive) {
    const LevelAction* drag = firstOf(solution, LevelAction::Kind::Helicopter);
    const LevelLayout::Piece* hook = drag ? nth(layout, "grab", drag->index) : nullptr;
    if (hook == nullptr) return;
    const float dx = static_cast<float>(drag->values[0] - hook->x);
    const float dy = static_cast<float>(drag->values[1] - hook->y);
    const float length = std::max(std::hypot(dx, dy), 1.0f);
    addWhereItFits(layout, kArrow,
                   {{hook->x + kBeside * dx / length, hook->y + kBeside * dy / length}},
                   degrees(std::atan2(dy, dx)));
  } else if (mechanism == KeepRules::Mechanism::Disc) {
    const LevelAction* turn = firstOf(solution, LevelAction::Kind::Disc);
    const LevelLayout::Piece* disc = turn ? nth(layout, "rotatedCircle", turn->index) : nullptr;
    if (disc == nullptr) return;
    // Outside the rim by the right handle, the one a finger turns it by,
    // else a little farther round the rim either way (the resting candy or
    // a hook may lie by the handle).
    const float reach = number(*disc, "size") + kBeside;
    std::vector<Spot> spots;
    for (const float aside : kRoundTheRim) {
      const double at = radians(number(*disc, "handleAngle") + aside);
      spots.push_back({static_cast<float>(disc->x + reach * std::cos(at)),
                       static_cast<float>(disc->y + reach * std::sin(at))});
    }
    addWhereItFits(layout, kLoopingArrow, spots, 0);
  } else if (mechanism == KeepRules::Mechanism::Pantry ||
             mechanism == KeepRules::Mechanism::Weight) {
    addPantrySign(layout, solution);
  } else if (const TappedObject* tapped = tappedObjectOf(mechanism)) {
    const LevelAction* tap = firstOf(solution, tapped->kind);
    const LevelLayout::Piece* piece =
        nth(layout, tapped->name, tap != nullptr && tapped->indexed ? tap->index : 0);
    if (piece != nullptr) {
      const LevelLayout::Piece at = *piece;
      addTapBeside(layout, at);
    }
  } else if (const char* pointed = pointedObjectOf(mechanism)) {
    // A spider, where the level has one, before the bouncer.
    const auto spider = std::find_if(layout.pieces.begin(), layout.pieces.end(), [](const auto& p) {
      return p.name == "grab" && p.attribute("spider") == "true";
    });
    const LevelLayout::Piece* piece =
        spider != layout.pieces.end() ? &*spider : nth(layout, pointed, 0);
    if (piece == nullptr && mechanism == KeepRules::Mechanism::Bouncer) {
      piece = nth(layout, "bouncer2", 0);
    }
    if (piece != nullptr) {
      const LevelLayout::Piece at = *piece;
      addArrowAt(layout, at);
    }
  }
}

void TutorialSigns::addTapBeside(LevelLayout& layout, const LevelLayout::Piece& piece) {
  const float x = static_cast<float>(piece.x);
  const float y = static_cast<float>(piece.y);
  const float middle = piece.x < layout.mapWidth / 2 ? 1 : -1;
  // Clear of a large object (a ghost, a lantern) too.
  const float beside =
      std::max(kBesideTap, static_cast<float>(LevelLayout::room(piece.name) +
                                              LevelLayout::room(kTapSign) + kTapClearance));
  addWhereItFits(
      layout, kTap,
      {{x + middle * beside, y}, {x - middle * beside, y}, {x, y - beside}, {x, y + beside}}, 0);
}

void TutorialSigns::addArrowAt(LevelLayout& layout, const LevelLayout::Piece& piece) {
  std::vector<Spot> spots;
  std::vector<float> angles;
  const float middle = piece.x < layout.mapWidth / 2 ? 1 : -1;
  // From above on the middle's side, then the other, then beside it.
  for (const float degreesOff : {-45.0f, -135.0f, 0.0f, 180.0f, 45.0f, 135.0f}) {
    const double away = radians(middle > 0 ? degreesOff : 180 - degreesOff);
    spots.push_back({static_cast<float>(piece.x + kPointFrom * std::cos(away)),
                     static_cast<float>(piece.y + kPointFrom * std::sin(away))});
    angles.push_back(degrees(away) + 180);
  }
  for (size_t i = 0; i < spots.size(); ++i) {
    if (addWhereItFits(layout, kArrow, {spots[i]}, angles[i])) return;
  }
}

// A tap beside the weight, where the candy picks it up, when the solution
// drops it again (on the middle's side, else the other, else under or over
// it); else an arrow beside a rocket the way it pushes.
void TutorialSigns::addPantrySign(LevelLayout& layout, const std::vector<LevelAction>& solution) {
  const LevelLayout::Piece* weight = nth(layout, "load", 0);
  if (weight != nullptr && firstOf(solution, LevelAction::Kind::Unload) != nullptr) {
    const auto x = static_cast<float>(weight->x), y = static_cast<float>(weight->y);
    const float middle = weight->x < 160 ? kBesideTap : -kBesideTap;
    addWhereItFits(layout, kTap,
                   {{x + middle, y}, {x - middle, y}, {x, y + kBesideTap}, {x, y - kBesideTap}}, 0);
    return;
  }
  const LevelLayout::Piece* rocket = nth(layout, "rocket", 0);
  if (rocket == nullptr) return;
  const float angle = number(*rocket, "angle");
  const double along = radians(angle);
  addWhereItFits(layout, kArrow,
                 {{static_cast<float>(rocket->x + kAheadOfRocket * std::cos(along)),
                   static_cast<float>(rocket->y + kAheadOfRocket * std::sin(along))}},
                 angle);
}

bool TutorialSigns::addCutAcross(LevelLayout& layout, const std::vector<int>& hooks,
                                 const std::vector<std::vector<Vector>>& ropes) {
  const auto cut = [&hooks](size_t rope) {
    return std::ranges::count(hooks, static_cast<int>(rope)) > 0;
  };
  std::vector<size_t> taught;
  for (size_t rope = 0; rope < ropes.size(); ++rope) {
    if (cut(rope) && ropes[rope].size() >= 2) taught.push_back(rope);
  }
  if (taught.empty()) return false;
  for (const float share : kAlongRope) {
    // Through the taught ropes' points at that share, or across the one.
    std::vector<Vector> points;
    for (const size_t rope : taught) points.push_back(along(ropes[rope], share));
    Vector centre{0, 0};
    for (const Vector& point : points) {
      centre.x += point.x / static_cast<float>(points.size());
      centre.y += point.y / static_cast<float>(points.size());
    }
    float dx = points.back().x - points.front().x;
    float dy = points.back().y - points.front().y;
    if (std::hypot(dx, dy) < 1) {
      const std::vector<Vector>& rope = ropes[taught.front()];
      dx = rope.front().y - rope.back().y;
      dy = rope.back().x - rope.front().x;
    }
    for (const float tilt : kCutTilts) {
      // Drawn left to right, its sparkle at its left end.
      const double turn = std::atan2(dy, dx) + radians(tilt);
      const float ux = static_cast<float>(std::abs(std::cos(turn)));
      const float uy = static_cast<float>(std::sin(turn) * (std::cos(turn) < 0 ? -1 : 1));
      const float half = kCutLength / 2;
      const Segment line{centre.x - half * ux, centre.y - half * uy, centre.x + half * ux,
                         centre.y + half * uy};
      // Clear of the candy at the taught ropes' end.
      bool right = apartFromLine({line.x0, line.y0}, {line.x1, line.y1},
                                 ropes[taught.front()].back()) >= kCutClearOfCandy;
      for (size_t rope = 0; rope < ropes.size() && right; ++rope) {
        right = crosses(line, ropes[rope]) == cut(rope);
      }
      if (right && addWhereItFits(layout, kCut, {{centre.x, centre.y}},
                                  degrees(std::atan2(uy, ux)) + kCutRise)) {
        return true;
      }
    }
  }
  return false;
}

float TutorialSigns::apartFromLine(Vector from, Vector to, Vector point) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float along = std::clamp(
      ((point.x - from.x) * dx + (point.y - from.y) * dy) / std::max(dx * dx + dy * dy, 1e-6f),
      0.0f, 1.0f);
  return std::hypot(from.x + along * dx - point.x, from.y + along * dy - point.y);
}

void TutorialSigns::addMouseTap(LevelLayout& layout, float x, float y) {
  const float middle = x < static_cast<float>(layout.mapWidth) / 2 ? 1 : -1;
  if (addWhereItFits(layout, kTap, {{x + middle * kBesideTap, y}, {x - middle * kBesideTap, y}}, 0,
                     kMouseCatchStep)) {
    layout.special = kMouseCatchStep;
  }
}

void TutorialSigns::standRingsAt(LevelLayout& layout, int x, int y, int special) {
  bool moved = false;
  for (LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name != kTapSign) continue;
    piece.x = x;
    piece.y = y;
    for (auto& [key, value] : piece.attributes) {
      if (key == "special" && special != 0) value = std::to_string(special);
    }
    moved = true;
  }
  if (special != 0) layout.special = special;
  if (moved) return;
  addSign(layout, kTap, x, y, 0, special);
}

bool TutorialSigns::addWhereItFits(LevelLayout& layout, int sign, const std::vector<Spot>& spots,
                                   float angle, int special) {
  for (const Spot& spot : spots) {
    LevelLayout signed_ = layout;
    addSign(signed_, sign, inside(spot.x, layout.mapWidth),
            std::max(inside(spot.y, layout.mapHeight), LevelLayout::kTopBar), angle, special);
    if (signed_.geometryFault().empty()) {
      layout = std::move(signed_);
      return true;
    }
  }
  return false;
}

void TutorialSigns::addSign(LevelLayout& layout, int sign, int x, int y, float angle, int special) {
  const std::string name = sign < 10 ? "tutorial0" + std::to_string(sign) : "tutorial10";
  std::vector<LevelLayout::Piece> signs;
  for (const char* language : kLanguages) {
    signs.push_back({name,
                     x,
                     y,
                     {{"angle", std::to_string(std::lround(angle))},
                      {"special", std::to_string(special)},
                      {"locale", language}}});
  }
  layout.addBeforeCreature(signs);
}
