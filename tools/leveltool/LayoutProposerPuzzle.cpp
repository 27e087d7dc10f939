// The puzzle objects of box 6 (sliding hooks, wheel hooks, spike bars that
// turn at their button) and the gravity switch of box 8.

#include <algorithm>
#include <cmath>
#include <string>

#include "LayoutProposer.h"
#include "TutorialSigns.h"

namespace {

// The map's room for objects, as the proposer keeps them.
constexpr int kLeft = 25, kRight = 295, kTop = LevelLayout::kTopBar, kBottom = 460;

// A sign stands this far beside the object it shows.
constexpr int kSignApart = 55;
// By the lesson rules a teaching bar's middle stands this far beside the
// candy's column at least (the candy and half the bar's thickness are 32
// wide), and its end this far past the column at least.
constexpr int kBarNearest = 40, kBarEnd = 7;
// and this far under the candy, high on its fall: the stars have room under it.
constexpr int kBarUnderNearest = 60, kBarUnderFarthest = 70;

// By the lesson rules the wheel's lesson swings its candy low on the map,
// on a taut rope from a hook near the middle: cut alone at any moment it
// falls from no higher than it starts, and the creature stands higher.
// Winding the rope in lifts the candy's swing, which the wheel's turns
// quicken too: it swings higher than it started, and comes down there to
// the creature, on its rope or cut free. The candy starts this
// low (the creature keeps 80 units over its swing, 230 under the map's top
// at least), on a rope this long, this far to the side of its hook.
constexpr int kWheelCandyTop = 340, kWheelCandyBottom = 370;
constexpr int kWheelHookLeft = 125, kWheelHookRight = 195;
constexpr int kWheelRope = 130, kLongestWheelRope = 160;
constexpr int kWheelSwing = 70, kWidestWheelSwing = 100;
// Its far swing, mirrored round the hook, keeps this far from the map's sides.
constexpr int kSwingInside = 35;

// The teaching layouts of box 6, by kind.
enum TeachingKind { kSlider, kWheel, kSpikes };

// Hooks the candy's ropes hang from (not the grabbing hooks without a rope).
std::vector<size_t> candyRopeHooks(const LevelLayout& layout) {
  std::vector<size_t> hooks;
  for (size_t i = 0; i < layout.pieces.size(); ++i) {
    const LevelLayout::Piece& piece = layout.pieces[i];
    if (piece.name == "grab" && piece.attribute("radius") == "-1") hooks.push_back(i);
  }
  return hooks;
}

// A teaching sign in the room the objects keep to: the double arrow of a
// drag, the looping arrow of a turn, the rings of a tap.
void addSign(LevelLayout& layout, TutorialSigns::Sign sign, int x, int y) {
  TutorialSigns::addSign(layout, sign, std::clamp(x, kLeft, kRight), std::clamp(y, kTop, kBottom),
                         0);
}

// Beside a point, towards the middle of the map.
int besideX(int x) { return x < 160 ? x + kSignApart : x - kSignApart; }

}  // namespace

void LayoutProposer::addWheelLesson(LevelLayout& layout, Random& random) const {
  const int y = random.rangeInt(kWheelCandyTop, kWheelCandyBottom);
  const int hookX = random.rangeInt(kWheelHookLeft, kWheelHookRight);
  const int rope = random.rangeInt(kWheelRope, kLongestWheelRope);
  const int side = random.nextFloat() < 0.5f ? -1 : 1;
  const int room = std::min(hookX, layout.mapWidth - hookX) - kSwingInside;
  const int aside = std::min(random.rangeInt(kWheelSwing, kWidestWheelSwing), room);
  const int under = static_cast<int>(std::lround(std::sqrt(rope * rope - aside * aside)));
  layout.add("candy", hookX + side * aside, y);
  layout.add("grab", hookX, y - under, {{"length", std::to_string(rope)}, {"radius", "-1"}});
}

// Teaching: the candy's one hook becomes the object taught, or a spike bar
// blocks its fall. Otherwise one or two of the three, on random hooks.
void LayoutProposer::addPuzzle(LevelLayout& layout, bool teaching, int teachingKind,
                               Random& random) const {
  const std::vector<size_t> hooks = candyRopeHooks(layout);
  if (teaching) {
    if (teachingKind == kSpikes || hooks.empty()) {
      addTurningSpikes(layout, true, random);
    } else if (teachingKind == kSlider) {
      makeSlider(layout, layout.pieces[hooks.front()], true, random);
    } else {
      makeWheel(layout, layout.pieces[hooks.front()], true);
    }
    return;
  }
  const int count = random.rangeInt(1, 2);
  for (int i = 0; i < count; ++i) {
    const int kind = random.nextInt(3);
    if (kind == kSpikes || hooks.empty()) {
      addTurningSpikes(layout, false, random);
      continue;
    }
    LevelLayout::Piece& hook =
        layout.pieces[hooks[static_cast<size_t>(random.nextInt(static_cast<int>(hooks.size())))]];
    if (!hook.attribute("moveLength").empty() || hook.attribute("wheel") == "true") continue;
    if (kind == kSlider) {
      makeSlider(layout, hook, false, random);
    } else {
      makeWheel(layout, hook, false);
    }
  }
}

