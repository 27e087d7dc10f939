#include "LevelGenerator.h"

#include "TutorialSigns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Where the creature may stand, and how far from the candy's start and from
// the way the candy goes when nobody acts.
constexpr float kTargetLeft = 45, kTargetRight = 275, kTargetTop = 230, kTargetBottom = 440;
constexpr float kTargetFromStart = 110;
// High on the map the creature stays clear of the screen's buttons.
constexpr float kTargetTopUpwards = 130;
constexpr float kTargetFromIdle = 80;
// The creature stands this far under the candy's point it will eat at.
constexpr int kMouthBelow = 20;
// Stars: inside the map by this much, apart from each other, the candy's
// start, the creature and the other objects.
constexpr float kStarMargin = 25;
// Stars lie under the top bar (the screen's buttons and the level's stars
// counter), a little lower than hooks: a star's picture is larger.
constexpr float kStarTop = LevelLayout::kTopBar + 5;
constexpr float kStarApart = 55;
constexpr float kStarFromStart = 45;
constexpr float kStarFromTarget = 70;
constexpr float kStarFromObject = 40;
// A lantern is tall: a star nearer than this is drawn over it.
constexpr float kStarFromLantern = 60;
// A star clear of a gap's hole.
constexpr float kStarFromGap = 50;
constexpr int kStars = 3;
// The way to the creature is cut short by this many frames before stars are placed on it.
constexpr int kStarsEndBefore = 10;
// The candy goes no farther than this in a frame unless something takes it
// elsewhere at once.
constexpr float kJump = 30;
// Points of the path left of this lie nowhere: the whole candy is not in play.
constexpr float kOffMap = -1000;

// The frame of the first action of that kind, or -1.
int firstFrameOf(const std::vector<LevelAction>& actions, LevelAction::Kind kind) {
  const auto first = std::find_if(actions.begin(), actions.end(),
                                  [kind](const LevelAction& a) { return a.kind == kind; });
  return first == actions.end() ? -1 : first->frame;
}

float distance(Vector a, Vector b) { return std::hypot(a.x - b.x, a.y - b.y); }
Vector pointOf(const LevelLayout::Piece& piece) {
  return Vector{static_cast<float>(piece.x), static_cast<float>(piece.y)};
}

float nearestOn(const std::vector<Vector>& path, Vector p) {
  float nearest = 1e9f;
  for (const Vector& q : path) nearest = std::min(nearest, distance(p, q));
  return nearest;
}

// The candy's point at the frame, on the map, away from the creature's places
// not worth taking. Where gravity can be switched the candy may also be
// eaten on its way up, high on the map.
bool targetFits(const std::vector<Vector>& path, int frame, Vector start,
                const std::vector<Vector>& idlePath, bool upwards) {
  const Vector p = path[static_cast<size_t>(frame)];
  const Vector before = path[static_cast<size_t>(frame - 1)];
  const bool onTheWay = p.y > before.y || (upwards && p.y < before.y);
  const float top = upwards ? kTargetTopUpwards : kTargetTop;
  return onTheWay && p.x >= kTargetLeft && p.x <= kTargetRight && p.y >= top &&
         p.y + kMouthBelow <= kTargetBottom && distance(p, start) >= kTargetFromStart &&
         nearestOn(idlePath, p) >= kTargetFromIdle;
}

// The creature stands clear of the box gaps: the mouse moves the candy it
// holds about there, and it would stand on the hole.
constexpr float kTargetFromGap = 80;

bool clearOfGaps(const LevelLayout& layout, Vector p) {
  return std::none_of(layout.pieces.begin(), layout.pieces.end(), [p](const auto& piece) {
    return piece.name == "gap" && distance(p, pointOf(piece)) < kTargetFromGap;
  });
}

