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

// A weight lies in the candy's way. A lesson's weight lies on the swing of
// the candy left on one rope, low on it, and steam blows up and across
// the swing's bottom: the heavy candy hangs there hardly moved; a tap drops
// the weight and the steam swings the light candy up, for a cut to send it
// on (a weight teaches nothing where the candy falls through the steam: a
// falling candy is too quick for the steam to push it much, heavy or light).
void LayoutProposer::addWeights(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  if (teaching) {
    addWeightOnSwing(layout, random);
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
