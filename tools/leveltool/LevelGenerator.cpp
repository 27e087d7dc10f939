#include "LevelGenerator.h"

#include "BoxRules.h"
#include "DrawnLayout.h"
#include "LessonCheck.h"
#include "MovingReach.h"
#include "TutorialSigns.h"
#include "classes/level/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// Where the creature may stand, and how far from the candy's start and from
// the way the candy goes when nobody acts.
// The creature's picture is 120 wide: it keeps clear of the map's sides.
constexpr float kTargetLeft = 65, kTargetRight = 255, kTargetTop = 230, kTargetBottom = 440;
constexpr float kTargetFromStart = 110;
// High on the map the creature stays clear of the screen's buttons.
constexpr float kTargetTopUpwards = 130;
constexpr float kTargetFromIdle = 80;
// The creature's mouth takes the candy that passes within some 35 units of
// it: it stands a little farther from every way the drop takes the candy.
constexpr float kTargetFromDrop = 45;
// The creature stands this far under the candy's point it will eat at.
constexpr int kMouthBelow = 20;
// The creature's picture reaches this far round its point, a star's this far.
constexpr float kCreatureLeft = 60, kCreatureTop = 76, kCreatureBottom = 70;
constexpr float kStarReach = 28;
// The level's caption stands in the bottom left corner, its longest word
// this wide: a creature low on the map keeps right of it by half its own width.
constexpr float kCaptionRight = 100;
constexpr float kCreatureHalfWidth = 60;
constexpr float kCaptionBelow = 360;
// Stars: inside the map by this much, apart from each other, the candy's
// start, the creature and the other objects.
constexpr float kStarMargin = 25;
// Stars lie under the top bar (the screen's buttons and the level's stars
// counter), lower than hooks: a star's picture is larger.
constexpr float kStarTop = LevelLayout::kTopBar + 20;
// A star lies this far from every point the candy passes when nobody acts
// for 30 s, and on the candy's way only from this many frames after the
// first action: a star is earned.
constexpr float kStarFromIdle = 40;
constexpr int kStarsAfterAction = 4;
constexpr float kStarApart = 52;
constexpr float kStarFromStart = 45;
constexpr float kStarFromTarget = 70;
constexpr float kStarFromObject = 50;
// A lantern is tall: a star nearer than this beside it, or than this above
// or under it, is drawn over it (an ellipse round its middle between the two).
constexpr float kStarFromLantern = 60;
constexpr float kStarOverLantern = 85;
// A star clear of a gap's hole.
constexpr float kStarFromGap = 50;
constexpr int kStars = 3;
constexpr int kStarDraws = 8;
// The way to the creature is cut short by this many frames before stars are placed on it.
// The candy goes no farther than this in a frame unless something takes it
// elsewhere at once.
constexpr float kJump = 30;
// Points of the path left of this lie nowhere: the whole candy is not in play.
constexpr float kOffMap = -1000;

// By the lesson rules a lesson's words keep this much farther (base units)
// from the candy's way on the phone than its picture: the retina devices'
// hints, cut at the same frames, take the candy up to some 12 units off it.
constexpr float kOtherDevicesWay = 16;

// The lessons whose object a finger taps: the tap's rings teach them.
constexpr KeepRules::Mechanism kTaughtByTap[] = {
    KeepRules::Mechanism::Bubble, KeepRules::Mechanism::Pump,    KeepRules::Mechanism::Ghost,
    KeepRules::Mechanism::Steam,  KeepRules::Mechanism::Lantern, KeepRules::Mechanism::Gravity,
    KeepRules::Mechanism::Weight, KeepRules::Mechanism::Gap};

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
  const bool byCaption =
      p.y + kMouthBelow > kCaptionBelow && p.x < kCaptionRight + kCreatureHalfWidth;
  return onTheWay && !byCaption && p.x >= kTargetLeft && p.x <= kTargetRight && p.y >= top &&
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