// A star over a disc's handle would hide where a finger turns it.
bool nearHandle(Vector p, const LevelLayout::Piece& disc) {
  const float size = static_cast<float>(std::atof(disc.attribute("size").c_str()));
  const float angle = static_cast<float>(std::atof(disc.attribute("handleAngle").c_str())) *
                      std::numbers::pi_v<float> / 180;
  const Vector centre = pointOf(disc);
  for (const float side : {-1.0f, 1.0f}) {
    const Vector handle{centre.x + side * size * std::cos(angle),
                        centre.y + side * size * std::sin(angle)};
    if (distance(p, handle) < kStarFromObject) return true;
  }
  return false;
}

bool starFits(Vector p, const LevelLayout& layout, const std::vector<Vector>& placed) {
  if (p.x < kStarMargin || p.x > static_cast<float>(layout.mapWidth) - kStarMargin ||
      p.y < kStarTop || p.y > static_cast<float>(layout.mapHeight) - kStarMargin) {
    return false;
  }
  for (const LevelLayout::Piece& piece : layout.pieces) {
    const float least = piece.name == "candy"     ? kStarFromStart
                        : piece.name == "target"  ? kStarFromTarget
                        : piece.name == "lantern" ? kStarFromLantern
                        : piece.name == "gap"     ? kStarFromGap
                                                  : kStarFromObject;
    if (distance(p, pointOf(piece)) < least) return false;
    if (piece.name == "rotatedCircle" && nearHandle(p, piece)) return false;
  }
  return std::all_of(placed.begin(), placed.end(),
                     [p](Vector q) { return distance(p, q) >= kStarApart; });
}

// A night level's light bulb hangs still this far under its hook, this far
// from the candy's way (so the candy does not knock it), lighting what lies
// within this share of its lit radius, which is at most this large.
constexpr int kBulbUnderHook = 40;
constexpr float kBulbFromWay = 50;
constexpr float kLitShare = 0.85f;
constexpr float kMostLitRadius = 170;
constexpr int kBulbTries = 40;

// Hangs a light bulb where it lights the creature and the stars without
// standing in the candy's way: of some random points off the way, the one
// that needs the least light. False when no such point lights them all
// within the largest radius.
bool addLight(LevelLayout& level, const std::vector<Vector>& way, Random& random) {
  std::vector<Vector> lit;
  for (const LevelLayout::Piece& piece : level.pieces) {
    if (piece.name == "star" || piece.name == "target") lit.push_back(pointOf(piece));
  }
  float least = kMostLitRadius;
  std::optional<Vector> best;
  for (int i = 0; i < kBulbTries; ++i) {
    const Vector p{random.rangeFloat(40, 280), random.rangeFloat(120, 400)};
    if (nearestOn(way, p) < kBulbFromWay || !starFits(p, level, {})) continue;
    float needed = 0;
    for (const Vector& q : lit) needed = std::max(needed, distance(p, q) / kLitShare);
    if (needed < least) {
      least = needed;
      best = p;
    }
  }
  if (!best) return false;
  const int x = static_cast<int>(std::lround(best->x));
  const int y = static_cast<int>(std::lround(best->y));
  const std::string bulb = "first";
  level.add("lightBulb", x, y,
            {{"bulbNumber", bulb}, {"litRadius", std::to_string(static_cast<int>(least) + 1)}});
  level.add("grab", x, y - kBulbUnderHook,
            {{"length", std::to_string(kBulbUnderHook - 2)},
             {"radius", "-1"},
             {"bindBulb", "true"},
             {"bulbNumber", bulb}});
  return true;
}

}  // namespace

