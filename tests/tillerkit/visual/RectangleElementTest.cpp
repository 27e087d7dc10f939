/*
 * Draws a rectangle filled and as an outline on a real GL context and reads the pixels back. Both
 * variants are sized to cover the same 30 x 15 pixel box.
 */
#include "tillerkit/visual/RectangleElement.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"

namespace {

class RectangleElementTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test draws without a
  // context.
  void SetUp() override { ASSERT_TRUE(context.ready()) << context.error(); }

  GLTestContext context;
};

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlack{0, 0, 0, 255};

bool red(Rgba p) { return near(p, kRed, 0); }

TEST_F(RectangleElementTest, SolidFillsItsBoxInItsColour) {
  Ref<RectangleElement> rectangle = create<RectangleElement>();
  rectangle->x = 10;
  rectangle->y = 20;
  rectangle->setSize({30, 15});
  rectangle->color = RGBAColor{1, 0, 0, 1};
  rectangle->draw();

  const RgbaImage image = context.pixels();
  // The box's last pixels are inclusive: 10 + 30 - 1 = 39 and 20 + 15 - 1 = 34.
  EXPECT_EQ(boundingBox(image, red), (PixelBox{10, 20, 39, 34}));
  EXPECT_EQ(countPixels(image, red), 30 * 15);
}

// Half-pixel corners put the outline on pixel centres.
TEST_F(RectangleElementTest, OutlineIsALoopThroughTheFourCorners) {
  Ref<RectangleElement> rectangle = create<RectangleElement>();
  rectangle->solid = false;
  rectangle->x = 10.5f;
  rectangle->y = 20.5f;
  // From 10.5 the far corner is at 39.5, the centre of pixel 39.
  rectangle->setSize({29, 14});
  rectangle->color = RGBAColor{1, 0, 0, 1};
  rectangle->draw();

  const RgbaImage image = context.pixels();
  EXPECT_EQ(boundingBox(image, red), (PixelBox{10, 20, 39, 34}));
  // The four corner pixels belong to two edges each, hence the 4 taken off: 86. The margin of 2
  // leaves room for how lines are rasterised at their ends.
  EXPECT_NEAR(countPixels(image, red), 2 * (30 + 15) - 4, 2);
  for (int x : {11, 25, 38}) {
    EXPECT_TRUE(red(pixelAt(image, x, 20))) << "top edge at " << x;
    EXPECT_TRUE(red(pixelAt(image, x, 34))) << "bottom edge at " << x;
  }
  EXPECT_TRUE(near(pixelAt(image, 25, 27), kBlack, 0)) << "the inside stays";
}

}  // namespace
