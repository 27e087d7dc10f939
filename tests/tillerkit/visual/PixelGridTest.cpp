/*
 * Checks PixelGrid against hand-built matrices: whether one unit covers one pixel, and whether the
 * point (10, 20) lands on a pixel corner. The small helpers build column-major 4 x 4 matrices, and
 * the table pairs a projection, a model view and a viewport with the two expected answers. The two
 * answers are independent, so the table has cases where just one of them holds.
 */
#include "tillerkit/visual/PixelGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Matrix = PixelGrid::Matrix;

// glOrthof's matrix (near -1, far 1).
Matrix ortho(float left, float right, float bottom, float top) {
  // The braces zero the entries not set below; entries 12 and 13 hold the x and y shift.
  Matrix m{};
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = -1;
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[15] = 1;
  return m;
}

// The identity for x and y; z comes out negated, as entry 10 is -1.
Matrix identity() { return ortho(-1, 1, -1, 1); }

Matrix translated(float x, float y) {
  Matrix m = identity();
  m[12] = x;
  m[13] = y;
  return m;
}

Matrix scaled(float s) {
  Matrix m = identity();
  m[0] = m[5] = s;
  return m;
}

// A quarter turn takes (10, 20) to (-20, 10). The float cosine of 90 degrees is not exactly 0, so
// the corner test must allow for rounding.
Matrix rotated(float degrees) {
  const float r = degrees * 3.14159265f / 180;
  Matrix m = identity();
  m[0] = std::cos(r);
  m[1] = std::sin(r);
  m[4] = -std::sin(r);
  m[5] = std::cos(r);
  return m;
}

TEST(PixelGrid, OneUnitIsOnePixelOnlyUnscaledAndUnturnedAndCornersOnlyAtWholePixels) {
  struct Case {
    const char* what;
    Matrix projection;
    Matrix modelView;
    std::array<int, 4> viewport;
    bool unitIsPixel;
    bool cornerOnPixel;  // of the point (10, 20)
  } cases[] = {
      {"the screen, y down", ortho(0, 640, 960, 0), identity(), {0, 0, 640, 960}, true, true},
      {"the screen, y up", ortho(0, 640, 0, 960), identity(), {0, 0, 640, 960}, true, true},
      {"a camera at a whole place",
       ortho(0, 640, 960, 0),
       translated(-3, -400),
       {0, 0, 640, 960},
       true,
       true},
      {"a camera between pixels",
       ortho(0, 640, 960, 0),
       translated(-3.5f, 0),
       {0, 0, 640, 960},
       true,
       false},
      {"a letterbox at a whole offset",
       ortho(0, 320, 480, 0),
       identity(),
       {7, 12, 320, 480},
       true,
       true},
      {"units of two pixels", ortho(0, 384, 512, 0), identity(), {0, 0, 768, 1024}, false, true},
      {"scaled up", ortho(0, 640, 960, 0), scaled(1.18f), {0, 0, 640, 960}, false, false},
      {"turned a quarter", ortho(0, 640, 960, 0), rotated(90), {0, 0, 640, 960}, false, true},
      {"turned a little", ortho(0, 640, 960, 0), rotated(3), {0, 0, 640, 960}, false, false},
  };
  for (const Case& c : cases) {
    const PixelGrid grid(c.projection, c.modelView, c.viewport);
    EXPECT_EQ(grid.unitIsPixel(), c.unitIsPixel) << c.what;
    // With units of two pixels the point lands at (20, 40), a corner; scaled by 1.18 it lands at
    // (11.8, 23.6), which is none.
    EXPECT_EQ(grid.onPixelCorner(Vector{10, 20}), c.cornerOnPixel) << c.what;
  }
}

}  // namespace
