#include "LayoutProposer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Hooks that grab the candy passing by, and spikes, this often (not when teaching).
constexpr float kGrabbingHook = 0.35f;
constexpr float kSpikes = 0.35f;
// A rope's hook has a spider this often, from box 7 on.
constexpr float kSpider = 0.3f;
// A level of box 14 (lamps) past its teaching levels is dark this often, as
// is one of the last box that brings lanterns back; other later ones less
// often.
constexpr float kNight = 0.5f;
constexpr float kNightMixIn = 0.2f;
// The lowest a puzzle's candy hangs over lanterns.
constexpr int kHighest = 160;
// The first box whose objects come back in later boxes, and the boxes from
// which a level sometimes brings back a second box's objects.
constexpr int kFirstMixedBox = 2;
constexpr int kSecondMixInFrom = 9;
// Of the seeds past a box's teaching levels, this many in every run of the
// earlier boxes' count plus this many bring back nothing.
constexpr int kPlainSeeds = 2;

constexpr double kRadians = std::numbers::pi / 180.0;

// A pump stands this far beside the candy's column.
constexpr int kPumpNearest = 45, kPumpFarthest = 85;
// By the lesson rules a teaching pump stands this far under the candy at
// most (a little over it at most), blowing at it: its blow swings the candy
// on a rope this long at least, and up to the hook this low at the highest.
constexpr int kPumpBox = 3;
constexpr int kPumpOver = 10, kPumpUnder = 40;
constexpr int kRestingRope = 50;
constexpr int kRestingHookTop = LevelLayout::kTopBar;
// By the lesson rules the bubble's lesson hangs the candy at rest under one
// hook, its bubble straight under it, and ties it by a slack rope to a
// second hook lower on the map and to its right, whose rope's length is the
// farthest the bubble can lift the candy over it: cut down, the candy falls
// into the bubble, which lifts it round that hook to straight over it, in
// the map's top right corner, where the bubble's tutorial step shows the
// rings and words; popped there, it falls past the hook to the creature
// under it (cut free of both ropes it rises away in the bubble, and without
// the pop never comes down). The second hook's rope, whose top the lifted
// candy rests some 30 units over (the rope stretches), under the screen's
// buttons and over the step's line, 100 units down; how far aside the candy
// hangs (clear of the creature under that hook), and its bubble under it.
constexpr int kBubbleBox = 2;
constexpr int kLiftRope = 130, kLongestLiftRope = 150;
constexpr int kLiftTop = 110, kLowestLiftTop = 122;
constexpr int kLiftHookLeft = 225, kLiftHookRight = 255;
constexpr int kBubbleAside = 95, kBubbleFarthestAside = 115;
constexpr int kLiftSlack = 20;
constexpr int kBubbleUnder = 85, kBubbleFarthestUnder = 95;
// The puzzle objects' box and its lessons of a sliding hook and of a wheel;
// by the lesson rules the sliding hook's candy hangs this much lower, its
// hook this low at the highest, with room for its sign over it.
constexpr int kPuzzleBox = 6;
constexpr int kSliderKind = 0, kWheelKind = 1, kSpikesKind = 2;
constexpr int kHighSpikesCandy = 115;
constexpr int kSpikesCandyLeft = 170, kSpikesCandyRight = 240;
constexpr int kSliderLower = 50;
constexpr int kSliderTop = 110;
// The boxes whose lesson moves the hook itself: a belt under it, a
// helicopter, a disc it lies on. By the lesson rules their candy hangs this
// much lower, at rest under a hook low enough for the object's picture.
constexpr int kBeltBox = 9, kHiveBox = 10, kDiscBox = 11;
constexpr int kMovedHookLower = 30;
// The gravity switch's box.
constexpr int kGravityBox = 8;
// The steam tubes' box: by the lesson rules its candy, and the rockets'
// lesson's, hangs at rest near the middle, with room on either side for
// the tube that blows at it.
constexpr int kSteamBox = 13;
constexpr int kSteamCandyLeft = 140, kSteamCandyRight = 180;
// The box gaps' box.
constexpr int kGapsBox = 16;
// The boxes whose object the candy meets without a hand: their teaching
// levels hang the candy between two ropes, so that they need two actions
// (past the first boxes every level does).
constexpr int kTwoRopeTeaching[] = {4, 7, 9, 10, 13, 15};
// By the lesson rules the sock's lesson hangs the candy at rest right of the
// middle between two short taut ropes, one to each side of its column, and
// ties it by a third, taut, to a hook higher on the right: cut free of the
// first two (in either order, at any moment), it swings on the third to the
// far end of its swing, into the sock there, and comes out of the other
// high on the left, over the creature; cut free of all three it falls down
// its own column. A stroke across the first two crosses the third too. How
// far right of the middle the candy rests and how low, its two holding hooks
// (aside of its column and over it), the swinging hook (across and over, in
// degrees).
constexpr int kSockBox = 4;
constexpr int kSwingRestLeast = 0, kSwingRestMost = 12;
constexpr int kSwingRestTop = 225, kSwingRestBottom = 265;
constexpr int kHolderAside = 12, kHolderFarthestAside = 15;
constexpr int kHolderRope = 25, kHolderLongestRope = 30;
constexpr int kSwingAcross = 45, kSwingFarthestAcross = 55;
constexpr int kSwingLeastRise = 45, kSwingRise = 55;
// The far end of the swing lies this much nearer the hook than the candy
// mirrored round it, and this much lower than the candy rests, its ropes
// stretching: the sock that takes the candy lies there, its mouth down to
// the rising candy; the one that throws it down stands on the candy's other
// side, high on the map, over the creature's room.
constexpr int kSwingEndIn = 8, kSwingEndFarthestIn = 14;
constexpr int kSwingEndLower = 42, kSwingEndLowest = 48;
constexpr int kOutSockNearest = 75, kOutSockFarthest = 100;
constexpr int kOutSockTop = 85, kOutSockLowest = 140;
// By the lesson rules the bouncers' lesson hangs the candy at rest between
// two such holding ropes, high on one side of the map, and ties it by a
// long taut rope to a hook high on the other side: cut free of the holding
// ropes it swings down a wide arc, onto a bouncer lying nearly flat on the
// arc, which throws it up inside the arc, across to the creature; the
// candy cut free of every rope falls down its own column, and swinging on
// the long rope alone it never comes inside its arc. How far from the
// middle the candy rests and the hook stands, how high each, where along
// the arc (a share of the way across to the hook) the bouncer lies and
// how far it is tilted from flat (degrees).
constexpr int kBouncerBox = 7;
constexpr int kBounceRestLeast = 80, kBounceRestMost = 120;
constexpr int kBounceRestTop = 120, kBounceRestBottom = 200;
constexpr int kBounceHookLeast = 100, kBounceHookMost = 140;
constexpr int kBounceHookTop = 70, kBounceHookBottom = 100;
constexpr float kBouncerAlong = 0.2f, kBouncerFarthestAlong = 0.35f;
constexpr int kBouncerTilt = 20;
// Cut down, the candy swings on its rope stretched this much (base units).
constexpr int kSwingStretch = 35;
// By the lesson rules box 1's first lesson hangs its candy this far right.
constexpr int kRestingCutLeft = 225, kRestingCutRight = 250;
// Box 1's teaching kind that hangs the candy between two hooks.
constexpr int kBetweenTwoHooks = 2;
// How much lower than box 1's the night's lesson hangs its candy and hooks.
constexpr int kNightLessonLower = 100;