// Whether the creature, eating at p, would be drawn over an object: its
// picture reaches round its point as far as a star keeps from it.
bool clearOfObjects(const LevelLayout& layout, Vector mouth) {
  const Vector c{mouth.x, mouth.y + kMouthBelow};
  const auto covers = [c](const LevelLayout::Piece& piece) {
    const float room = static_cast<float>(LevelLayout::room(piece.name));
    const Vector p = pointOf(piece);
    return room > 0 && std::abs(p.x - c.x) < kCreatureLeft + room &&
           p.y > c.y - kCreatureTop - room && p.y < c.y + kCreatureBottom + room;
  };
  // A gliding lantern covers the creature anywhere along its way (a bee's
  // hook is judged where it starts, as the boxes before the lanterns' were made).
  return std::none_of(layout.pieces.begin(), layout.pieces.end(), [&covers](const auto& piece) {
    return piece.name == "lantern" ? std::ranges::any_of(LevelLayout::stops(piece), covers)
                                   : covers(piece);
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

// Whether a star at p would be drawn over the creature.
bool byCreature(Vector p, const LevelLayout::Piece& creature) {
  const Vector c = pointOf(creature);
  return std::abs(p.x - c.x) < kCreatureLeft + kStarReach &&
         p.y > c.y - kCreatureTop - kStarReach && p.y < c.y + kCreatureBottom + kStarReach;
}

// Whether a star at p would be drawn over the lantern anywhere along its way.
bool overLantern(Vector p, const LevelLayout::Piece& lantern) {
  return std::ranges::any_of(LevelLayout::stops(lantern), [p](const LevelLayout::Piece& at) {
    return std::hypot((p.x - static_cast<float>(at.x)) / kStarFromLantern,
                      (p.y - static_cast<float>(at.y)) / kStarOverLantern) < 1;
  });
}

// A spike bar's picture is this thick round its line together with a star's.
constexpr float kStarFromBarLine = 40;

// Whether a star at p lies clear of every spike bar's picture along its
// whole length, as it stands.
bool offSpikeBars(Vector p, const LevelLayout& layout) {
  return std::ranges::none_of(layout.pieces, [p](const LevelLayout::Piece& piece) {
    if (piece.name.rfind("spike", 0) != 0) return false;
    const int size = std::clamp(std::atoi(piece.attribute("size").c_str()), 1, 4);
    const float half = static_cast<float>(LevelLayout::kSpikeBarLengths[size - 1]) / 2;
    const float angle = piece.angle();
    const Vector along{std::cos(angle) * half, std::sin(angle) * half};
    const Vector centre = pointOf(piece);
    const Vector d{p.x - centre.x, p.y - centre.y};
    const float t = std::clamp((d.x * along.x + d.y * along.y) / (half * half), -1.0f, 1.0f);
    return distance(p, Vector{centre.x + along.x * t, centre.y + along.y * t}) < kStarFromBarLine;
  });
}

bool starFits(Vector p, const LevelLayout& layout, const std::vector<Vector>& placed) {
  if (p.x < kStarMargin || p.x > static_cast<float>(layout.mapWidth) - kStarMargin ||
      p.y < kStarTop || p.y > static_cast<float>(layout.mapHeight) - kStarMargin) {
    return false;
  }
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name == "target" && byCreature(p, piece)) return false;
    if (piece.name == "lantern") {
      if (overLantern(p, piece)) return false;
      continue;
    }
    const float least = piece.name == "candy"    ? kStarFromStart
                        : piece.name == "target" ? kStarFromTarget
                        : piece.name == "gap"    ? kStarFromGap
                                                 : kStarFromObject;
    if (distance(p, pointOf(piece)) < least) return false;
    if (piece.name == "rotatedCircle" && nearHandle(p, piece)) return false;
  }
  // Nor where a moving thing would hide it (the gaps' mouse out of its hole).
  for (const MovingReach::Stroke& stroke : MovingReach::of(layout)) {
    if (stroke.coversStars && stroke.covers(p, kStarReach)) return false;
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
// A puzzle's stars and creature mostly lie farther apart than a radius of 170
// lights from a point off the way (200 to 220 needed), and few of 40 random
// points come near the best: no night puzzle was lit.
constexpr float kMostLitRadius = 220;
constexpr int kBulbTries = 200;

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
    // Its hook too lies clear of the stars, the creature and the objects.
    const LevelLayout::Piece hook{"grab",
                                  static_cast<int>(std::lround(p.x)),
                                  static_cast<int>(std::lround(p.y)) - kBulbUnderHook,
                                  {}};
    if (nearestOn(way, p) < kBulbFromWay || !starFits(p, level, {}) || !level.fits(hook)) continue;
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

// The hooks that grab the candy passing by, by their index among the hooks.
std::vector<int> grabbingHooks(const LevelLayout& layout) {
  std::vector<int> grabbing;
  int index = 0;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (piece.name != "grab") continue;
    const std::string radius = piece.attribute("radius");
    if (!radius.empty() && radius != "-1") grabbing.push_back(index);
    ++index;
  }
  return grabbing;
}

// The level's text as its file reads back: each element's attributes in
// the layout's order.
std::string readBack(const std::string& text) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  return layout ? layout->text() : text;
}

}  // namespace

std::optional<GeneratedLevel> LevelGenerator::generate(int box, bool teaching, uint32_t seed,
                                                       int teachingKind) {
  return generate(box, teaching, seed, teachingKind,
                  BoxRules::forLevel(box, teaching, teachingKind, rulesVersion_));
}

std::optional<GeneratedLevel> LevelGenerator::generate(int box, bool teaching, uint32_t seed,
                                                       int teachingKind,
                                                       const KeepRules::Options& rules) {
  return generate(box, teaching, seed, teachingKind, rules, 1);
}

