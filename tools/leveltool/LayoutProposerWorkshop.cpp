#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "LayoutProposer.h"

// Box 9: conveyor belts laid under the ropes' hooks, so that a hook rides
// along the band and swings the candy, and electric spikes that are on and
// off in turns.

namespace {

// Belts and spikes lie this far inside the map.
constexpr float kInside = 15;
constexpr int kBandWidth = 34;
// A hook lies this far at least from either end of its belt.
constexpr int kHookFromEnd = 25;
// Electric spikes stand between these sides; beside the candy's fall, this
// far from its column and this far under it, and no lower than this.
constexpr int kSparkLeft = 40, kSparkRight = 280;
constexpr int kBesideLeast = 100, kBesideMost = 150;
constexpr int kBelowLeast = 40, kBelowMost = 140;
constexpr int kBesideLowest = 280;

// Under the top bar by half the band's width.
bool onMap(float x, float y, const LevelLayout& layout) {
  return x >= kInside && x <= static_cast<float>(layout.mapWidth) - kInside &&
         y >= LevelLayout::kTopBar + kBandWidth / 2 &&
         y <= static_cast<float>(layout.mapHeight) - kInside;
}

// An electric bar's picture reaches this far along it from its middle.
constexpr double kSparkReach = 110;

// Whether the bar's whole picture lies on the map, under the top bar.
bool barOnMap(const LevelLayout::Piece& bar, const LevelLayout& layout) {
  const double radians = std::atof(bar.attribute("angle").c_str()) * std::numbers::pi / 180.0;
  const float dx = static_cast<float>(kSparkReach * std::abs(std::cos(radians)));
  const float dy = static_cast<float>(kSparkReach * std::abs(std::sin(radians)));
  const float x = static_cast<float>(bar.x), y = static_cast<float>(bar.y);
  return onMap(x - dx, y - dy, layout) && onMap(x + dx, y + dy, layout);
}

// Whether the layout's last piece, a bar, lies whole on the map and clear
// of the pieces before it.
bool lastBarClear(const LevelLayout& layout) {
  LevelLayout before = layout;
  before.pieces.pop_back();
  return before.fits(layout.pieces.back()) && barOnMap(layout.pieces.back(), layout);
}

// Seconds written from tenths: 15 gives "1.5".
std::string tenths(int count) {
  return std::to_string(count / 10) + "." + std::to_string(count % 10);
}

// A belt under the hook: the hook lies on its centre line `before` from its
// base point; false when the belt would leave the map. It moves at the
// player's hand half the time, or always when `byHand`. A `fitted` belt
// lies along the hook where it stays on the map, if it can.
bool addBeltUnder(LevelLayout& layout, const LevelLayout::Piece& hook, bool teaching, bool byHand,
                  bool fitted, Random& random) {
  static const int kAngles[] = {0, 0, 0, 15, -15, 30, -30, 180};
  const int angle = teaching ? 0 : kAngles[random.nextInt(8)];
  const double radians = angle * std::numbers::pi / 180.0;
  // The band runs along the angle, counter-clockwise from the right on screen.
  const float dx = static_cast<float>(std::cos(radians));
  const float dy = static_cast<float>(-std::sin(radians));
  const int length = random.rangeInt(140, 260);
  const auto onMapFrom = [&](int before) {
    const float baseX = static_cast<float>(hook.x) - dx * static_cast<float>(before);
    const float baseY = static_cast<float>(hook.y) - dy * static_cast<float>(before);
    return onMap(baseX, baseY, layout) && onMap(baseX + dx * static_cast<float>(length),
                                                baseY + dy * static_cast<float>(length), layout);
  };
  std::vector<int> fitting;
  for (int before = kHookFromEnd; fitted && before <= length - kHookFromEnd; ++before) {
    if (onMapFrom(before)) fitting.push_back(before);
  }
  if (fitted && fitting.empty()) return false;
  const int before =
      fitted ? fitting[static_cast<size_t>(random.nextInt(static_cast<int>(fitting.size())))]
             : random.rangeInt(kHookFromEnd, length - kHookFromEnd);
  if (!onMapFrom(before)) return false;
  const float baseX = static_cast<float>(hook.x) - dx * static_cast<float>(before);
  const float baseY = static_cast<float>(hook.y) - dy * static_cast<float>(before);
  const bool manual = random.nextFloat() < 0.5f || byHand;
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"angle", std::to_string(angle)},
      {"width", std::to_string(kBandWidth)},
      {"length", std::to_string(length)},
      {"velocity", manual ? "0" : std::to_string(random.rangeInt(25, 60))},
      {"direction", random.nextFloat() < 0.5f ? "forward" : "back"}};
  if (manual) attributes.emplace_back("type", "manual");
  layout.add("transporter", static_cast<int>(std::lround(baseX)),
             static_cast<int>(std::lround(baseY)), std::move(attributes));
  return true;
}

