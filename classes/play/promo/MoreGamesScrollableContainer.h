#pragma once

#include <optional>

#include "tillerkit/visual/ScrollableContainer.h"

// The more-games shelf's vertical scroll inside the box list's horizontal
// one: the shelf moves with the box list, a mostly sideways drag that starts
// on the shelf scrolls the box list, a mostly upright one the shelf.
class MoreGamesScrollableContainer : public ScrollableContainer {
public:
  MoreGamesScrollableContainer(float w, float h, BaseElement* content);

  // The box list's scroll (not owned: the box list holds the shelf).
  ScrollableContainer* scrollable = nullptr;

  void update(float dt) override;
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;

private:
  Vector listOffset() const;

  std::optional<Vector> touchDownOn_;  // the last point of the touch in progress
};