std::optional<GeneratedLevel> LevelGenerator::insist(int box, uint32_t seed, int layouts) {
  return generate(box, false, seed, 0, BoxRules::forLevel(box, false, 0, rulesVersion_),
                  std::max(layouts, 1));
}

std::optional<GeneratedLevel> LevelGenerator::remake(int box, int teachingKind,
                                                     const GeneratedLevel& known, int layouts) {
  return generate(box, known.teaching, known.seed, teachingKind,
                  BoxRules::forLevel(box, known.teaching, teachingKind, rulesVersion_),
                  known.insisted ? std::max(layouts, 1) : 1, &known);
}

std::optional<GeneratedLevel> LevelGenerator::generate(int box, bool teaching, uint32_t seed,
                                                       int teachingKind,
                                                       const KeepRules::Options& rules, int layouts,
                                                       const GeneratedLevel* known) {
  Random random(seed);
  rules_.drawn().judgeMovingThings(rules.movingThings);
  rules_.drawn().standRingsOnObjects(rules.lessonChecks);
  rules_.drawn().judgeHooksAsDrawn(rules.inView);
  rules_.drawn().widenTheWay(rules.lessonChecks ? kOtherDevicesWay : 0);
  const std::vector<int> mixIns = LayoutProposer::mixInsFor(box, teaching, seed);
  LevelLayout layout;
  for (int proposed = 0; proposed < layouts; ++proposed) {
    layout = proposer_.propose(box, teaching, teachingKind, mixIns, random);
    refusal_ = layout.geometryFault();
    // Insisting asks for the objects of every earlier box the seed brings:
    // some find no room under the hooks.
    const std::set<int> brought = LayoutProposer::boxesOf(layout);
    if (refusal_.empty() && layouts > 1 &&
        !std::ranges::all_of(mixIns, [&brought](int mixIn) { return brought.count(mixIn) > 0; })) {
      refusal_ = "the layout lacks an earlier box its seed brings";
    }
    if (refusal_.empty()) break;
  }
  if (!refusal_.empty()) return std::nullopt;
  // The creature far off the map while the tries show where the candy goes.
  LevelLayout probe = layout;
  probe.add("target", -1000, -1000);
  const std::string probeText = probe.text();
  const PlayResult idle = player_.idle(probeText, KeepRules::kIdleFrames, true);
  refusal_ = "no try ends in a place for the creature";
  if (!idle.built) {
    refusal_ = "the scene does not build it";
    return std::nullopt;
  }
  // By the rules that keep the creature off the lazy player's ways, a sock
  // puzzle's hook catches the candy the socks throw, a gap puzzle's the
  // candy the mouse lets go, and its every try cuts that hook last, a while
  // after the other actions: cut before the candy reached it, it holds
  // nothing, and never cut, it holds the candy.
  const bool catches =
      rules.mechanism == KeepRules::Mechanism::Sock || rules.mechanism == KeepRules::Mechanism::Gap;
  const std::vector<int> grabbing =
      !teaching && rules.lazyPlayer && catches ? grabbingHooks(layout) : std::vector<int>{};
  // A gap puzzle whose mouse lets the candy go over such a hook is tried as
  // long as the rarest layouts: few tries tap the mouse while it holds the
  // candy at the gap over the hook.
  const bool overHook = rules.mechanism == KeepRules::Mechanism::Gap && !grabbing.empty();
  const bool rare =
      layouts > 1 || overHook ||
      (box == LayoutProposer::kLastBox && (layout.count("gap") > 0 || layout.count("electro") > 0));
  int tries = teaching ? kTeachingTries : rare ? kRareTries : kTries;
  // Where the drop and the lazy player take the candy: the creature and
  // the stars stand away from it too.
  EasyWays easy(player_, probe, probeText, rules);
  // By the rules that keep what moves in view, the candy halves' swings
  // before they join are shunned too: a half takes a star on its way.
  std::vector<Vector> idleWay = idle.path;
  if (rules.inView) idleWay.insert(idleWay.end(), idle.halves.begin(), idle.halves.end());
  const Shunned shunned{idleWay,
                        easy,
                        rules.dropMayWin,
                        rules.mostDropStars,
                        !rules.starsMayStandInColumn,
                        std::nullopt,
                        rules.inView};
  for (int i = 0; i < tries; ++i) {
    // Every second teaching try takes its time; a lesson's first action
    // waits for the player.
    // A puzzle of box gaps tries its mouse taps after the cuts every second
    // try (every try over a hook), a puzzle with lanterns its lantern taps.
    const bool second = i % 2 == 1;
    const bool gaps =
        rules.mechanism == KeepRules::Mechanism::Gap && idle.space.mouse && (second || overHook);
    // By the lesson rules every try of the bubble's lesson pops its bubble
    // once it has carried the candy as far as its rope lets it, where the
    // rings show; by the rules that shun the lazy player's ways every
    // second try of the bubble's own puzzles pops it a while after the cut
    // that lets the candy fall into it.
    const bool pops = rules.mechanism == KeepRules::Mechanism::Bubble &&
                      (teaching ? rules.lessonChecks : rules.lazyPlayer && second);
    // Every second try of the wheel's lesson winds its rope in, then cuts.
    const bool winds = rules.lessonChecks && rules.mechanism == KeepRules::Mechanism::Puzzle &&
                       !idle.space.wheels.empty();
    // By the lesson rules every try of the weight's lesson taps the candy
    // once it has taken its weight, and turns its valve only after that tap.
    const bool weighs = rules.lessonChecks && rules.mechanism == KeepRules::Mechanism::Weight;
    std::vector<LevelAction> actions =
        teaching && weighs            ? SolutionSearch::weightTry(idle.space, random)
        : pops                        ? SolutionSearch::bubbleTry(idle.space, random, teaching)
        : teaching && second && winds ? SolutionSearch::windingTry(idle.space, random)
        : teaching && second          ? SolutionSearch::slowTry(idle.space, random)
        : gaps                        ? SolutionSearch::mouseTry(idle.space, random)
        : second && idle.space.lanterns > 0 ? SolutionSearch::lanternTry(idle.space, random)
                                            : SolutionSearch::plannedTry(idle.space, random);
    actions = SolutionSearch::grabbingCutLast(std::move(actions), grabbing, random);
    for (LevelAction& action : actions) action.frame += rules.earliestAction;
    const PlayResult play = player_.play(probeText, actions, true);
    const int from = mechanismFrame(play, actions, rules.mechanism);
    if (from < 0 || actions.empty()) continue;
    const std::optional<LevelLayout> finished =
        finish(layout, play, withRings(shunned, play, actions, rules), from, actions.front().frame,
               random);
    // A layout whose lazy player's ways were played is tried longer.
    if (easy.lazyPlayed()) tries = std::max(tries, kLazyShunningTries);
    if (!finished) continue;
    GeneratedLevel level;
    level.text = finished->text();
    level.solution = search_.shortest(level.text, actions, kStars);
    // Aimed as a hand aims: each action at the middle of the frames it wins at.
    if (rules.forgivesAHand) {
      level.solution =
          rules_.hand().centred(level.text, level.solution, kStars, rules.earliestAction);
    }
    // The known level's try (remake) is judged on its recorded measures; a
    // teaching try is told by its text with its signs.
    const bool mayBeKnown = known != nullptr && level.solution == known->solution;
    std::optional<Shown> signs;
    if (teaching && mayBeKnown) signs = shown(level, box, teachingKind, rules);
    const bool isKnown = mayBeKnown && (!signs || signs->fault.empty()) &&
                         readBack(signs ? signs->text : level.text) == readBack(known->text);
    const KeepRules::Verdict verdict =
        rules_.judge(level.text, level.solution, rules, isKnown ? &known->metrics : nullptr);
    if (!verdict.kept) {
      refusal_ = verdict.reason;
      continue;
    }
    // Signs and words change no play: only their pictures are checked.
    if (teaching) {
      if (!signs) signs = shown(level, box, teachingKind, rules);
      refusal_ = signs->fault;
      if (!refusal_.empty()) continue;
      level.text = signs->text;
    }
    level.metrics = verdict.metrics;
    level.teaching = teaching;
    level.teachingKind = teachingKind;
    level.seed = seed;
    return level;
  }
  return std::nullopt;
}