std::string number(int value) { return std::to_string(value); }

int clampX(double x) { return std::clamp(static_cast<int>(std::lround(x)), 20, 300); }
int clampY(double y) {
  return std::clamp(static_cast<int>(std::lround(y)), LevelLayout::kTopBar, 460);
}

// The angle (degrees, as level files give it) that makes a pump blow or a
// sock throw from (x, y) towards (towardsX, towardsY): both send along
// (0, -1) turned by the angle.
int angleTowards(float x, float y, float towardsX, float towardsY) {
  return static_cast<int>(std::lround(std::atan2(towardsX - x, -(towardsY - y)) / kRadians));
}

// A hook above (x, y), at most `longest` away, whose rope reaches the candy
// there; a rope a little shorter than the hook's distance holds it taut.
LevelLayout::Piece ropeHook(int x, int y, float longest, Random& random) {
  const double angle = random.rangeFloat(-160, -20) * kRadians;
  const double reach = random.rangeFloat(50, longest);
  const int hx = clampX(x + reach * std::cos(angle));
  const int hy = clampY(y + reach * std::sin(angle));
  const double distance = std::hypot(hx - x, hy - y);
  const int length =
      std::max(20, static_cast<int>(std::lround(distance * random.rangeFloat(0.8f, 1.05f))));
  return {"grab", hx, hy, {{"length", number(length)}, {"radius", "-1"}}};
}

// By the lesson rules the resting candy half hangs on a rope this long at
// least.
constexpr int kLeastHalfRope = 30;
// Its hook stands this far under the swinging half's arc rope at least.
constexpr int kUnderArcRope = 30;
// A puzzle's resting half hangs on a second rope this often.
constexpr float kSecondRestingRope = 0.5f;

// Whether the candy hanging at `x` from the hook swings no nearer than this
// to the map's sides (the far end of its swing mirrors it round the hook),
// and how often a lesson's hook is drawn again until it does.
constexpr int kSwingInside = 35;
constexpr int kSwingDraws = 8;
bool swingsInView(const LevelLayout::Piece& hook, int x) {
  const int far = 2 * hook.x - x;
  return far >= kSwingInside && far <= 320 - kSwingInside;
}

const LevelLayout::Piece& candyOf(const LevelLayout& layout) { return layout.pieces.front(); }

// The earlier box of each object, by element name.
int boxOfPiece(const LevelLayout::Piece& piece) {
  static const std::pair<const char*, int> kBoxes[] = {
      {"bubble", 2},   {"pump", 3},           {"sock", 4},          {"candyL", 5},
      {"bouncer1", 7}, {"bouncer2", 7},       {"gravitySwitch", 8}, {"transporter", 9},
      {"electro", 9},  {"rotatedCircle", 11}, {"ghost", 12},        {"steamTube", 13},
      {"lantern", 14}, {"rocket", 15},        {"load", 15},         {"gap", 16}};
  for (const auto& [name, box] : kBoxes) {
    if (piece.name == name) return box;
  }
  if (piece.name == "grab") {
    if (!piece.attribute("moveLength").empty() || piece.attribute("wheel") == "true") return 6;
    if (piece.attribute("spider") == "true") return 7;
    if (piece.attribute("helicopter") == "true" || !piece.attribute("path").empty()) return 10;
  }
  if (piece.name.rfind("spike", 0) == 0 && !piece.attribute("toggled").empty()) return 6;
  return 0;
}

}  // namespace

KeepRules::Mechanism LayoutProposer::mechanismOf(int box) {
  switch (box) {
    case 2: return KeepRules::Mechanism::Bubble;
    case 3: return KeepRules::Mechanism::Pump;
    case 4: return KeepRules::Mechanism::Sock;
    case 5: return KeepRules::Mechanism::Halves;
    case 7: return KeepRules::Mechanism::Bouncer;
    case 9: return KeepRules::Mechanism::Belt;
    case 10: return KeepRules::Mechanism::Hive;
    case 11: return KeepRules::Mechanism::Disc;
    case 12: return KeepRules::Mechanism::Ghost;
    case 13: return KeepRules::Mechanism::Steam;
    case 14: return KeepRules::Mechanism::Lantern;
    case 16: return KeepRules::Mechanism::Gap;
    case 6: return KeepRules::Mechanism::Puzzle;
    case 8: return KeepRules::Mechanism::Gravity;
    case 15: return KeepRules::Mechanism::Pantry;
    case 17: return KeepRules::Mechanism::Any;
    default: return KeepRules::Mechanism::None;
  }
}

bool LayoutProposer::teachesNight(int box, int teachingKind) {
  return box == kNightBox && teachingKind == kNightKind;
}

