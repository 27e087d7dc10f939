// The box gaps of box 16: holes the one mouse comes out of in turn, catching
// the candy that falls near it and carrying it on until a tap lets it go.

#include <algorithm>
#include <string>

#include "LayoutProposer.h"

namespace {

// The mouse holds the candy this far over its hole, so a gap stands that far
// under the top bar, and leaves room under it for the candy's drop to the
// creature.
constexpr int kMouseHeight = 55;
constexpr int kLeft = 40, kRight = 280, kTop = LevelLayout::kTopBar + kMouseHeight, kBottom = 300;
// The gaps the mouse carries the candy to lie high: the candy let go there
// falls a long way.
constexpr int kOthersBottom = 230;
// A gap that the candy falls on lies this far under the candy: stars fit on
// the fall, clear of the candy's start and of the mouse.
constexpr int kUnderLeast = 110, kUnderMost = 170;
// Gaps stand this far apart across the map, so that the mouse carries the
// candy somewhere else.
constexpr int kApart = 90;

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

// The mouse stays out long enough for a hand to time a cut or a tap.
LevelLayout::Piece gap(int number, int x, int y, bool teaching, Random& random) {
  static const int kAngles[] = {0, 0, 0, -20, 20};
  const int angle = teaching ? 0 : kAngles[random.nextInt(5)];
  const int radius = teaching ? random.rangeInt(40, 50) : random.rangeInt(30, 50);
  // Tenths of a second.
  const int active = teaching ? random.rangeInt(20, 30) : random.rangeInt(12, 30);
  return LevelLayout::Piece{
      "gap",
      inside(x, kLeft, kRight),
      inside(y, kTop, kBottom),
      {{"index", std::to_string(number)},
       {"angle", std::to_string(angle)},
       {"radius", std::to_string(radius)},
       {"activeTime", std::to_string(active / 10) + "." + std::to_string(active % 10)}}};
}

// A place across the map from `x`, at least kApart from it.
int across(int x, Random& random) {
  return x > 160 ? random.rangeInt(kLeft, std::max(kLeft, x - kApart))
                 : random.rangeInt(std::min(kRight, x + kApart), kRight);
}

}  // namespace

// Gap 1, where the mouse comes out first, lies under the candy's fall (a
// teaching one always); the mouse carries the candy it catches to the other
// gaps, one to two more, across the map. Each is drawn again (up to
// kClearDraws times) until it lies clear of what stands already, its mouse
// on the screen.
void LayoutProposer::addGaps(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  const bool under = teaching || random.nextFloat() < 0.7f;
  const LevelLayout::Piece& first = addClear(layout, [&] {
    const int x = under ? candy.x + random.rangeInt(-15, 15) : random.rangeInt(kLeft, kRight);
    const int y =
        under ? candy.y + random.rangeInt(kUnderLeast, kUnderMost) : random.rangeInt(kTop, kBottom);
    return gap(1, x, y, teaching, random);
  });
  const int firstX = first.x;
  const int others = teaching ? 1 : random.rangeInt(1, 2);
  for (int i = 0; i < others; ++i) {
    addClear(layout, [&] {
      return gap(2 + i, across(firstX, random), random.rangeInt(kTop, kOthersBottom), teaching,
                 random);
    });
  }
}