LevelGenerator::Shown LevelGenerator::shown(const GeneratedLevel& level, int box, int teachingKind,
                                            const KeepRules::Options& rules) {
  const PlayResult played = player_.play(level.text, level.solution, true);
  const Shown signed_ =
      withSigns(level.text, level.solution, box, teachingKind, played, rules.lessonChecks);
  if (!signed_.fault.empty()) return signed_;
  std::string fault = signsFault(signed_.text, played, rules.lessonChecks);
  if (fault.empty() && rules.lessonChecks) {
    fault = LessonCheck(player_).signsCheck(signed_.text, level.solution, rules.mechanism).first();
  }
  return {signed_.text, fault};
}

LevelGenerator::Shown LevelGenerator::withSigns(const std::string& text,
                                                const std::vector<LevelAction>& solution, int box,
                                                int teachingKind, const PlayResult& played,
                                                bool lessonRules) {
  std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return {text, ""};
  const KeepRules::Mechanism mechanism = LayoutProposer::teachingMechanism(box, teachingKind);
  if (mechanism == KeepRules::Mechanism::Gap && !lessonRules) {
    return {withMouseTapSign(*layout, solution), ""};
  }
  // Every sign and every word shows from the level's start, by what it
  // teaches. By the lesson rules the bouncers' lesson shows the cut that
  // lets its candy swing onto the bouncer, across the ropes the solution
  // cuts (a tap on the bouncer does nothing).
  const bool cutsOntoBouncer = lessonRules && mechanism == KeepRules::Mechanism::Bouncer &&
                               !LayoutProposer::teachesSpiders(box, teachingKind);
  if (cutsOntoBouncer) {
    // Across the ropes cut before the bouncer throws the candy, as they hang
    // when the first cut comes.
    const int cut = solution.empty() ? 0 : solution.front().frame;
    if (!TutorialSigns::addCutAcross(*layout, LevelAction::cutHooks(solution, played.bounceFrame),
                                     player_.ropes(text, cut))) {
      return {"", "the cut's sign finds no line across the ropes it cuts alone"};
    }
  } else {
    TutorialSigns::add(*layout, mechanism, solution);
  }
  if (lessonRules) standRingsOnTap(*layout, solution, played, mechanism);
  const char* words = nullptr;
  if (box == 1) {
    addRopeSigns(*layout, teachingKind);
    static const char* const kRopeWords[] = {TutorialTexts::kCut, TutorialTexts::kTiming,
                                             TutorialTexts::kStars};
    words = kRopeWords[teachingKind];
    if (lessonRules && words == TutorialTexts::kTiming) words = TutorialTexts::kTimingTowards;
  } else if (box == 2 && teachingKind == 0) {
    words = TutorialTexts::kBubble;
  } else if (box == 14 && teachingKind == 0) {
    words = TutorialTexts::kLantern;
  } else if (LayoutProposer::teachesNight(box, teachingKind)) {
    words = lessonRules ? TutorialTexts::kNightFirefly : TutorialTexts::kNight;
  } else if (box == 15) {
    words = teachingKind == 0 ? TutorialTexts::kRocket : TutorialTexts::kWeight;
  } else if (cutsOntoBouncer) {
    words = TutorialTexts::kBouncer;
  }
  // By the lesson rules the bubble's words show with its rings, as it
  // carries the candy into the corner where a tap pops it. The bouncers'
  // lesson's words go where they find room: its ropes cross the map's top
  // and its candy's way most of the rest, and its sign alone shows the cut.
  const int wordsStep =
      lessonRules && mechanism == KeepRules::Mechanism::Bubble ? layout->special : 0;
  if (words != nullptr && !placeText(*layout, words, wordsStep, played) && !cutsOntoBouncer) {
    return {"", "the teaching words find no room"};
  }
  return {layout->text(), ""};
}