bool LayoutProposer::hangsAtRest(int box, int teachingKind) {
  return box == kPumpBox || box == kSteamBox ||
         (box == kWeightBox && teachingKind == kRocketKind) ||
         (box == kPuzzleBox && teachingKind != kWheelKind) || movesTheHook(box);
}

bool LayoutProposer::winsByItsObjectAlone(int box, int teachingKind) {
  return hangsAtRest(box, teachingKind) || box == kGravityBox || box == kBubbleBox ||
         (box == kPuzzleBox && teachingKind == kWheelKind) || box == kSockBox ||
         (box == kBouncerBox && !teachesSpiders(box, teachingKind)) ||
         (box == kWeightBox && teachingKind == kWeightKind);
}

bool LayoutProposer::movesTheHook(int box) {
  return box == kBeltBox || box == kHiveBox || box == kDiscBox;
}

bool LayoutProposer::teachesSpiders(int box, int teachingKind) {
  return box == kSpiderBox && teachingKind == kSpiderKind;
}

KeepRules::Mechanism LayoutProposer::teachingMechanism(int box, int teachingKind) {
  if (teachesNight(box, teachingKind)) return KeepRules::Mechanism::None;
  if (box == kWeightBox && teachingKind == kWeightKind) return KeepRules::Mechanism::Weight;
  return mechanismOf(box);
}

bool LayoutProposer::canPropose(int box) { return box >= 1 && box <= kLastBox; }

bool LayoutProposer::lessonRules() const { return rules_ >= BoxRules::kLessonRules; }

int LayoutProposer::ownPictureTop() const {
  return lessonRules() ? kOwnPictureTop : LevelLayout::kTopBar;
}

void LayoutProposer::lowerOwnPicture(LevelLayout& layout, LevelLayout::Piece& hook) const {
  if (hook.y >= ownPictureTop()) return;
  LevelLayout others = layout;
  others.pieces.erase(others.pieces.begin() + (&hook - layout.pieces.data()));
  LevelLayout::Piece lowered = hook;
  lowered.y = ownPictureTop();
  if (others.fits(lowered)) hook.y = lowered.y;
}

// Box 1 teaches a rope at rest, a swinging rope and two ropes; box 2 its
// bubble with words and without; box 6 its sliding hooks, wheels and
// turning spikes one by one; box 7 its bouncers and its spiders; box 14 its
// lantern with words and without, then the night and its light bulb; box 15
// its rockets and weights; box 17 teaches nothing.
int LayoutProposer::teachingKinds(int box) {
  switch (box) {
    case 1:
    case 6:
    case 14: return 3;
    case 2:
    case 7:
    case 15: return 2;
    case kLastBox: return 0;
    default: return 1;
  }
}

std::vector<int> LayoutProposer::mixInsFor(int box, bool teaching, uint32_t seed) {
  const int earlier = box - kFirstMixedBox;
  if (teaching || earlier <= 0) return {};
  const auto boxAt = [&](uint32_t draw) {
    return kFirstMixedBox + static_cast<int>(draw % static_cast<uint32_t>(earlier));
  };
  std::vector<int> mixIns;
  const auto add = [&mixIns](int mixedBox) {
    if (std::ranges::count(mixIns, mixedBox) == 0) mixIns.push_back(mixedBox);
  };
  // Another box than the seed's own, drawn by `draw`.
  const auto other = [&](uint32_t draw) {
    return boxAt(seed + 1 + draw % static_cast<uint32_t>(earlier - 1));
  };
  if (box == kLastBox) {
    add(boxAt(seed));
    add(other(seed / static_cast<uint32_t>(earlier)));
    if (seed % 3 == 0) add(other(seed / 7));
    return mixIns;
  }
  if (seed % static_cast<uint32_t>(earlier + kPlainSeeds) >= static_cast<uint32_t>(earlier)) {
    return mixIns;
  }
  add(boxAt(seed));
  if (box >= kSecondMixInFrom && (seed / 5) % 4 == 0) add(other(seed / 3));
  return mixIns;
}

std::set<int> LayoutProposer::boxesOf(const LevelLayout& layout) {
  std::set<int> boxes;
  for (const LevelLayout::Piece& piece : layout.pieces) {
    if (const int box = boxOfPiece(piece); box > 0) boxes.insert(box);
  }
  return boxes;
}

LevelLayout LayoutProposer::propose(int box, bool teaching, int teachingKind,
                                    Random& random) const {
  return propose(box, teaching, teachingKind, {}, random);
}