std::optional<GeneratedLevel> LevelGenerator::generate(int box, bool teaching, uint32_t seed,
                                                       int teachingKind) {
  Random random(seed);
  const LevelLayout layout = proposer_.propose(box, teaching, teachingKind, random);
  refusal_ = layout.geometryFault();
  if (!refusal_.empty()) return std::nullopt;
  // The creature far off the map while the tries show where the candy goes.
  LevelLayout probe = layout;
  probe.add("target", -1000, -1000);
  const std::string probeText = probe.text();
  const PlayResult idle = player_.play(probeText, {}, true);
  refusal_ = "no try ends in a place for the creature";
  if (!idle.built) {
    refusal_ = "the scene does not build it";
    return std::nullopt;
  }
  for (int i = 0; i < kTries; ++i) {
    const std::vector<LevelAction> actions = SolutionSearch::plannedTry(idle.space, random);
    const PlayResult play = player_.play(probeText, actions, true);
    const int from = mechanismFrame(play, actions);
    if (from < 0) continue;
    const std::optional<LevelLayout> finished = finish(layout, play, idle.path, from, random);
    if (!finished) continue;
    GeneratedLevel level;
    level.text = finished->text();
    level.solution = search_.shortest(level.text, actions, kStars);
    KeepRules::Options options = options_;
    if (!teaching) options.mostRandomShare = std::min(options.mostRandomShare, kPuzzleRandomShare);
    const KeepRules::Verdict verdict = rules_.judge(level.text, level.solution, options);
    if (!verdict.kept) {
      refusal_ = verdict.reason;
      continue;
    }
    level.metrics = verdict.metrics;
    if (teaching) level.text = withSigns(level.text, level.solution);
    level.teaching = teaching;
    level.seed = seed;
    return level;
  }
  return std::nullopt;
}

std::string LevelGenerator::withSigns(const std::string& text,
                                      const std::vector<LevelAction>& solution) const {
  std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return text;
  if (options_.mechanism == KeepRules::Mechanism::Gap) return withMouseTapSign(*layout, solution);
  TutorialSigns::add(*layout, options_.mechanism, solution);
  return layout->text();
}

// The rings go beside the candy the mouse holds when the solution taps it.
std::string LevelGenerator::withMouseTapSign(LevelLayout layout,
                                             const std::vector<LevelAction>& solution) const {
  const int tap = firstFrameOf(solution, LevelAction::Kind::Mouse);
  const PlayResult play = player_.play(layout.text(), solution, true);
  if (tap < 0 || tap >= static_cast<int>(play.path.size())) return layout.text();
  const Vector held = play.path[static_cast<size_t>(tap)];
  TutorialSigns::addMouseTap(layout, held.x, held.y);
  return layout.text();
}

int LevelGenerator::mechanismFrame(const PlayResult& play,
                                   const std::vector<LevelAction>& actions) const {
  if (actions.empty()) return -1;
  switch (options_.mechanism) {
    case KeepRules::Mechanism::Bubble: return play.bubbleFrame;
    case KeepRules::Mechanism::Sock: return play.sockFrame;
    case KeepRules::Mechanism::Bouncer: return play.bounceFrame;
    case KeepRules::Mechanism::Halves: return play.joinFrame;
    case KeepRules::Mechanism::Pump: return firstFrameOf(actions, LevelAction::Kind::Pump);
    case KeepRules::Mechanism::Puzzle:
    case KeepRules::Mechanism::Gravity: {
      const auto worked = std::find_if(actions.begin(), actions.end(), [&](const LevelAction& a) {
        return KeepRules::works(options_.mechanism, a.kind);
      });
      return worked == actions.end() ? -1 : worked->frame;
    }
    case KeepRules::Mechanism::Belt: return play.beltFrame;
    case KeepRules::Mechanism::Hive:
      return play.beeFrame >= 0 ? play.beeFrame
                                : firstFrameOf(actions, LevelAction::Kind::Helicopter);
    case KeepRules::Mechanism::Disc: return firstFrameOf(actions, LevelAction::Kind::Disc);
    case KeepRules::Mechanism::Ghost: return play.ghostFrame;
    case KeepRules::Mechanism::Steam: return play.steamFrame;
    case KeepRules::Mechanism::Lantern: return play.lanternFrame;
    case KeepRules::Mechanism::Pantry:
      if (play.rocketFrame < 0 || play.weightFrame < 0)
        return std::max(play.rocketFrame, play.weightFrame);
      return std::min(play.rocketFrame, play.weightFrame);
    case KeepRules::Mechanism::Any: {
      const int acted = KeepRules::objectFrame(play);
      const auto worked = std::find_if(actions.begin(), actions.end(), [](const LevelAction& a) {
        return a.kind != LevelAction::Kind::Cut;
      });
      if (worked == actions.end()) return acted;
      return acted < 0 ? worked->frame : std::min(acted, worked->frame);
    }
    case KeepRules::Mechanism::Gap: return play.mouseFrame;
    case KeepRules::Mechanism::None: break;
  }
  return actions.front().frame;
}