namespace {

// The moving finger sweeps this far right (base units) from where it
// starts: it starts this far left of the rope it crosses.
constexpr int kFingerBeforeRope = 60;
// A moving finger's element waits for no step: "special" 2 makes it move.
constexpr int kMovingFinger = 2;
constexpr int kFingerSign = 10;
// The words take most of the map's width, else its left or right part
// (from this far in, this wide), at the first of these heights where they fit.
constexpr std::pair<int, int> kWordsColumns[] = {{30, 260}, {15, 170}, {135, 170}};
constexpr int kWordsTop = 70;
constexpr int kWordsBottom = 380;
constexpr int kWordsStep = 15;

}  // namespace

void LevelGenerator::addRopeSigns(LevelLayout& layout, int teachingKind) const {
  if (teachingKind != 0) return;
  const LevelLayout::Piece& candy = layout.pieces.front();
  const auto hook = std::find_if(layout.pieces.begin(), layout.pieces.end(),
                                 [](const auto& piece) { return piece.name == "grab"; });
  if (hook == layout.pieces.end()) return;
  TutorialSigns::addSign(layout, kFingerSign, candy.x - kFingerBeforeRope, (hook->y + candy.y) / 2,
                         0, kMovingFinger);
}

// The rings go beside the candy the mouse holds when the solution taps it.
std::string LevelGenerator::withMouseTapSign(LevelLayout layout,
                                             const std::vector<LevelAction>& solution) {
  const int tap = firstFrameOf(solution, LevelAction::Kind::Mouse);
  const PlayResult play = player_.play(layout.text(), solution, true);
  if (tap < 0 || tap >= static_cast<int>(play.path.size())) return layout.text();
  const Vector held = play.path[static_cast<size_t>(tap)];
  TutorialSigns::addMouseTap(layout, held.x, held.y);
  return layout.text();
}