LevelLayout LayoutProposer::propose(int box, bool teaching, int teachingKind,
                                    const std::vector<int>& mixIns, Random& random) const {
  LevelLayout layout;
  const auto wanted = [&](int since) {
    return box == since || (!teaching && std::ranges::count(mixIns, since) > 0);
  };
  if (wanted(5)) {
    addHalvesAndRopes(layout, teaching, random);
  } else {
    addCandyAndRopes(layout, box, teaching, teachingKind, wanted(14), random);
  }
  // A night level has fewer earlier objects: its bulb and rope take room.
  // The night's lesson shows it alone.
  const bool nightLesson = teaching && teachesNight(box, teachingKind);
  const bool asOften = box == 14 || box == kLastBox || rules_ >= BoxRules::kVarietyRules;
  const bool night = nightLesson || (!teaching && wanted(14) &&
                                     random.nextFloat() < (asOften ? kNight : kNightMixIn));
  // By the lesson rules a sock puzzle of the socks' own box has one
  // grabbing hook, the one that catches the socks' throw: another took the
  // candy before the first sock in most of its tries. A puzzle of the gaps'
  // own box has one too, under the gap where the mouse lets the candy go.
  const bool catchesOnly = lessonRules() && (box == kSockBox || box == kGapsBox) && !teaching;
  if (!teaching && random.nextFloat() < kGrabbingHook && !catchesOnly) {
    addGrabbingHook(layout, random);
  }
  // Box 2's first teaching kind sends its bubble into the top right corner.
  if (wanted(2)) addBubbles(layout, teaching && box == 2, box == kBubbleBox, random);
  if (wanted(3)) addPumps(layout, teaching && box == 3, random);
  if (wanted(4)) addSocks(layout, teaching && box == 4, box == 4, random);
  // By the lesson rules the spiders' lesson shows its spider alone.
  const bool spiderLesson = teaching && lessonRules() && teachesSpiders(box, teachingKind);
  if (wanted(7) && !spiderLesson) addBouncers(layout, teaching && box == 7, random);
  if (box == 9) {
    addBelts(layout, teaching, true, random);
    // By the lesson rules its bar stands beside the candy's way, as the
    // last box's does: low on the map it barred the way of most tries.
    if (!teaching) addElectricSpikes(layout, lessonRules(), random);
  } else if (wanted(9)) {
    addWorkshop(layout, box == kLastBox, random);
  }
  if (wanted(10)) addHiveHooks(layout, teaching && box == 10, random);
  if (wanted(11)) addDiscs(layout, teaching && box == 11, random);
  if (wanted(12)) addGhosts(layout, teaching && box == 12, random);
  if (wanted(13)) addSteamTubes(layout, teaching && box == 13, box == 13, random);
  if (wanted(14) && !nightLesson) addLanterns(layout, teaching && box == 14, random);
  if (wanted(15)) addPantry(layout, teaching && box == 15, teachingKind, random);
  if (wanted(16)) addGaps(layout, teaching && box == kGapsBox, box == kGapsBox, random);
  if (night) addNight(layout);
  // By the lesson rules the bubble's own puzzles draw their spikes clear of
  // what lies before them too, as later boxes do.
  const bool clearSpikes = box >= kClearFrom || (box == kBubbleBox && lessonRules());
  if (!teaching && random.nextFloat() < kSpikes) addSpikes(layout, clearSpikes, random);
  if (wanted(6)) addPuzzle(layout, teaching && box == 6, teachingKind, random);
  if (wanted(8)) addGravitySwitch(layout, teaching && box == 8, random);
  return layout;
}

// Belts under the hooks, electric spikes, or both; in the last box electric
// spikes always, beside the candy's way (they are its rarest objects).
void LayoutProposer::addWorkshop(LevelLayout& layout, bool lastBox, Random& random) const {
  const int which = random.nextInt(3);
  if (which != 1) addBelts(layout, false, false, random);
  if (which != 0 || lastBox) addElectricSpikes(layout, lastBox, random);
}

// The candy hangs from one to a few ropes whose hooks lie above it: more in
// later boxes. From box 7 on a spider may sit on a rope's hook. Box 2's first
// teaching kind hangs the candy on the right, so that its bubble rises into
// the top right corner.
void LayoutProposer::addCandyAndRopes(LevelLayout& layout, int box, bool teaching, int teachingKind,
                                      bool high, Random& random) const {
  if (teaching && box == 1) {
    addTeachingRopes(layout, teachingKind, random);
    return;
  }
  // By the lesson rules the bubble's lessons lift their candy round a hook
  // aside, and its own puzzles swing it into the bubble: a bubble under a
  // candy hanging at random lifts it straight up off the map, and popped it
  // falls back down the same column, where the drop and a lazy player's
  // taps take it too (lifted as the lessons lift it, every puzzle kept
  // took their shape).
  if (box == kBubbleBox && lessonRules()) {
    if (teaching) {
      addBubbleLift(layout, random);
    } else {
      addBubbleSwing(layout, random);
    }
    return;
  }
  if (teaching && box == kPuzzleBox && teachingKind == kWheelKind && lessonRules()) {
    addWheelLesson(layout, random);
    return;
  }
  if (teaching && box == kSockBox && lessonRules()) {
    addSockLesson(layout, random);
    return;
  }
  if (teaching && box == kBouncerBox && !teachesSpiders(box, teachingKind) && lessonRules()) {
    addBouncerLesson(layout, random);
    return;
  }
  if (teaching && box == kWeightBox && teachingKind == kWeightKind && lessonRules()) {
    addWeightLesson(layout, random);
    return;
  }
  // The night's lesson hangs the candy between two taut ropes as box 1's
  // last lesson does: the dark and its light are all that is new in it, and
  // ropes that may hang slack rarely leave a moment wide enough to learn by.
  // It hangs lower: its long words take the map's top.
  if (teaching && teachesNight(box, teachingKind)) {
    addTeachingRopes(layout, kBetweenTwoHooks, random, kNightLessonLower);
    return;
  }
  const int cx = teaching ? random.rangeInt(110, 210) : random.rangeInt(60, 260);
  const int cy = teaching ? random.rangeInt(110, 170) : random.rangeInt(90, high ? kHighest : 220);
  // By the lesson rules some lessons hang the candy at rest straight under
  // its hook (hangsAtRest): cut alone, at any moment, it falls down its
  // column. A sliding hook stands low enough for its sign over it, a hook
  // that a belt, a helicopter or a disc moves low enough for its picture;
  // the candy over the turning bar hangs high and right of the middle: the
  // creature it falls to stands clear of the level's caption, with room for
  // the stars on the fall past the bar. The steam's, the belts' and the
  // socks' own puzzles hang it so too: steam across a falling candy's way
  // blows it to a side or off the map in most plays, a hook drawn at random
  // lies too high for a belt under it in half of them, and a candy swinging
  // from its hooks missed the sock under it in most tries.
  if (lessonRules() && (teaching ? hangsAtRest(box, teachingKind)
                                 : box == kSteamBox || box == kBeltBox || box == kSockBox)) {
    const bool slider = box == kPuzzleBox && teachingKind == kSliderKind;
    const bool spikes = box == kPuzzleBox && teachingKind == kSpikesKind;
    const bool moved = movesTheHook(box);
    const bool blown = box == kSteamBox || box == kWeightBox;
    const int x = spikes  ? random.rangeInt(kSpikesCandyLeft, kSpikesCandyRight)
                  : blown ? random.rangeInt(kSteamCandyLeft, kSteamCandyRight)
                          : cx;
    const int top = slider ? kSliderTop : moved ? ownPictureTop() : kRestingHookTop;
    // A puzzle's candy, drawn higher than a lesson's, hangs low enough for
    // its rope under that top.
    const int y =
        std::max(top + kRestingRope,
                 slider   ? cy + kSliderLower
                 : moved  ? cy + kMovedHookLower
                 : spikes ? random.rangeInt(kRestingHookTop + kRestingRope, kHighSpikesCandy)
                          : cy);
    const int length = random.rangeInt(kRestingRope, std::max(kRestingRope, y - top));
    layout.add("candy", x, y);
    layout.add("grab", x, y - length, {{"length", number(length)}, {"radius", "-1"}});
    return;
  }
  layout.add("candy", cx, cy);
  const int most = 2 + (box >= 6 ? 1 : 0) + (box >= 12 ? 1 : 0);
  const bool twoRopes = teaching && std::ranges::count(kTwoRopeTeaching, box) > 0;
  const int ropes = twoRopes ? 2 : teaching ? 1 : random.rangeInt(1, most);
  for (int i = 0; i < ropes; ++i) {
    // The spiders' lesson puts one on the first rope.
    const auto hasSpider = [&] {
      return teaching ? i == 0 && teachesSpiders(box, teachingKind)
                      : box >= 7 && random.nextFloat() < kSpider;
    };
    // By the lesson rules a spider's hook stands lower, drawn clear there.
    const std::optional<bool> spiderFirst =
        lessonRules() ? std::optional<bool>(hasSpider()) : std::nullopt;
    // By the lesson rules a lesson's candy on one rope swings no farther
    // than the map's side walls, in view before the player acts.
    const bool inView = teaching && ropes == 1 && lessonRules();
    LevelLayout::Piece& hook = addClear(
        layout,
        [&] {
          LevelLayout::Piece drawn = ropeHook(cx, cy, 130, random);
          for (int draw = 1; inView && !swingsInView(drawn, cx) && draw < kSwingDraws; ++draw) {
            drawn = ropeHook(cx, cy, 130, random);
          }
          if (spiderFirst.value_or(false)) drawn.y = std::max(drawn.y, ownPictureTop());
          return drawn;
        },
        box >= kClearFrom ? kClearDraws : 1);
    if (spiderFirst.value_or(false) || (!spiderFirst && hasSpider())) {
      hook.attributes.emplace_back("spider", "true");
    }
  }
}

