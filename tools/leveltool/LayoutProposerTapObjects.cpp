// The objects the player taps: ghosts (box 12), steam tubes (box 13) and
// lanterns (box 14).

#include <algorithm>

#include "LayoutProposer.h"

namespace {

// A lesson's steam tube blows at the candy from this far (base units): out
// of the weak steam's reach (some 51), within the medium steam's (some 111).
constexpr int kBeyondWeakSteam = 60, kMediumSteam = 95;
// Its pipe, 64 long behind the nozzle, stays clear of the map's side walls.
constexpr int kPipeFromSide = 85;
// A candy at rest hangs this much lower than its rope's length puts it:
// the rope stretches under it. The steam's column is some 45 units wide.
constexpr int kRopeStretch = 30;

// The forms a ghost may take, as its element's attributes name them.
constexpr const char* kGhostForms[] = {"bubble", "grab", "bouncer"};

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

// Under the top bar.
constexpr int kTop = LevelLayout::kTopBar;
// A lantern is tall: its middle lies this far under its top.
constexpr int kLanternHalf = 55;
// The lanterns the candy comes out of stand this far in from the sides.
constexpr int kLanternLeft = 70, kLanternRight = 250;
// They stand at most this low (when drawn once): the candy falls out of
// them to a creature under them.
constexpr int kLowestOther = 200;
// A puzzle's lantern under the candy lies farther down and aside than a
// lesson's: the way into it has room for a star.
constexpr int kPuzzleAside = 25;
// A lantern under the candy is drawn this much farther down and aside each time.
constexpr int kDeeperEachDraw = 20, kAsideEachDraw = 3;
// In a puzzle a lantern the candy comes out of may glide back and forth
// along a short way: the candy leaves with its motion, on a slanting way
// rather than straight down. The one the candy falls into stands still.
constexpr float kGlides = 0.5f;
// A lantern whose way finds no room in the first third of its draws stands still.
constexpr int kGlidingDraws = LayoutProposer::kClearDraws / 3;
constexpr int kLeastWay = 60, kLongestWay = 140, kMostRise = 30;
constexpr int kSlowest = 40, kFastest = 90;
// The way's far end stays this far inside the map's sides.
constexpr int kWayMargin = 40;

// A ghost with one or two of the forms: bubble, hook (with a grab radius) and bouncer.
void addGhost(LevelLayout& layout, int x, int y, int forms, Random& random) {
  std::vector<std::pair<std::string, std::string>> attributes;
  const int first = random.nextInt(3);
  for (int i = 0; i < forms; ++i) attributes.emplace_back(kGhostForms[(first + i) % 3], "true");
  attributes.emplace_back("radius", std::to_string(random.rangeInt(55, 80)));
  attributes.emplace_back("angle", std::to_string(random.rangeInt(-40, 40)));
  layout.add("ghost", x, y, std::move(attributes));
}

// A way across the map from the lantern and back, mostly sideways, at a
// gliding pace; it stays on the map and under the top bar.
void giveWay(LevelLayout::Piece& lantern, const LevelLayout& layout, Random& random) {
  int dx = random.rangeInt(kLeastWay, kLongestWay) * (random.nextFloat() < 0.5f ? -1 : 1);
  if (lantern.x + dx < kWayMargin || lantern.x + dx > layout.mapWidth - kWayMargin) dx = -dx;
  dx = inside(lantern.x + dx, kWayMargin, layout.mapWidth - kWayMargin) - lantern.x;
  const int dy = std::max(random.rangeInt(-kMostRise, kMostRise), kTop + kLanternHalf - lantern.y);
  lantern.attributes.emplace_back("path", std::to_string(dx) + "," + std::to_string(dy));
  lantern.attributes.emplace_back("moveSpeed", std::to_string(random.rangeInt(kSlowest, kFastest)));
}

}  // namespace

// A teaching ghost floats under the candy and has a single form; others
// float under it or anywhere below, with one or two forms.
void LayoutProposer::addGhosts(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  if (teaching) {
    addGhost(layout, inside(candy.x + random.rangeInt(-10, 10), 40, 280),
             inside(candy.y + random.rangeInt(90, 150), kTop, 420), 1, random);
    return;
  }
  const int count = random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool under = i == 0 && random.nextFloat() < 0.6f;
    const int x =
        under ? inside(candy.x + random.rangeInt(-40, 40), 40, 280) : random.rangeInt(50, 270);
    const int y =
        under ? inside(candy.y + random.rangeInt(80, 180), kTop, 420) : random.rangeInt(170, 400);
    addGhost(layout, x, y, random.rangeInt(1, 2), random);
  }
}

