// The box gaps of box 16: holes the one mouse comes out of in turn, catching
// the candy that falls near it and carrying it on until a tap lets it go.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "LayoutProposer.h"

namespace {

// The mouse out of its hole stands about this high over it, so a gap stands
// that far under the top bar.
constexpr int kMouseHeight = 55;
constexpr int kLeft = 40, kRight = 280, kTop = LevelLayout::kTopBar + kMouseHeight, kBottom = 340;
// The first gap lies this far under the candy, whose fall it catches: a star
// fits on the fall, clear of the candy's start and of the mouse.
constexpr int kUnderLeast = 120, kUnderMost = 170;
constexpr int kUnderAside = 15;
// The second gap, which the mouse carries the candy to, lies high over the
// columns where the creature may stand: the candy let go there falls past
// two stars to it.
constexpr int kSecondLeft = 70, kSecondRight = 250, kSecondBottom = 190;
// It stands this far across the map from the first gap and from the candy's
// drop, so that neither stands where the creature would.
constexpr int kApart = 100;
constexpr int kFromDrop = 60;
// The candy falls past a gap's column clear of the pieces in it (their room
// and its own, with some to spare) down to where the creature may eat it,
// under the stars, and the creature's picture (this far round the point it
// stands on) lies clear of them there.
constexpr int kFallRoom = 26;
constexpr int kEatenBelow = 150, kEatenLowest = 420, kEatenStep = 10;
// Left of this the creature stands above the level's caption, in the map's
// bottom left corner.
constexpr int kCaptionRight = 160, kOverCaption = 340;
// The creature's picture round the point where it eats the candy, as the
// level generator puts it there.
constexpr int kCreatureSide = 60, kCreatureTop = 56, kCreatureBottom = 90;
// The first gap catches within this radius, the candy falling anywhere over
// its hole; the second within these.
constexpr int kFirstRadius[] = {42, 52};
constexpr int kSecondRadius[] = {30, 50};
// How long the mouse stays out (tenths of a second): long enough for a hand
// to time a cut or a tap, and longest where it waits to be tapped.
constexpr int kFirstActive[] = {20, 30};
constexpr int kSecondActive[] = {25, 45};
// A gap is drawn again this many times at most until the candy falls clear
// past it.
constexpr int kDraws = 8;
// The mouse out of its hole holds the candy this far over the hole's middle,
// and a grabbing hook takes the candy this much farther than its radius.
constexpr int kHeldOver = 17;
constexpr int kGrabReach = 15;

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

// Gap `number` at (x, y), the first catching wider and sooner gone.
LevelLayout::Piece gap(int number, int x, int y, bool teaching, Random& random) {
  static const int kAngles[] = {0, 0, 0, -20, 20};
  const int angle = teaching ? 0 : kAngles[random.nextInt(5)];
  const bool first = number == 1;
  const int* radii = first ? kFirstRadius : kSecondRadius;
  const int* actives = first ? kFirstActive : kSecondActive;
  const int radius = random.rangeInt(radii[0], radii[1]);
  const int active = random.rangeInt(actives[0], actives[1]);
  return LevelLayout::Piece{
      "gap",
      x,
      y,
      {{"index", std::to_string(number)},
       {"angle", std::to_string(angle)},
       {"radius", std::to_string(radius)},
       {"activeTime", std::to_string(active / 10) + "." + std::to_string(active % 10)}}};
}

bool isCandy(const LevelLayout::Piece& piece) { return piece.name.rfind("candy", 0) == 0; }
bool isRopeHook(const LevelLayout::Piece& piece) {
  return piece.name == "grab" && piece.attribute("radius") == "-1";
}

// How far across a candy falling past the piece keeps from it: a hook that
// grabs reaches as far as its radius.
int fallReach(const LevelLayout::Piece& piece) {
  const int room = LevelLayout::room(piece.name) + kFallRoom;
  if (piece.name != "grab") return room;
  return std::max(room, std::atoi(piece.attribute("radius").c_str()) + kFallRoom);
}

// Whether a candy falls from (x, top) down to `bottom` past no piece (the
// candy and the hooks its ropes hang from lie above it).
bool fallsFree(const LevelLayout& layout, int x, int top, int bottom) {
  return std::ranges::none_of(layout.pieces, [&](const LevelLayout::Piece& piece) {
    if (isCandy(piece) || isRopeHook(piece)) return false;
    const int reach = fallReach(piece);
    return std::abs(piece.x - x) < reach && piece.y + reach > top && piece.y - reach < bottom;
  });
}

// Whether the creature eating at (x, y) would be drawn over no piece.
bool creatureFits(const LevelLayout& layout, int x, int y) {
  return std::ranges::none_of(layout.pieces, [&](const LevelLayout::Piece& piece) {
    const int room = LevelLayout::room(piece.name);
    return std::abs(piece.x - x) < kCreatureSide + room && piece.y > y - kCreatureTop - room &&
           piece.y < y + kCreatureBottom + room;
  });
}

// Whether the candy let go at the second gap falls clear of every piece to a
// place where the creature fits, away from where the candy drops.
bool fallsToCreature(const LevelLayout& layout, const LevelLayout::Piece& gap) {
  const bool offTheDrop = std::ranges::none_of(layout.pieces, [&](const LevelLayout::Piece& piece) {
    return isCandy(piece) && std::abs(piece.x - gap.x) < kFromDrop;
  });
  if (!offTheDrop) return false;
  const int lowest = gap.x < kCaptionRight ? kOverCaption : kEatenLowest;
  for (int y = gap.y + kEatenBelow; y <= lowest; y += kEatenStep) {
    if (!fallsFree(layout, gap.x, gap.y, y)) return false;
    if (creatureFits(layout, gap.x, y)) return true;
  }
  return false;
}

// A place across the map from `x`, at least kApart from it, over the
// creature's columns.
int across(int x, Random& random) {
  const bool left =
      x - kApart >= kSecondLeft && (x + kApart > kSecondRight || random.nextFloat() < 0.5f);
  return left ? random.rangeInt(kSecondLeft, x - kApart)
              : random.rangeInt(std::min(kSecondRight, x + kApart), kSecondRight);
}

// The piece `draw` makes, drawn again (up to kDraws times in all) while
// `clear` refuses it; the last one drawn stays.
template <typename Draw, typename Clear>
LevelLayout::Piece drawnClear(Draw draw, Clear clear) {
  LevelLayout::Piece piece = draw();
  for (int i = 1; i < kDraws && !clear(piece); ++i) piece = draw();
  return piece;
}

}  // namespace