void LayoutProposer::addTeachingRopes(LevelLayout& layout, int teachingKind, Random& random,
                                      int lower) const {
  const int hx = random.rangeInt(120, 200);
  const int hy = random.rangeInt(58, 90);
  if (teachingKind == 0) {
    // Right of the middle: the creature under it stands clear of the
    // level's caption in the bottom left corner. By the lesson rules
    // farther right, so that the words have the map's left part clear of
    // its fall (kept farther off it for the other devices' ways).
    const int x = lessonRules() ? random.rangeInt(kRestingCutLeft, kRestingCutRight)
                                : random.rangeInt(170, 220);
    // At rest high up, straight under its hook, the rope as long as the way
    // to it: the stars have room on its fall.
    const int length = random.rangeInt(35, 55);
    layout.add("candy", x, hy + length);
    layout.add("grab", x, hy, {{"length", number(length)}, {"radius", "-1"}});
    return;
  }
  if (teachingKind == 1) {
    // Taut to one side: it swings, slowly enough at the end of its swing
    // that a cut there has half a second to be made (a swing from near
    // the hook's height is too fast for a new player).
    const int side = random.nextFloat() < 0.5f ? -1 : 1;
    const int dx = side * random.rangeInt(40, 65);
    const int dy = random.rangeInt(35, 70);
    layout.add("candy", hx + dx, hy + dy);
    const int length = static_cast<int>(std::lround(std::hypot(dx, dy)));
    layout.add("grab", hx, hy, {{"length", number(length)}, {"radius", "-1"}});
    return;
  }
  // Between two hooks, both ropes taut.
  const int cx = random.rangeInt(130, 190);
  const int cy = random.rangeInt(130, 170) + lower;
  layout.add("candy", cx, cy);
  for (const int side : {-1, 1}) {
    const int x = cx + side * random.rangeInt(60, 100);
    const int y = random.rangeInt(70, 100) + lower;
    const int length = static_cast<int>(std::lround(std::hypot(x - cx, y - cy)));
    layout.add("grab", x, y, {{"length", number(length)}, {"radius", "-1"}});
  }
}

void LayoutProposer::addBubbleLift(LevelLayout& layout, Random& random) const {
  const int rope = random.rangeInt(kLiftRope, kLongestLiftRope);
  const int hookX = random.rangeInt(kLiftHookLeft, kLiftHookRight);
  const int hookY = rope + random.rangeInt(kLiftTop, kLowestLiftTop);
  // Over the lifting hook, as high as its slack rope lets the candy hang.
  const int reach = rope - kLiftSlack;
  const int aside = random.rangeInt(kBubbleAside, kBubbleFarthestAside);
  const int over = static_cast<int>(std::sqrt(std::max(0, reach * reach - aside * aside)));
  const int x = hookX - aside;
  const int y = hookY - random.rangeInt(0, over);
  layout.add("candy", x, y);
  const int holding = random.rangeInt(kRestingRope, kRestingRope + 30);
  layout.add("grab", x, y - holding, {{"length", number(holding)}, {"radius", "-1"}});
  layout.add("grab", hookX, hookY, {{"length", number(rope)}, {"radius", "-1"}});
  layout.add("bubble", x, y + random.rangeInt(kBubbleUnder, kBubbleFarthestUnder));
}

