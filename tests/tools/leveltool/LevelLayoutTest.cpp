// A box gap's mouse stands out of its hole, turned by the gap's angle: the
// move that brings its picture back on the screen, below the top bar's cover.

#include "LevelLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(LevelLayout, AGapsMouseIsMovedBackOnTheScreenByWhatItReachesPast) {
  const struct {
    const char* name;
    int x, y, angle;
    int dx, dy;
  } cases[] = {
      {"upright in the middle", 160, 240, 0, 0, 0},
      {"upright by the right edge", 300, 240, 0, -10, 0},
      {"leaning out at the left edge", 43, 179, -20, 8, 0},
      {"upright under the top bar's cover", 160, 100, 0, 0, 10},
      {"upside down at the bottom", 160, 470, 180, 0, -55},
  };
  LevelLayout layout;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelLayout::Piece gap{"gap", c.x, c.y, {{"angle", std::to_string(c.angle)}}};
    EXPECT_EQ(layout.moveOnScreen(gap), (std::pair<int, int>{c.dx, c.dy}));
  }
  // Other objects are kept on the map by their middle alone.
  EXPECT_EQ(layout.moveOnScreen({"star", 312, 240, {}}), (std::pair<int, int>{0, 0}));
}

}  // namespace
