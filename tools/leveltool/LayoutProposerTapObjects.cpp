// The objects the player taps: ghosts (box 12), steam tubes (box 13) and
// lanterns (box 14).

#include <algorithm>

#include "LayoutProposer.h"

namespace {

// The forms a ghost may take, as its element's attributes name them.
constexpr const char* kGhostForms[] = {"bubble", "grab", "bouncer"};

int inside(int value, int least, int most) { return std::clamp(value, least, most); }

// Under the top bar.
constexpr int kTop = LevelLayout::kTopBar;
// A lantern is tall: its middle lies this far under its top.
constexpr int kLanternHalf = 55;
// The lanterns the candy comes out of stand this far in from the sides.
constexpr int kLanternLeft = 70, kLanternRight = 250;
// A lantern under the candy is drawn this much farther down and aside each time.
constexpr int kDeeperEachDraw = 20, kAsideEachDraw = 3;

// A ghost with one or two of the forms: bubble, hook (with a grab radius) and bouncer.
void addGhost(LevelLayout& layout, int x, int y, int forms, Random& random) {
  std::vector<std::pair<std::string, std::string>> attributes;
  const int first = random.nextInt(3);
  for (int i = 0; i < forms; ++i) attributes.emplace_back(kGhostForms[(first + i) % 3], "true");
  attributes.emplace_back("radius", std::to_string(random.rangeInt(55, 80)));
  attributes.emplace_back("angle", std::to_string(random.rangeInt(-40, 40)));
  layout.add("ghost", x, y, std::move(attributes));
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
void LayoutProposer::addSteamTubes(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  const int count = teaching ? 1 : random.rangeInt(1, 2);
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

// Lanterns: the first lies under the candy's fall and swallows it, the
// others stand elsewhere; a tap on any lets the candy out of that one. Each
// is drawn where it overlaps nothing placed before it.
void LayoutProposer::addLanterns(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  // Where an earlier object lies under the candy, the lantern is drawn
  // farther down its fall (and a little aside) at each draw.
  int draw = 0;
  const LevelLayout::Piece& swallowing = addClear(layout, [&]() -> LevelLayout::Piece {
    const int aside = 10 + kAsideEachDraw * draw;
    const int deeper = kDeeperEachDraw * draw++;
    const int x = inside(candy.x + random.rangeInt(-aside, aside), 40, 280);
    const int y = candy.y + random.rangeInt(80, 150) + deeper;
    return {"lantern", x, inside(y, kTop + kLanternHalf, 400), {}};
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
      const int lowest = 300 + kDeeperEachDraw * other++;
      return {"lantern", x, random.rangeInt(kTop + kLanternHalf, std::min(lowest, 400)), {}};
    });
  }
}

// A night level: the generator hangs a light bulb where it lights the
// creature and the stars once it knows where the candy goes.
void LayoutProposer::addNight(LevelLayout& layout) const { layout.nightLevel = true; }