void LayoutProposer::addSockLesson(LevelLayout& layout, Random& random) const {
  const int restX = layout.mapWidth / 2 + random.rangeInt(kSwingRestLeast, kSwingRestMost);
  const int restY = random.rangeInt(kSwingRestTop, kSwingRestBottom);
  layout.add("candy", restX, restY);
  addHoldingRopes(layout, restX, restY, random);
  const int across = random.rangeInt(kSwingAcross, kSwingFarthestAcross);
  const double rise = random.rangeFloat(kSwingLeastRise, kSwingRise) * kRadians;
  const int hookX = restX + across;
  tieTaut(layout, hookX, static_cast<int>(std::lround(restY - across * std::tan(rise))), restX,
          restY);
  // A sock's angle: 90 opens it downwards (see addSocks).
  const int farEnd = 2 * hookX - restX;
  const int inX = farEnd - random.rangeInt(kSwingEndIn, kSwingEndFarthestIn);
  const int inY = restY + random.rangeInt(kSwingEndLower, kSwingEndLowest);
  layout.add("sock", inX, inY, {{"group", "0"}, {"angle", "90"}});
  addClear(
      layout,
      [&]() -> LevelLayout::Piece {
        const int outX = restX - random.rangeInt(kOutSockNearest, kOutSockFarthest);
        const int outY = random.rangeInt(kOutSockTop, kOutSockLowest);
        return {"sock", outX, outY, {{"group", "0"}, {"angle", "90"}}};
      },
      kSwingDraws);
}

void LayoutProposer::addHoldingRopes(LevelLayout& layout, int x, int y, Random& random) {
  for (const int side : {-1, 1}) {
    const int aside = random.rangeInt(kHolderAside, kHolderFarthestAside);
    const int over = random.rangeInt(kHolderRope, kHolderLongestRope);
    tieTaut(layout, x + side * aside, y - over, x, y);
  }
}

void LayoutProposer::tieTaut(LevelLayout& layout, int hookX, int hookY, int x, int y) {
  const double rope = std::hypot(hookX - x, hookY - y);
  layout.add("grab", hookX, hookY,
             {{"length", number(static_cast<int>(std::lround(rope)))}, {"radius", "-1"}});
}

void LayoutProposer::addBouncerLesson(LevelLayout& layout, Random& random) const {
  // The side of the swinging hook; the candy rests on the other.
  const int side = random.nextFloat() < 0.5f ? -1 : 1;
  const int middle = layout.mapWidth / 2;
  const int restX = middle - side * random.rangeInt(kBounceRestLeast, kBounceRestMost);
  const int restY = random.rangeInt(kBounceRestTop, kBounceRestBottom);
  const int hookX = middle + side * random.rangeInt(kBounceHookLeast, kBounceHookMost);
  const int hookY = random.rangeInt(kBounceHookTop, kBounceHookBottom);
  layout.add("candy", restX, restY);
  addHoldingRopes(layout, restX, restY, random);
  tieTaut(layout, hookX, hookY, restX, restY);
  const double swing = std::hypot(hookX - restX, hookY - restY) + kSwingStretch;
  const double x =
      restX + random.rangeFloat(kBouncerAlong, kBouncerFarthestAlong) * (hookX - restX);
  const double y = hookY + std::sqrt(std::max(0.0, swing * swing - (x - hookX) * (x - hookX)));
  const int size = random.rangeInt(1, 2);
  layout.add(
      size == 1 ? "bouncer1" : "bouncer2", static_cast<int>(std::lround(x)),
      static_cast<int>(std::lround(y)),
      {{"size", number(size)}, {"angle", number(random.rangeInt(-kBouncerTilt, kBouncerTilt))}});
}

// Two halves side by side, each on one or two ropes of its own (a left
// half's hooks say so): they must meet to make the candy the creature eats.
void LayoutProposer::addHalvesAndRopes(LevelLayout& layout, bool teaching, Random& random) const {
  if (lessonRules()) {
    addHalvesOnArc(layout, !teaching, random);
    return;
  }
  layout.twoParts = true;
  const int cx = random.rangeInt(100, 220);
  const int cy = random.rangeInt(100, 200);
  const int apart = teaching ? random.rangeInt(25, 45) : random.rangeInt(35, 90);
  for (const bool left : {true, false}) {
    const int x = left ? cx - apart : cx + apart;
    layout.add(left ? "candyL" : "candyR", x, cy);
    const int ropes = teaching ? 1 : random.rangeInt(1, 2);
    for (int i = 0; i < ropes; ++i) {
      LevelLayout::Piece hook = ropeHook(x, cy, 120, random);
      if (left) hook.attributes.emplace_back("part", "L");
      layout.add(hook.name, hook.x, hook.y, std::move(hook.attributes));
    }
  }
}

