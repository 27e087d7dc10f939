// Box 2's own puzzles by the lesson rules: a candy swinging into its bubble.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "LayoutProposer.h"

namespace {

constexpr double kDegrees = std::numbers::pi / 180;
constexpr int kTop = LevelLayout::kTopBar;

// The swinging rope's hook, this far from the map's middle away from the
// side the candy is held out to, this far down; the rope this long, but
// short enough that the bubble, lifting the candy round the hook, holds it
// in view over it (the rope stretches some 30 units); held out this far
// from upright (degrees); the candy stays this far inside the map's sides.
constexpr int kSwingHookAway = 60;
constexpr int kSwingHookTop = 150, kSwingHookLowest = 220;
constexpr int kSwingRope = 90, kLongestSwingRope = 160;
constexpr int kLiftedInView = 90;
constexpr int kHeldOut = 35, kMostHeldOut = 65;
constexpr int kSwingInside = 35;
// The short rope that holds it out, up and farther out.
constexpr int kHolderOut = 15, kHolderFarthestOut = 40;
constexpr int kHolderUp = 40, kHolderHighestUp = 70;
// Where the bubble waits: on the far side of the swing (degrees past its
// bottom), at its bottom, or under the candy (units down).
constexpr int kFarSide = 15, kFarthestSide = 50;
constexpr int kAtBottom = 8;
constexpr int kUnderCandy = 80, kFarthestUnderCandy = 140;
constexpr int kBubbleSpread = 20;
// Now and then a second bubble anywhere low on the map, or a spike bar
// over the far side of the swing, where a candy the bubble lifts away from
// its rope meets it.
constexpr float kSecondBubble = 0.3f;
constexpr float kSpikesOver = 0.25f;

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

}  // namespace

void LayoutProposer::addBubbleSwing(LevelLayout& layout, Random& random) const {
  const int side = random.nextFloat() < 0.5f ? -1 : 1;
  const int middle = layout.mapWidth / 2;
  const int hookX = middle - side * random.rangeInt(0, kSwingHookAway);
  const int hookY = random.rangeInt(kSwingHookTop, kSwingHookLowest);
  const int rope =
      random.rangeInt(kSwingRope, std::clamp(hookY - kLiftedInView, kSwingRope, kLongestSwingRope));
  // Held out no farther than the map's side lets it.
  const double room =
      std::max(0, side > 0 ? layout.mapWidth - kSwingInside - hookX : hookX - kSwingInside);
  const double most =
      std::min<double>(kMostHeldOut, std::asin(std::min(1.0, room / rope)) / kDegrees);
  const double out =
      random.rangeFloat(kHeldOut, static_cast<float>(std::max<double>(kHeldOut, most))) * kDegrees;
  const int x = hookX + side * static_cast<int>(std::lround(rope * std::sin(out)));
  const int y = hookY + static_cast<int>(std::lround(rope * std::cos(out)));
  layout.add("candy", x, y);
  tieTaut(layout, hookX, hookY, x, y);
  tieTaut(layout, inside(x + side * random.rangeInt(kHolderOut, kHolderFarthestOut), 20, 300),
          std::max(kTop, y - random.rangeInt(kHolderUp, kHolderHighestUp)), x, y);
  const int where = random.nextInt(3);
  addClear(layout, [&]() -> LevelLayout::Piece {
    if (where == 2) {
      return {"bubble",
              inside(x + random.rangeInt(-kBubbleSpread, kBubbleSpread), 30, 290),
              inside(y + random.rangeInt(kUnderCandy, kFarthestUnderCandy), kTop, 440),
              {}};
    }
    const double past = (where == 0 ? random.rangeInt(kFarSide, kFarthestSide)
                                    : random.rangeInt(-kAtBottom, kAtBottom)) *
                        kDegrees;
    const double reach = rope + random.rangeInt(0, kBubbleSpread);
    return {"bubble",
            inside(hookX - side * static_cast<int>(std::lround(reach * std::sin(past))), 30, 290),
            inside(hookY + static_cast<int>(std::lround(reach * std::cos(past))), kTop, 440),
            {}};
  });
  if (random.nextFloat() < kSecondBubble) {
    addClear(layout, [&]() -> LevelLayout::Piece {
      return {"bubble", random.rangeInt(40, 280), random.rangeInt(180, 420), {}};
    });
  }
  if (random.nextFloat() < kSpikesOver) {
    addClear(layout, [&]() -> LevelLayout::Piece {
      return {"spike1",
              inside(hookX - side * random.rangeInt(40, 120), 40, 280),
              random.rangeInt(kTop + 10, std::max(kTop + 10, hookY - 10)),
              {{"size", "1"}, {"angle", "0"}}};
    });
  }
}