std::optional<LevelLayout> LevelGenerator::finish(const LevelLayout& layout, const PlayResult& play,
                                                  const std::vector<Vector>& idlePath,
                                                  int firstFrame, Random& random) const {
  const std::vector<Vector>& path = play.path;
  const Vector start = pointOf(layout.pieces.front());
  const bool upwards = layout.count("gravitySwitch") > 0;
  std::vector<int> places;
  for (int frame = std::max(firstFrame, 1); frame < static_cast<int>(path.size()); ++frame) {
    if (targetFits(path, frame, start, idlePath, upwards) &&
        clearOfGaps(layout, path[static_cast<size_t>(frame)])) {
      places.push_back(frame);
    }
  }
  if (places.empty()) return std::nullopt;
  const int eaten = places[static_cast<size_t>(random.nextInt(static_cast<int>(places.size())))];
  LevelLayout level = layout;
  const Vector mouth = path[static_cast<size_t>(eaten)];
  // A candy rising meets the creature from below: it stands over the point.
  const bool rising = mouth.y < path[static_cast<size_t>(eaten - 1)].y;
  level.add("target", static_cast<int>(std::lround(mouth.x)),
            static_cast<int>(std::lround(mouth.y)) + (rising ? -kMouthBelow : kMouthBelow));
  // One star in each third of the way's length, at a random fitting point
  // of it. The way starts where the whole candy comes into play (the halves
  // join); where the candy rests (held by the gaps' mouse) or jumps (a sock
  // or the mouse takes it elsewhere) it adds nothing.
  int from = 0;
  while (from < eaten && path[static_cast<size_t>(from)].x < kOffMap) ++from;
  std::vector<float> along;  // the length of the way up to each frame from `from`
  for (int frame = from; frame < eaten - kStarsEndBefore; ++frame) {
    const float step = frame == from ? 0
                                     : distance(path[static_cast<size_t>(frame)],
                                                path[static_cast<size_t>(frame - 1)]);
    along.push_back((along.empty() ? 0 : along.back()) + (step < kJump ? step : 0));
  }
  const float length = along.empty() ? 0 : along.back();
  std::vector<Vector> stars;
  for (int third = 0; third < kStars && along.size() > kStars; ++third) {
    std::vector<Vector> fitting;
    for (size_t i = 0; i < along.size(); ++i) {
      const Vector p = path[static_cast<size_t>(from) + i];
      if (along[i] * kStars >= length * static_cast<float>(third) &&
          along[i] * kStars < length * static_cast<float>(third + 1) && starFits(p, level, stars)) {
        fitting.push_back(p);
      }
    }
    if (fitting.empty()) return std::nullopt;
    stars.push_back(fitting[static_cast<size_t>(random.nextInt(static_cast<int>(fitting.size())))]);
  }
  if (static_cast<int>(stars.size()) < kStars) return std::nullopt;
  // Stars go before the creature, as in the hand-made levels.
  const LevelLayout::Piece target = level.pieces.back();
  level.pieces.pop_back();
  for (const Vector& star : stars) {
    level.add("star", static_cast<int>(std::lround(star.x)), static_cast<int>(std::lround(star.y)));
  }
  level.pieces.push_back(target);
  const std::vector<Vector> travelled(path.begin(), path.begin() + eaten + 1);
  if (level.nightLevel && !addLight(level, travelled, random)) return std::nullopt;
  return level;
}