void LayoutProposer::addHalvesOnArc(LevelLayout& layout, bool puzzle, Random& random) const {
  layout.twoParts = true;
  // The arc's hook, its rope's length and the two halves' places on the arc
  // (degrees below the level, the swinging half's nearer it). A puzzle's
  // arc reaches wider, its halves farther apart on it, and no lower: the
  // joined candy has a way to go and the objects it brings room under it.
  const bool mirrored = random.nextFloat() < 0.5f;
  const auto x = [&](double at) {
    const int on = static_cast<int>(std::lround(at));
    return mirrored ? layout.mapWidth - on : on;
  };
  const int hx = puzzle ? random.rangeInt(60, 130) : random.rangeInt(70, 110);
  const int hy = puzzle ? random.rangeInt(55, 85) : random.rangeInt(60, 90);
  const double arc = puzzle ? random.rangeFloat(75, 115) : random.rangeFloat(80, 110);
  const double swinging =
      (puzzle ? random.rangeFloat(10, 30) : random.rangeFloat(20, 35)) * kRadians;
  const double resting = swinging + random.rangeFloat(35, 50) * kRadians;
  const int sy = clampY(hy + arc * std::sin(swinging));
  const int ry = clampY(hy + arc * std::sin(resting));
  const int sx = x(hx + arc * std::cos(swinging));
  const int rx = x(hx + arc * std::cos(resting));
  // The resting half's rope hangs straight, its hook under the arc's rope.
  const double underArcRope = hy + (arc * std::cos(resting)) * std::tan(swinging) + kUnderArcRope;
  const int restingRope = random.rangeInt(
      kLeastHalfRope, std::max(kLeastHalfRope, static_cast<int>(ry - underArcRope)));
  // The swinging half's outer rope pulls it up and out.
  const int outward = mirrored ? -1 : 1;
  const int outerX = std::clamp(sx + outward * random.rangeInt(30, 60), 25, 295);
  const int outerY = clampY(sy - random.rangeInt(40, 70));
  const auto rope = [](int fromX, int fromY, int toX, int toY) {
    return number(static_cast<int>(std::lround(std::hypot(toX - fromX, toY - fromY))));
  };
  // A puzzle's resting half is held now and then by a second taut rope,
  // up and out on the far side from the arc's hook: the joined candy hangs
  // on one more rope to cut.
  std::vector<std::pair<int, int>> restingHooks = {{rx, ry - restingRope}};
  if (puzzle && random.nextFloat() < kSecondRestingRope) {
    restingHooks.emplace_back(std::clamp(rx + outward * random.rangeInt(40, 80), 25, 295),
                              clampY(ry - random.rangeInt(40, 80)));
  }
  // The left half is the one on the left: the resting one, unless mirrored.
  const auto addHalf = [&](bool left, int at, int height,
                           const std::vector<std::pair<int, int>>& hooks) {
    layout.add(left ? "candyL" : "candyR", at, height);
    for (const auto& [hookX, hookY] : hooks) {
      LevelLayout::Piece& hook = layout.add(
          "grab", hookX, hookY, {{"length", rope(hookX, hookY, at, height)}, {"radius", "-1"}});
      if (left) hook.attributes.emplace_back("part", "L");
    }
  };
  const std::vector<std::pair<int, int>> swingingHooks = {{x(hx), hy}, {outerX, outerY}};
  if (mirrored) {
    addHalf(true, sx, sy, swingingHooks);
    addHalf(false, rx, ry, restingHooks);
  } else {
    addHalf(true, rx, ry, restingHooks);
    addHalf(false, sx, sy, swingingHooks);
  }
}

void LayoutProposer::addGrabbingHook(LevelLayout& layout, Random& random) const {
  layout.add("grab", random.rangeInt(40, 280), random.rangeInt(180, 330),
             {{"radius", number(random.rangeInt(45, 70))}});
}

void LayoutProposer::addSpikes(LevelLayout& layout, bool clear, Random& random) const {
  const int count = random.rangeInt(1, 2);
  static const char* const kKinds[] = {"spike1", "spike2"};
  static const int kAngles[] = {0, 0, 90, 45, -45};
  for (int i = 0; i < count; ++i) {
    const int kind = random.nextInt(2);
    if (!clear) {
      layout.add(kKinds[kind], random.rangeInt(40, 280), random.rangeInt(240, 440),
                 {{"size", number(kind + 1)}, {"angle", number(kAngles[random.nextInt(5)])}});
      continue;
    }
    LevelLayout::Piece& spike = addClear(layout, [&]() -> LevelLayout::Piece {
      const int x = random.rangeInt(40, 280);
      const int y = random.rangeInt(240, 440);
      return {kKinds[kind], x, y, {{"size", number(kind + 1)}}};
    });
    spike.attributes.emplace_back("angle", number(kAngles[random.nextInt(5)]));
  }
}

// A teaching bubble waits under the candy, out of the rope's reach.
void LayoutProposer::addBubbles(LevelLayout& layout, bool teaching, bool ownBox,
                                Random& random) const {
  const LevelLayout::Piece candy = candyOf(layout);
  if (ownBox && lessonRules()) return;  // laid with the candy's ropes
  if (teaching) {
    layout.add("bubble", candy.x + random.rangeInt(-10, 10), candy.y + random.rangeInt(90, 150));
    return;
  }
  const int count = random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool under = i == 0 && random.nextFloat() < 0.5f;
    const int x = under ? clampX(candy.x + random.rangeInt(-40, 40)) : random.rangeInt(50, 270);
    const int y = under ? clampY(candy.y + random.rangeInt(80, 200)) : random.rangeInt(180, 400);
    layout.add("bubble", x, y);
  }
}

// Pumps stand by a wall or under the candy's region, blowing across the
// candy's way; a teaching pump blows sideways at the candy's fall.
void LayoutProposer::addPumps(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = candyOf(layout);
  const int count = teaching ? 1 : random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    // A tablet's pump reaches half as far against the level: the pump
    // stands near the candy's column so that its blast reaches the candy
    // on every device.
    // By the lesson rules a teaching pump stands between the candy and
    // the nearer side and blows at the candy itself: the candy swings towards
    // the middle of the map, where the creature stands.
    const bool atCandy = teaching && lessonRules();
    const bool left = atCandy    ? candy.x < 160
                      : teaching ? candy.x > 160
                                 : random.nextFloat() < 0.5f;
    const int beside = random.rangeInt(kPumpNearest, kPumpFarthest);
    const int x = std::clamp(left ? candy.x - beside : candy.x + beside, 25, 295);
    if (atCandy) {
      const int y = clampY(candy.y + random.rangeInt(-kPumpOver, kPumpUnder));
      layout.add("pump", x, y,
                 {{"angle", number(angleTowards(static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(candy.x),
                                                static_cast<float>(candy.y)))}});
      continue;
    }
    const int y =
        clampY(candy.y + (teaching ? random.rangeInt(40, 120) : random.rangeInt(-40, 160)));
    const float towardsX = teaching ? static_cast<float>(candy.x)
                                    : static_cast<float>(candy.x + random.rangeInt(-30, 30));
    const float towardsY =
        teaching ? static_cast<float>(y) : static_cast<float>(candy.y + random.rangeInt(0, 150));
    layout.add("pump", x, y,
               {{"angle", number(angleTowards(static_cast<float>(x), static_cast<float>(y),
                                              towardsX, towardsY))}});
  }
}

// A sock puzzle's second sock stands this high on the map by the lesson
// rules, with room under it for the hook that catches its throw, the
// candy's swing on that hook and the creature under the swing. The hook
// grabs with a radius this wide, its middle under the reach of its grab by
// this much (the candy comes out of the sock clear of it) and aside from
// the throw by this share of its reach: the candy caught off its middle
// swings on.
constexpr int kHighestThrow = 85, kLowestThrow = 120;
constexpr int kLeastCatch = 40, kWidestCatch = 50;
constexpr int kUnderReach = 5, kFarUnderReach = 25;
constexpr float kLeastAside = 0.4f, kMostAside = 0.85f;