void LevelGenerator::standRingsOnTap(LevelLayout& layout, const std::vector<LevelAction>& solution,
                                     const PlayResult& played,
                                     KeepRules::Mechanism mechanism) const {
  const auto tap = std::find_if(solution.begin(), solution.end(),
                                [](const LevelAction& a) { return LessonCheck::isTap(a.kind); });
  if (tap == solution.end()) return;
  // The first touch that goes down at the tap's frame is the tap's.
  const float at = static_cast<float>(tap->frame) * GameScene::STEP - GameScene::STEP / 2;
  const auto touch =
      std::find_if(played.touches.begin(), played.touches.end(),
                   [at](const auto& t) { return t->type == TOUCH_RECORD_BEGAN && t->time >= at; });
  if (touch == played.touches.end()) return;
  const Vector point = player_.levelPoint((*touch)->position());
  // Rings found no room beside a tapped object: they stand on it now. The
  // mouse's rings wait for it to catch the candy.
  const bool gap = mechanism == KeepRules::Mechanism::Gap;
  const bool taughtByTap = std::ranges::count(kTaughtByTap, mechanism) > 0;
  const bool hasRings = std::ranges::any_of(
      layout.pieces, [](const LevelLayout::Piece& p) { return p.name == "tutorial04"; });
  if (!hasRings && !taughtByTap) return;
  // The bubble's rings wait for it to carry the candy into the map's top
  // right corner, and stand where the candy is a second after they show.
  const bool rides = mechanism == KeepRules::Mechanism::Bubble;
  const int step = gap     ? TutorialSigns::kMouseCatchStep
                   : rides ? TutorialSigns::kBubbleRideStep
                           : 0;
  TutorialSigns::standRingsAt(layout, static_cast<int>(std::lround(point.x)),
                              static_cast<int>(std::lround(point.y)), step);
  if (!rides) return;
  const std::vector<LevelAction> before(solution.begin(), tap);
  const std::string text = layout.text();
  const LessonCheck::Sign rings{"tutorial04", point, 0, step};
  const int shown = LessonCheck(player_).shownFrame(text, rings, before, LessonCheck::kFirstLook);
  const PlayResult carried = player_.play(text, before, true);
  const auto atHand = static_cast<size_t>(shown + LessonCheck::kHandDelay);
  if (shown < 0 || atHand >= carried.path.size()) return;
  const Vector candy = carried.path[atHand];
  TutorialSigns::standRingsAt(layout, static_cast<int>(std::lround(candy.x)),
                              static_cast<int>(std::lround(candy.y)), step);
}

std::string LevelGenerator::signsFault(const std::string& text, const PlayResult& played,
                                       bool ringsOnObjects) {
  const std::optional<LevelLayout> layout = LevelLayout::parse(text);
  if (!layout) return "not a level file";
  const std::string placed = layout->geometryFault(ringsOnObjects);
  return placed.empty() ? rules_.drawn().fault(text, played) : placed;
}

bool LevelGenerator::placeText(LevelLayout& layout, const std::string& name, int special,
                               const PlayResult& played) {
  if (texts_.texts(name).empty()) return false;
  DrawnLayout& drawn = rules_.drawn();
  for (const auto& [left, width] : kWordsColumns) {
    for (int y = kWordsTop; y <= kWordsBottom; y += kWordsStep) {
      LevelLayout worded = layout;
      texts_.add(worded, name, left, y, width, special);
      if (!drawn.fault(worded.text(), played).empty()) continue;
      layout = std::move(worded);
      return true;
    }
  }
  return false;
}

