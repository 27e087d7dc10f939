// Box 15: rockets that push the candy once it touches them, and weights the
// candy picks up (a tap on the candy drops one again).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "LayoutProposer.h"

namespace {

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

constexpr int kTop = LevelLayout::kTopBar;
constexpr double kDegrees = std::numbers::pi / 180;

// A lesson's steam tube stands this far back from the swing's bottom along
// its steam's way: the weak steam reaches about 50 units.
constexpr int kLeastSteamBack = 35, kMostSteamBack = 50;
// By the lesson rules a lesson's rocket waits this far beside the resting
// candy, away from the steam: clear of it at rest (it lights when their
// boxes meet, some 55 units apart), in its swing's way once blown.
constexpr int kRocketAside = 62, kRocketAsideMore = 10;
// A lesson's weight lies this share of the candy's swing up from its bottom:
// far enough from the candy's start for the player to see it taken.
constexpr double kWeightOnSwing = 0.25;

// By the lesson rules the weight's lesson swings its candy from a start on
// one side, this far across from its rope's hook, to the far end of its
// swing on the other side (this far across the map), its rope this far from
// upright at the start: the nearer level, the lower the swing's bottom
// lies under its far end, room for the stars under the creature.
constexpr int kWeightSwingAcross = 90, kWeightSwingFarthest = 107;
constexpr int kWeightFarEndLeast = 240, kWeightFarEndMost = 252;
constexpr double kWeightStartLeast = 70, kWeightStartMost = 88;
constexpr int kWeightStartInside = 40;
// The rope that holds the candy at its start hangs straight over it, this
// long. These ranges are wide: a lesson alike to one found is the same
// lesson again, and the generator looks for two apart.
constexpr int kWeightHolder = 40, kLongestWeightHolder = 90;
// The candy cut down from its start swings to a far end this much lower
// than its start (its rope stretches as it swings on it alone) from the
// start most nearly level, a little less for each degree nearer upright
// (it swings slower).
constexpr double kFarEndLower = 78, kFarEndLowerEachDegree = 0.85;
// An upright tube's nozzle stands this far short of the far end of the
// swing, and that far end this far over the nozzle, where the weak steam
// stops the candy (its column reaches some 51 units over the nozzle, the
// candy's own box round it). The weight lies in the steam straight over
// the nozzle, this high: the candy the column stops rises into it (it
// takes a weight within some 55 units), and so does every light candy on
// its way up the column to the creature, however it came there; under the
// creature's picture, clear of the tube's (their rooms reach 41 units).
constexpr int kFarEndShort = 0, kFarEndShortest = 16;
constexpr int kFarEndOverNozzle = 55, kFarEndHighestOverNozzle = 75;
constexpr int kWeightOverNozzle = 41, kWeightHighestOverNozzle = 46;
// The strong steam holds a light candy this far over its nozzle (the weak
// some 51, the medium some 112): the creature stands there, high enough
// for its picture to keep clear of the tube and the weight. It stands on
// the map's lower part, the tube's picture on the map.
constexpr int kStrongHold = 160;
constexpr int kLowestHold = 235, kLowestNozzle = 410;

// A rocket's push, and its flight in seconds: enough to carry the candy a
// good part of the screen against its fall, not off it at once.
constexpr int kLeastImpulse = 3;
constexpr int kMostImpulse = 9;
constexpr float kShortestFlight = 0.5f;
constexpr float kLongestFlight = 1.5f;

std::string seconds(float value) {
  const int tenths = static_cast<int>(value * 10 + 0.5f);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// A rocket pushing along `angle` (degrees, as level files give it: 0 pushes
// right, -90 up).
void addRocket(LevelLayout& layout, int x, int y, int angle, Random& random) {
  layout.add("rocket", x, y,
             {{"angle", std::to_string(angle)},
              {"impulse", std::to_string(random.rangeInt(kLeastImpulse, kMostImpulse))},
              {"time", seconds(random.rangeFloat(kShortestFlight, kLongestFlight))}});
}

// Up and to one side, or straight sideways: a rocket that only pushed down
// would do what the fall does.
int rocketAngle(bool towardsLeft, Random& random) {
  const int slant = random.rangeInt(0, 70);
  return towardsLeft ? -180 + slant : -slant;
}

}  // namespace

// A teaching level shows rockets (kind 0) or a weight (kind 1); a later one
// has rockets, a weight, or both.
void LayoutProposer::addPantry(LevelLayout& layout, bool teaching, int teachingKind,
                               Random& random) const {
  if (teaching) {
    if (teachingKind == 0) {
      addRockets(layout, true, random);
    } else {
      addWeights(layout, true, random);
    }
    return;
  }
  const float pick = random.nextFloat();
  if (pick < 0.75f) addRockets(layout, false, random);
  if (pick > 0.45f) addWeights(layout, false, random);
}

// A teaching rocket waits under the candy and pushes it up towards the
// side with more room; later ones wait under it or anywhere lower.
void LayoutProposer::addRockets(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // By the lesson rules the candy hangs at rest and a tube blows at it as
  // in the steam's lesson; the rocket waits where the blown candy's swing
  // first takes it, pushing it on away from the tube, level or upwards.
  if (teaching && lessonRules()) {
    const bool fromLeft = addTubeAtRestingCandy(layout, random);
    const int aside = random.rangeInt(kRocketAside, kRocketAside + kRocketAsideMore);
    addRocket(layout, candy.x + (fromLeft ? aside : -aside), restingY(candy),
              rocketAngle(!fromLeft, random), random);
    return;
  }
  if (teaching) {
    addRocket(layout, inside(candy.x + random.rangeInt(-8, 8), 40, 280),
              inside(candy.y + random.rangeInt(70, 130), kTop, 420),
              rocketAngle(candy.x > 160, random), random);
    return;
  }
  const int count = random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool under = i == 0 && random.nextFloat() < 0.6f;
    const int x =
        under ? inside(candy.x + random.rangeInt(-30, 30), 40, 280) : random.rangeInt(40, 280);
    const int y =
        under ? inside(candy.y + random.rangeInt(60, 160), kTop, 420) : random.rangeInt(150, 420);
    addRocket(layout, x, y, rocketAngle(random.nextFloat() < 0.5f, random), random);
  }
}