// The electric kind of spike bar (the only one that sparks), on and off for
// a second or two in turn.
std::vector<std::pair<std::string, std::string>> sparking(Random& random) {
  static const int kAngles[] = {0, 0, 90, 45, -45};
  return {{"size", "5"},
          {"angle", std::to_string(kAngles[random.nextInt(5)])},
          {"initialDelay", tenths(random.rangeInt(0, 10))},
          {"onTime", tenths(random.rangeInt(10, 20))},
          {"offTime", tenths(random.rangeInt(10, 20))}};
}

}  // namespace

// One belt under a rope's hook (two at most past the teaching levels); by
// the lesson rules a belt of the belts' own box moves at the player's hand:
// the lesson is its drag, and a puzzle's candy at rest, carried off by a
// belt that runs alone, would need a single cut.
void LayoutProposer::addBelts(LevelLayout& layout, bool teaching, bool ownBox,
                              Random& random) const {
  const bool manual = ownBox && lessonRules();
  // A puzzle's belt there lies where it stays on the map: drawn at random
  // along its hook, a quarter of them found no room.
  const bool fitted = manual && !teaching;
  underRopeHooks(layout, teaching, random, [&](const LevelLayout::Piece& hook) {
    return addBeltUnder(layout, hook, teaching, manual, fitted, random);
  });
}

// One or two electric spikes low on the map, or one beside the candy's fall
// (in the last box), each on and off for a second or two. Low on the map
// they often bar every way of the candy down and every place of the
// creature; one beside the fall and above the creature's ground leaves more
// of both open, so that levels with them are found among the last box's.
// By the lesson rules each is drawn again (up to kClearDraws times in all)
// until its whole picture lies on the map, clear of what lies there: a bar
// is long, and half the bars drawn once reached off the map or onto
// another object.
void LayoutProposer::addElectricSpikes(LevelLayout& layout, bool besideTheWay,
                                       Random& random) const {
  const int count = besideTheWay ? 1 : random.rangeInt(1, 2);
  const auto addBar = [&] {
    if (!besideTheWay) {
      layout.add("electro", random.rangeInt(kSparkLeft, kSparkRight), random.rangeInt(220, 440),
                 sparking(random));
      return;
    }
    const LevelLayout::Piece& candy = layout.pieces.front();
    const int side = random.nextFloat() < 0.5f ? -1 : 1;
    const int apart = random.rangeInt(kBesideLeast, kBesideMost);
    int x = candy.x + side * apart;
    if (x < kSparkLeft || x > kSparkRight) x = candy.x - side * apart;
    x = std::clamp(x, kSparkLeft, kSparkRight);
    const int y = std::min(candy.y + random.rangeInt(kBelowLeast, kBelowMost), kBesideLowest);
    layout.add("electro", x, y, sparking(random));
  };
  for (int i = 0; i < count; ++i) {
    addBar();
    for (int drawn = 1; lessonRules() && drawn < kClearDraws && !lastBarClear(layout); ++drawn) {
      layout.pieces.pop_back();
      addBar();
    }
  }
}