// A track through the hook, level or upright, that stays on the map; the
// hook starts somewhere along it.
void LayoutProposer::makeSlider(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching,
                                Random& random) const {
  const bool vertical = !teaching && random.nextFloat() < 0.3f;
  const int length = random.rangeInt(80, vertical ? 140 : 200);
  lowerOwnPicture(layout, hook);
  const int at = vertical ? hook.y : hook.x;
  const int least = vertical ? std::min(at, ownPictureTop()) : kLeft;
  const int most = (vertical ? kBottom : kRight) - length;
  const int start = std::clamp(at - random.rangeInt(0, length), least, std::max(least, most));
  const int offset = std::clamp(at - start, 0, length);
  hook.attributes.emplace_back("moveLength", std::to_string(length));
  hook.attributes.emplace_back("moveOffset", std::to_string(offset));
  if (vertical) hook.attributes.emplace_back("moveVertical", "true");
  if (!teaching) return;
  const int x = hook.x;
  const int y = hook.y;
  addSign(layout, TutorialSigns::kDoubleArrow, x,
          y - kSignApart >= kTop ? y - kSignApart : y + kSignApart);
}

void LayoutProposer::makeWheel(LevelLayout& layout, LevelLayout::Piece& hook, bool teaching) const {
  hook.attributes.emplace_back("wheel", "true");
  lowerOwnPicture(layout, hook);
  if (teaching) addSign(layout, TutorialSigns::kLoopingArrow, besideX(hook.x), hook.y);
}

// A bar that turns a quarter at its button: a teaching one lies across the
// candy's fall, its middle beside the candy so that, turned upright, it lets
// the candy pass.
void LayoutProposer::addTurningSpikes(LevelLayout& layout, bool teaching, Random& random) const {
  const LevelLayout::Piece candy = layout.pieces.front();
  const int count = teaching ? 1 : random.rangeInt(1, 2);
  const int group = teaching ? 1 : random.rangeInt(1, 2);
  static const int kAngles[] = {0, 0, 90, 45, -45};
  for (int i = 0; i < count; ++i) {
    // By the lesson rules the candy hangs at rest: the bar (of either of
    // two lengths) reaches under it from the middle of the map's side, and
    // turned upright it stands clear of the candy's fall.
    const bool besideTheFall = teaching && lessonRules();
    const int size = besideTheFall ? random.rangeInt(2, 3) : teaching ? 2 : random.rangeInt(1, 2);
    const int side = random.nextFloat() < 0.5f ? -1 : 1;
    const int inwards = candy.x > 160 ? -1 : 1;
    const int x =
        !teaching ? random.rangeInt(50, 270)
        : besideTheFall
            ? candy.x +
                  inwards * random.rangeInt(kBarNearest,
                                            LevelLayout::kSpikeBarLengths[size - 1] / 2 - kBarEnd)
            : candy.x + side * random.rangeInt(20, 40);
    const int y = !teaching       ? random.rangeInt(200, 430)
                  : besideTheFall ? candy.y + random.rangeInt(kBarUnderNearest, kBarUnderFarthest)
                                  : candy.y + random.rangeInt(70, 120);
    const int angle = teaching ? 0 : kAngles[random.nextInt(5)];
    layout.add("spike" + std::to_string(size), std::clamp(x, kLeft + 20, kRight - 20),
               std::clamp(y, kTop, kBottom),
               {{"size", std::to_string(size)},
                {"angle", std::to_string(angle)},
                {"toggled", std::to_string(group)}});
    if (teaching) addSign(layout, TutorialSigns::kTap, x, y + kSignApart);
  }
}

// The switch stands by a side of the map, out of the candy's way: low on the
// right or halfway up either side (the level's number shows low on the left,
// the buttons of the screen along the top).
void LayoutProposer::addGravitySwitch(LevelLayout& layout, bool teaching, Random& random) const {
  const bool low = random.nextFloat() < 0.5f;
  const bool left = !low && random.nextFloat() < 0.5f;
  const int x = left ? random.rangeInt(35, 60) : random.rangeInt(260, 285);
  const int y = low ? random.rangeInt(400, 440) : random.rangeInt(200, 330);
  layout.add("gravitySwitch", x, y);
  if (teaching) addSign(layout, TutorialSigns::kTap, left ? x + kSignApart : x - kSignApart, y);
}