int LevelGenerator::mechanismFrame(const PlayResult& play, const std::vector<LevelAction>& actions,
                                   KeepRules::Mechanism mechanism) const {
  if (actions.empty()) return -1;
  switch (mechanism) {
    case KeepRules::Mechanism::Bubble: return play.bubbleFrame;
    case KeepRules::Mechanism::Sock: return play.sockFrame;
    case KeepRules::Mechanism::Bouncer: return play.bounceFrame;
    case KeepRules::Mechanism::Halves: return play.joinFrame;
    case KeepRules::Mechanism::Pump: return firstFrameOf(actions, LevelAction::Kind::Pump);
    case KeepRules::Mechanism::Puzzle:
    case KeepRules::Mechanism::Gravity: {
      const auto worked = std::find_if(actions.begin(), actions.end(), [&](const LevelAction& a) {
        return KeepRules::works(mechanism, a.kind);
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
    case KeepRules::Mechanism::Weight: {
      // The weight acts when the tap drops it again: where the candy goes
      // after that shows what the lesson teaches.
      const int tap = firstFrameOf(actions, LevelAction::Kind::Unload);
      return play.weightFrame >= 0 && tap > play.weightFrame ? tap : -1;
    }
    case KeepRules::Mechanism::Any: {
      const int acted = KeepRules::objectFrame(play);
      const auto worked = std::find_if(actions.begin(), actions.end(), [](const LevelAction& a) {
        return a.kind != LevelAction::Kind::Cut;
      });
      if (worked == actions.end()) return acted;
      return acted < 0 ? worked->frame : std::min(acted, worked->frame);
    }
    case KeepRules::Mechanism::Gap: return play.mouseFrame;
    case KeepRules::Mechanism::Spider:
    case KeepRules::Mechanism::None: break;
  }
  return actions.front().frame;
}

LevelGenerator::Shunned LevelGenerator::withRings(const Shunned& shunned, const PlayResult& play,
                                                  const std::vector<LevelAction>& actions,
                                                  const KeepRules::Options& rules) {
  Shunned tried = shunned;
  const auto tap = std::ranges::find_if(
      actions, [](const LevelAction& a) { return LessonCheck::isTap(a.kind); });
  const bool onCandy = tap != actions.end() && (tap->kind == LevelAction::Kind::Pop ||
                                                tap->kind == LevelAction::Kind::Unload);
  if (rules.lessonChecks && onCandy && tap->frame < static_cast<int>(play.path.size())) {
    tried.rings = play.path[static_cast<size_t>(tap->frame)];
  }
  return tried;
}

std::optional<LevelLayout> LevelGenerator::finish(const LevelLayout& layout, const PlayResult& play,
                                                  const Shunned& shunned, int firstFrame,
                                                  int firstAction, Random& random) const {
  const std::vector<Vector>& idlePath = shunned.idle;
  const std::vector<Vector>& path = play.path;
  const Vector start = pointOf(layout.pieces.front());
  const bool upwards = layout.count("gravitySwitch") > 0;
  std::vector<int> places;
  for (int frame = std::max(firstFrame, 1); frame < static_cast<int>(path.size()); ++frame) {
    if (targetFits(path, frame, start, idlePath, upwards) &&
        clearOfGaps(layout, path[static_cast<size_t>(frame)]) &&
        clearOfObjects(layout, path[static_cast<size_t>(frame)])) {
      places.push_back(frame);
    }
  }
  // The drop is played only for a try that has such places, the lazy
  // player only for one that has places clear of the drop.
  if (!shunned.dropMayWin && !places.empty()) {
    const std::vector<std::vector<Vector>>& drops = shunned.easy.drops();
    std::erase_if(places, [&](int frame) {
      return std::ranges::any_of(drops, [&](const std::vector<Vector>& way) {
        return nearestOn(way, path[static_cast<size_t>(frame)]) < kTargetFromDrop;
      });
    });
  }
  if (shunned.easy.shunsLazyPlayer() && !places.empty()) {
    std::vector<Vector> points;
    for (const int frame : places) points.push_back(path[static_cast<size_t>(frame)]);
    const std::vector<bool> near = shunned.easy.nearLazyPlayer(points, kTargetFromDrop);
    std::vector<int> clear;
    for (size_t i = 0; i < places.size(); ++i) {
      if (!near[i]) clear.push_back(places[i]);
    }
    places = std::move(clear);
  }
  // The way starts after the first action, where the whole candy is in
  // play (the halves joined) and away from where it goes when nobody acts;
  // where the candy rests (held by the gaps' mouse) or jumps (a sock or the
  // mouse takes it elsewhere) it adds nothing.
  int from = firstAction + kStarsAfterAction;
  while (from < static_cast<int>(path.size()) &&
         (path[static_cast<size_t>(from)].x < kOffMap ||
          nearestOn(idlePath, path[static_cast<size_t>(from)]) < kStarFromIdle)) {
    ++from;
  }
  std::vector<float> along;  // the length of the way up to each frame from `from`
  for (int frame = from; frame < static_cast<int>(path.size()); ++frame) {
    const float step = frame == from ? 0
                                     : distance(path[static_cast<size_t>(frame)],
                                                path[static_cast<size_t>(frame - 1)]);
    along.push_back((along.empty() ? 0 : along.back()) + (step < kJump ? step : 0));
  }
  // The creature's places in a random order: the first whose way has room
  // for the stars takes it.
  for (size_t i = places.size(); i > 1; --i) {
    std::swap(places[i - 1], places[static_cast<size_t>(random.nextInt(static_cast<int>(i)))]);
  }
  for (const int eaten : places) {
    LevelLayout level = layout;
    const Vector mouth = path[static_cast<size_t>(eaten)];
    // A candy rising meets the creature from below: it stands over the point.
    const bool rising = mouth.y < path[static_cast<size_t>(eaten - 1)].y;
    level.add("target", static_cast<int>(std::lround(mouth.x)),
              static_cast<int>(std::lround(mouth.y)) + (rising ? -kMouthBelow : kMouthBelow));
    if (addStars(level, path, shunned, from, eaten, along, random) &&
        (!level.nightLevel ||
         addLight(level, std::vector<Vector>(path.begin(), path.begin() + eaten + 1), random))) {
      return level;
    }
  }
  return std::nullopt;
}

bool LevelGenerator::addStars(LevelLayout& level, const std::vector<Vector>& path,
                              const Shunned& shunned, int from, int eaten,
                              const std::vector<float>& along, Random& random) const {
  const std::vector<Vector>& idlePath = shunned.idle;
  // Stars in one column under the candy mark its fall, not a way; stars
  // that one drop takes more of than it may ask for no way either.
  const auto dropTakes = [&](const std::vector<Vector>& stars) {
    if (shunned.mostDropStars >= kStars) return false;
    return std::ranges::any_of(shunned.easy.drops(), [&](const std::vector<Vector>& way) {
      return std::ranges::count_if(stars, [&](Vector star) {
               return nearestOn(way, star) < kStarFromIdle;
             }) > shunned.mostDropStars;
    });
  };
  const auto askNoWay = [&](const std::vector<Vector>& stars) {
    if (static_cast<int>(stars.size()) < kStars) return false;
    if (dropTakes(stars)) return true;
    if (!shunned.spreadStars) return false;
    const auto [least, most] = std::minmax_element(stars.begin(), stars.end(),
                                                   [](Vector a, Vector b) { return a.x < b.x; });
    return most->x - least->x <= static_cast<float>(KeepRules::kColumn);
  };
  // The points of the way where a star fits, by their length along it.
  std::vector<std::pair<float, Vector>> fitting;
  const auto offRings = [&](Vector p) {
    return (!shunned.rings || distance(p, *shunned.rings) >= kStarFromObject) &&
           (!shunned.offBars || offSpikeBars(p, level));
  };
  for (int frame = from; frame < eaten; ++frame) {
    const Vector p = path[static_cast<size_t>(frame)];
    if (starFits(p, level, {}) && nearestOn(idlePath, p) >= kStarFromIdle && offRings(p)) {
      fitting.emplace_back(along[static_cast<size_t>(frame - from)], p);
    }
  }
  if (fitting.empty()) return false;
  // One star in each third of that stretch, at a random point of it apart
  // from the others: a few draws, as one star may leave the next no room.
  const float first = fitting.front().first;
  const float length = fitting.back().first - first;
  std::vector<Vector> stars;
  for (int draw = 0;
       draw < kStarDraws && (static_cast<int>(stars.size()) < kStars || askNoWay(stars)); ++draw) {
    stars.clear();
    for (int third = 0; third < kStars; ++third) {
      std::vector<Vector> here;
      for (const auto& [at, p] : fitting) {
        const float share = (at - first) * kStars;
        if (share >= length * static_cast<float>(third) &&
            share <= length * static_cast<float>(third + 1) && starFits(p, level, stars)) {
          here.push_back(p);
        }
      }
      if (here.empty()) break;
      stars.push_back(here[static_cast<size_t>(random.nextInt(static_cast<int>(here.size())))]);
    }
  }
  // Else any three points of it apart from each other (a way that doubles
  // back on itself, as a bubble's rise and fall, has few); `spare`, no more
  // of them on the drop's ways than it may take.
  const auto onDrop = [&](Vector p) {
    return std::ranges::any_of(shunned.easy.drops(), [&](const std::vector<Vector>& way) {
      return nearestOn(way, p) < kStarFromIdle;
    });
  };
  const auto anyThree = [&](bool spare) {
    for (int draw = 0;
         draw < kStarDraws && (static_cast<int>(stars.size()) < kStars || askNoWay(stars));
         ++draw) {
      stars.clear();
      int dropped = 0;
      std::vector<size_t> order(fitting.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      for (size_t i = order.size(); i > 1; --i) {
        std::swap(order[i - 1], order[static_cast<size_t>(random.nextInt(static_cast<int>(i)))]);
      }
      for (const size_t i : order) {
        const Vector p = fitting[i].second;
        if (static_cast<int>(stars.size()) >= kStars || !starFits(p, level, stars)) continue;
        if (spare && onDrop(p) && ++dropped > shunned.mostDropStars) continue;
        stars.push_back(p);
      }
    }
  };
  anyThree(false);
  // By the rules that shun the lazy player's ways too, a puzzle's creature
  // stands where the drop's ways leave room, and a way that leaves them late
  // (a sock puzzle's, after the swing on the hook that catches the socks'
  // throw) has most of its points on them: its stars are drawn again so.
  if (shunned.spreadStars && shunned.easy.shunsLazyPlayer()) anyThree(true);
  if (static_cast<int>(stars.size()) < kStars || askNoWay(stars)) return false;
  // Stars go before the creature, as in the hand-made levels.
  const LevelLayout::Piece target = level.pieces.back();
  level.pieces.pop_back();
  for (const Vector& star : stars) {
    level.add("star", static_cast<int>(std::lround(star.x)), static_cast<int>(std::lround(star.y)));
  }
  level.pieces.push_back(target);
  return true;
}
