#include <algorithm>

#include "LayoutProposer.h"

// Box 10: a rope's hook that the player drags about (a helicopter), or one
// that a bee carries back and forth along a short path.

namespace {

void makeHelicopter(LevelLayout::Piece& hook) {
  hook.attributes.emplace_back("helicopter", "true");
}

// A straight path from the hook and back, mostly across the map, at a bee's
// pace, no higher than `top` anywhere.
void giveBee(LevelLayout::Piece& hook, const LevelLayout& layout, int top, Random& random) {
  int dx = random.rangeInt(60, 160) * (random.nextFloat() < 0.5f ? -1 : 1);
  if (hook.x + dx < 20 || hook.x + dx > layout.mapWidth - 20) dx = -dx;
  // Its hook stays under the top bar all the way.
  const int dy = std::max(random.rangeInt(-40, 40), top - hook.y);
  hook.attributes.emplace_back("path", std::to_string(dx) + "," + std::to_string(dy));
  hook.attributes.emplace_back("moveSpeed", std::to_string(random.rangeInt(30, 70)));
}

}  // namespace

// A teaching level shows one of the two on the only rope (by the lesson
// rules a helicopter, which the player drags: the lesson is its drag);
// later levels turn one rope's hook into a helicopter, another (when there
// is one) into a bee's, or one hook into either.
void LayoutProposer::addHiveHooks(LevelLayout& layout, bool teaching, Random& random) const {
  const std::vector<size_t> hooks = ropeHooks(layout);
  if (hooks.empty()) return;
  const size_t first = static_cast<size_t>(random.nextInt(static_cast<int>(hooks.size())));
  LevelLayout::Piece& hook = layout.pieces[hooks[first]];
  const bool both = !teaching && hooks.size() > 1 && random.nextFloat() < 0.5f;
  lowerOwnPicture(layout, hook);
  const bool dragged = teaching && lessonRules();
  if (random.nextFloat() < 0.5f || both || dragged) {
    makeHelicopter(hook);
  } else {
    giveBee(hook, layout, ownPictureTop(), random);
  }
  if (!both) return;
  LevelLayout::Piece& bee = layout.pieces[hooks[(first + 1) % hooks.size()]];
  lowerOwnPicture(layout, bee);
  giveBee(bee, layout, ownPictureTop(), random);
}