// A pair of socks: the first lies under the candy's fall and takes it (its
// mouth upwards), the other throws it back out somewhere else. In the socks'
// own box the other throws it down (a teaching level's straight down, a
// puzzle's within kDownTilt of it): a sock's throw grows with the device's
// scale, so a sideways throw that feeds Gulpo on a phone flies past him on a
// tablet, while a throw downwards lands alike on every device.
void LayoutProposer::addSocks(LevelLayout& layout, bool teaching, bool throwsDown,
                              Random& random) const {
  if (teaching && lessonRules()) return;  // laid with the candy's ropes
  constexpr int kDown = 90;
  constexpr int kDownTilt = 20;
  const LevelLayout::Piece candy = candyOf(layout);
  // By the lesson rules a sock puzzle of the socks' own box throws the
  // candy down past a hook that grabs it, from a higher second sock; its
  // candy hangs at rest straight over the first.
  const bool catches = throwsDown && !teaching && lessonRules();
  const int inX =
      clampX(candy.x + (teaching || catches ? random.rangeInt(-5, 5) : random.rangeInt(-50, 50)));
  const int inY = clampY(candy.y + random.rangeInt(90, 170));
  const bool outLeft = inX > 160;
  const int outX = outLeft ? random.rangeInt(35, std::max(40, inX - 110))
                           : random.rangeInt(std::min(280, inX + 110), 285);
  const int outY =
      catches ? random.rangeInt(kHighestThrow, kLowestThrow) : random.rangeInt(150, 350);
  // A sock sends along (0, -1) turned by its angle plus the quarter turn it
  // is given when built: -90 opens upwards, 90 downwards.
  const int sideways = throwsDown
                           ? 0
                           : angleTowards(static_cast<float>(outX), static_cast<float>(outY),
                                          outLeft ? 320.0f : 0.0f,
                                          static_cast<float>(outY - random.rangeInt(0, 250))) -
                                 90;
  const int tilt = throwsDown && !teaching ? random.rangeInt(-kDownTilt, kDownTilt) : 0;
  const int outAngle = throwsDown ? kDown + tilt : sideways;
  layout.add("sock", inX, inY, {{"group", "0"}, {"angle", "-90"}});
  layout.add("sock", outX, outY, {{"group", "0"}, {"angle", number(outAngle)}});
  if (catches) layout.pieces.push_back(catchingHook(layout, outX, outY, tilt, random));
}

LevelLayout::Piece LayoutProposer::catchingHook(const LevelLayout& layout, int x, int y, int tilt,
                                                Random& random) {
  const int radius = random.rangeInt(kLeastCatch, kWidestCatch);
  // The hook takes the candy this near (its radius and 15 units more).
  const int reach = radius + 15;
  const int depth = reach + random.rangeInt(kUnderReach, kFarUnderReach);
  // The throw along the sock's angle, 90 + tilt: down, and aside by its tilt.
  const double throwX = x - depth * std::tan(tilt * kRadians);
  // Towards the middle of the map: the candy caught on its outer side
  // swings on over the map, not off it.
  const int side = throwX < layout.mapWidth / 2 ? 1 : -1;
  const double aside = random.rangeFloat(kLeastAside, kMostAside) * reach;
  return {"grab", clampX(throwX + side * aside), clampY(y + depth), {{"radius", number(radius)}}};
}

// Bouncers stand in the candy's fall, tilted to throw it aside; a teaching
// one lies right under the candy.
void LayoutProposer::addBouncers(LevelLayout& layout, bool teaching, Random& random) const {
  if (teaching && lessonRules()) return;  // laid with the candy's ropes
  const LevelLayout::Piece candy = candyOf(layout);
  const int count = teaching ? 1 : random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool under = teaching || (i == 0 && random.nextFloat() < 0.5f);
    const int x = under ? clampX(candy.x + random.rangeInt(-15, 15)) : random.rangeInt(50, 270);
    const int y = under ? clampY(candy.y + random.rangeInt(100, 180)) : random.rangeInt(200, 420);
    const int size = random.rangeInt(1, 2);
    layout.add(size == 1 ? "bouncer1" : "bouncer2", x, y,
               {{"size", number(size)}, {"angle", number(random.rangeInt(-40, 40))}});
  }
}

LevelLayout::Piece& LayoutProposer::addClear(LevelLayout& layout,
                                             const std::function<LevelLayout::Piece()>& draw,
                                             int draws) {
  LevelLayout::Piece piece = draw();
  for (int i = 1; i < draws && !layout.fits(piece); ++i) piece = draw();
  return layout.add(piece.name, piece.x, piece.y, std::move(piece.attributes));
}

std::vector<size_t> LayoutProposer::ropeHooks(const LevelLayout& layout) {
  std::vector<size_t> hooks;
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const LevelLayout::Piece& piece = layout.pieces[i];
    if (piece.name == "grab" && piece.attribute("radius") == "-1" &&
        piece.y >= LevelLayout::kTopBar)
      hooks.push_back(i);
  }
  return hooks;
}

void LayoutProposer::underRopeHooks(
    LevelLayout& layout, bool teaching, Random& random,
    const std::function<bool(const LevelLayout::Piece&)>& layUnder) {
  const std::vector<size_t> hooks = ropeHooks(layout);
  if (hooks.empty()) return;
  const int count = teaching ? 1 : random.rangeInt(1, std::min<int>(2, hooks.size()));
  const size_t first = static_cast<size_t>(random.nextInt(static_cast<int>(hooks.size())));
  for (int i = 0; i < count; ++i) {
    const LevelLayout::Piece hook = layout.pieces[hooks[(first + i) % hooks.size()]];
    for (int attempt = 0; attempt < 4; ++attempt) {
      if (layUnder(hook)) break;
    }
  }
}
