#include "tillerkit/visual/CircleElement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/GLTestContext.h"

namespace {

class CircleElementTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.ready()) << context.error(); }

  GLTestContext context;
};

bool green(Rgba p) { return p.g == 255 && p.r == 0; }

// A 100 x 60 element at (2, 2): radius 30, centred 30 right of and 30 below
// its top-left corner, at (32, 32).
Ref<CircleElement> wideCircle(bool solid) {
  Ref<CircleElement> circle = create<CircleElement>();
  circle->solid = solid;
  circle->x = 2;
  circle->y = 2;
  circle->setSize({100, 60});
  circle->color = RGBAColor{0, 1, 0, 1};
  return circle;
}

TEST_F(CircleElementTest, SolidCircleFitsTheSmallerSideAtTheTopLeft) {
  wideCircle(true)->draw();
  const RgbaImage image = context.pixels();
  EXPECT_EQ(boundingBox(image, green), (PixelBox{2, 2, 61, 61}));
  // A 32-gon of radius 30: 16 x 30² x sin(2 pi / 32) = 2809 pixels.
  EXPECT_NEAR(countPixels(image, green), 2809, 60);
}

TEST_F(CircleElementTest, OutlineLeavesTheInsideUnpainted) {
  wideCircle(false)->draw();
  const RgbaImage image = context.pixels();
  const PixelBox box = boundingBox(image, green);
  EXPECT_NEAR(box.left, 2, 1);
  EXPECT_NEAR(box.right, 61, 1);
  EXPECT_NEAR(box.top, 2, 1);
  EXPECT_NEAR(box.bottom, 61, 1);
  // About the circumference, 2 pi 30 = 188 pixels, all near the rim.
  EXPECT_NEAR(countPixels(image, green), 188, 25);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (green(pixelAt(image, x, y))) {
        EXPECT_NEAR(std::hypot(x + 0.5f - 32, y + 0.5f - 32), 30, 2) << x << ", " << y;
      }
    }
  }
}

}  // namespace