// A weight lies in the candy's way. By older rules a lesson's weight lies on
// the swing of the candy left on one rope, low on it, and steam blows up and
// across the swing's bottom: the heavy candy hangs there hardly moved; a tap
// drops the weight and the steam swings the light candy up, for a cut to
// send it on (a weight teaches nothing where the candy falls through the
// steam: a falling candy is too quick for the steam to push it much, heavy
// or light). By the lesson rules the weight is laid with the candy's ropes
// (addWeightLesson): steam across a swing lifts a light candy too little
// higher than a heavy one for a place of its own.
void LayoutProposer::addWeights(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  if (teaching) {
    if (!lessonRules()) addWeightOnSwing(layout, random);
    return;
  }
  const int x = inside(candy.x + random.rangeInt(-10, 10), 40, 280);
  // Out of reach of the candy swinging on its rope: the player sees it taken.
  const int y = inside(candy.y + random.rangeInt(90, 140), kTop, 380);
  layout.add("load", x, y);
  if (random.nextFloat() < 0.3f) {
    layout.add("load", random.rangeInt(40, 280), random.rangeInt(150, 400));
  }
}

void LayoutProposer::addWeightLesson(LevelLayout& layout, Random& random) const {
  // The far end on the right, the start on the left: a tube low on the
  // left would stand under the level's caption. The start inside the
  // map's side walls.
  const int farX = random.rangeInt(kWeightFarEndLeast, kWeightFarEndMost);
  const int across = std::min(random.rangeInt(kWeightSwingAcross, kWeightSwingFarthest),
                              (farX - kWeightStartInside) / 2);
  const double startDegrees = random.rangeFloat(kWeightStartLeast, kWeightStartMost);
  const double start = startDegrees * kDegrees;
  const int rope = static_cast<int>(std::lround(across / std::sin(start)));
  const int nozzleX = farX - random.rangeInt(kFarEndShort, kFarEndShortest);
  const int nozzleY = random.rangeInt(kLowestHold + kStrongHold, kLowestNozzle);
  const int lower = static_cast<int>(
      std::lround(kFarEndLower - kFarEndLowerEachDegree * (kWeightStartMost - startDegrees)));
  const int x = farX - 2 * across;
  const int y = nozzleY - random.rangeInt(kFarEndOverNozzle, kFarEndHighestOverNozzle) - lower;
  const int hookX = farX - across;
  const int hookY = y - static_cast<int>(std::lround(rope * std::cos(start)));
  layout.add("candy", x, y);
  layout.add("grab", hookX, hookY, {{"length", std::to_string(rope)}, {"radius", "-1"}});
  const int holder = random.rangeInt(kWeightHolder, kLongestWeightHolder);
  layout.add("grab", x, y - holder, {{"length", std::to_string(holder)}, {"radius", "-1"}});
  layout.add("load", nozzleX,
             nozzleY - random.rangeInt(kWeightOverNozzle, kWeightHighestOverNozzle));
  layout.add("steamTube", nozzleX, nozzleY, {{"angle", "0"}});
}

void LayoutProposer::addWeightOnSwing(LevelLayout& layout, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // The rope left when the other is cut (a lesson hangs the candy on two).
  const LevelLayout::Piece hook = layout.pieces[1 + static_cast<size_t>(random.nextInt(2))];
  const int length = std::atoi(hook.attribute("length").c_str());
  const double on = std::atan2(candy.x - hook.x, candy.y - hook.y) * kWeightOnSwing;
  layout.add("load", inside(hook.x + static_cast<int>(length * std::sin(on)), 40, 280),
             inside(hook.y + static_cast<int>(length * std::cos(on)), kTop, 380));
  // Up and across towards the side with more room (45 blows up and right,
  // 315 up and left), from this far back along the steam's way.
  const bool fromLeft = hook.x < 160;
  const int angle = fromLeft ? 45 : 315;
  const double along = angle * kDegrees;
  const int back = random.rangeInt(kLeastSteamBack, kMostSteamBack);
  layout.add("steamTube", inside(hook.x - static_cast<int>(back * std::sin(along)), 45, 275),
             inside(hook.y + length + static_cast<int>(back * std::cos(along)), 150, 440),
             {{"angle", std::to_string(angle)}});
}