// A steam tube blows across the candy's fall from the side (a teaching one
// always), its column reaching farther at each turn of the valve, or up or
// slanted from below.
void LayoutProposer::addSteamTubes(LevelLayout& layout, bool teaching, bool ownBox,
                                   Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // By the lesson rules the tube lies level with the candy at rest, between
  // it and a side, out of the weak steam's reach: a turn of the valve
  // blows the candy aside on its rope, and a cut sends it on.
  const bool atRest = ownBox && lessonRules();
  if (atRest) addTubeAtRestingCandy(layout, random);
  if (teaching && atRest) return;
  const int count = teaching ? 1 : atRest ? random.rangeInt(0, 1) : random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const bool across = teaching || random.nextFloat() < 0.6f;
    if (across) {
      // Angle 90 blows right, 270 left.
      const bool fromLeft = teaching ? candy.x > 160 : random.nextFloat() < 0.5f;
      const int reach = random.rangeInt(50, 110);
      // Away from the walls: the pipe reaches back from its nozzle.
      layout.add("steamTube", inside(candy.x + (fromLeft ? -reach : reach), 45, 275),
                 inside(candy.y + random.rangeInt(50, 150), kTop, 440),
                 {{"angle", fromLeft ? "90" : "270"}});
      continue;
    }
    static const int kAngles[] = {0, 0, 45, -45};
    layout.add("steamTube", random.rangeInt(50, 270), random.rangeInt(250, 430),
               {{"angle", std::to_string(kAngles[random.nextInt(4)])}});
  }
}

int LayoutProposer::restingY(const LevelLayout::Piece& candy) { return candy.y + kRopeStretch; }

bool LayoutProposer::addTubeAtRestingCandy(LevelLayout& layout, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  const bool fromLeft = random.nextFloat() < 0.5f;
  const int room = fromLeft ? candy.x - kPipeFromSide : layout.mapWidth - kPipeFromSide - candy.x;
  const int reach =
      random.rangeInt(kBeyondWeakSteam, std::max(kBeyondWeakSteam, std::min(kMediumSteam, room)));
  layout.add("steamTube", fromLeft ? candy.x - reach : candy.x + reach, restingY(candy),
             {{"angle", fromLeft ? "90" : "270"}});
  return fromLeft;
}

// Lanterns: the first lies under the candy's fall and swallows it, the
// others stand elsewhere; a tap on any lets the candy out of that one. Each
// is drawn where it overlaps nothing placed before it, all along its way
// when it glides (an other lantern of a puzzle, now and then).
void LayoutProposer::addLanterns(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // Where an earlier object lies under the candy, the lantern is drawn
  // farther down its fall (and a little aside) at each draw.
  int draw = 0;
  const LevelLayout::Piece& swallowing = addClear(layout, [&]() -> LevelLayout::Piece {
    const int aside = (teaching ? 10 : kPuzzleAside) + kAsideEachDraw * draw;
    const int deeper = kDeeperEachDraw * draw++;
    const int x = inside(candy.x + random.rangeInt(-aside, aside), 40, 280);
    const int y =
        candy.y + (teaching ? random.rangeInt(80, 150) : random.rangeInt(120, 200)) + deeper;
    return LevelLayout::Piece{"lantern", x, inside(y, kTop + kLanternHalf, 400), {}};
  });
  const int swallowX = swallowing.x;
  const int others = teaching ? 1 : random.rangeInt(1, 2);
  for (int i = 0; i < others; ++i) {
    const bool leftOf = swallowX > 160;
    // The candy falls out of it to a creature under it: not by a side.
    int other = 0;
    addClear(layout, [&]() -> LevelLayout::Piece {
      const int x =
          leftOf ? random.rangeInt(kLanternLeft, std::max(kLanternLeft + 5, swallowX - 90))
                 : random.rangeInt(std::min(kLanternRight - 5, swallowX + 90), kLanternRight);
      const int drawn = other++;
      const int lowest = kLowestOther + kDeeperEachDraw * drawn;
      LevelLayout::Piece lantern{
          "lantern", x, random.rangeInt(kTop + kLanternHalf, std::min(lowest, 400)), {}};
      if (!teaching && drawn < kGlidingDraws && random.nextFloat() < kGlides) {
        giveWay(lantern, layout, random);
      }
      return lantern;
    });
  }
}

// A night level: the generator hangs a light bulb where it lights the
// creature and the stars once it knows where the candy goes.
void LayoutProposer::addNight(LevelLayout& layout) const { layout.nightLevel = true; }