// Gap 1, where the mouse comes out first, lies under the candy, where its
// fall meets nothing before; the mouse carries the candy it catches to gap
// 2, high across the map, over a column the candy let go there falls down
// clear of other pieces to a place for the creature. Each is drawn again
// (up to kClearDraws times) until it lies clear of what stands already, its
// mouse on the screen.
void LayoutProposer::addGaps(LevelLayout& layout, bool teaching, bool ownBox,
                             Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  const LevelLayout::Piece& first = addClear(layout, [&] {
    return drawnClear(
        [&] {
          return gap(1, inside(candy.x + random.rangeInt(-kUnderAside, kUnderAside), kLeft, kRight),
                     inside(candy.y + random.rangeInt(kUnderLeast, kUnderMost), kTop, kBottom),
                     teaching, random);
        },
        [&](const LevelLayout::Piece& piece) {
          return fallsFree(layout, piece.x, candy.y, piece.y);
        });
  });
  const int firstX = first.x;
  if (ownBox && !teaching && lessonRules()) {
    addSecondGapOverHook(layout, firstX, random);
    return;
  }
  addClear(layout, [&] {
    return drawnClear(
        [&] {
          return gap(2, across(firstX, random), random.rangeInt(kTop, kSecondBottom), teaching,
                     random);
        },
        [&](const LevelLayout::Piece& piece) { return fallsToCreature(layout, piece); });
  });
}

// By the lesson rules a puzzle of the gaps' own box lets the candy go at its
// second gap over a hook that grabs it: every candy the mouse lets go there
// falls alike, the drop's and the lazy player's taps too, so only the cut
// of that hook at a moment of the candy's swing on it tells a hand's timing
// from theirs. The hook stands out of reach of the candy's fall and of the
// first gap's, where it would grab what the drop lets fall: drawn nearer,
// it moves back towards the second gap as far as the candy let go there
// still meets it off its middle.
void LayoutProposer::addSecondGapOverHook(LevelLayout& layout, int firstX, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // Moves the hook out of reach of the falls; whether it still meets the
  // candy let go at `outX` off its middle, out of their reach.
  const auto movedClearOfFalls = [&](LevelLayout::Piece& hook, int outX) {
    const int reach = std::atoi(hook.attribute("radius").c_str()) + kGrabReach;
    for (const int fall : {candy.x, firstX}) {
      if (std::abs(hook.x - fall) >= reach) continue;
      hook.x = fall + (outX > fall ? reach : -reach);
    }
    const int aside = std::abs(hook.x - outX);
    return aside > reach / 4 && aside < reach && std::abs(hook.x - candy.x) >= reach &&
           std::abs(hook.x - firstX) >= reach;
  };
  LevelLayout::Piece second, hook;
  for (int draw = 0; draw < kDraws; ++draw) {
    second = gap(2, across(firstX, random), random.rangeInt(kTop, kSecondBottom), false, random);
    hook = catchingHook(layout, second.x, second.y - kHeldOver, 0, random);
    if (movedClearOfFalls(hook, second.x) && layout.fits(second) && layout.fits(hook)) break;
  }
  layout.pieces.push_back(second);
  layout.pieces.push_back(hook);
}
