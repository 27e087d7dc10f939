/*
 * Checks the arithmetic that places a picture in an area of another shape, maps points back to
 * picture pixels and picks a window size for a screen. The tables hold results worked out by hand,
 * including rounding and clamping.
 */
#include <gtest/gtest.h>

#include "platform/Letterbox.h"

namespace {

using Size = Letterbox::Size;
using Point = Letterbox::Point;

TEST(Letterbox, FitsThePictureCentredWithoutDistortion) {
  struct Case {
    Size picture;
    Size area;
    int x, y, width, height, bottom;
  };
  // Enlarging 320x480 into 1920x1080 takes the smaller of the scales 6 and 2.25, giving 720x1080
  // and bars of (1920 - 720) / 2 = 600.
  const Case cases[] = {
      {{640, 960}, {640, 960}, 0, 0, 640, 960, 0},       // same size
      {{640, 960}, {320, 480}, 0, 0, 320, 480, 0},       // same shape, smaller
      {{640, 960}, {1000, 960}, 180, 0, 640, 960, 0},    // bars left and right
      {{640, 960}, {640, 1200}, 0, 120, 640, 960, 120},  // bars above and below
      {{640, 960}, {640, 1201}, 0, 120, 640, 960, 121},  // the odd row goes to the bottom bar
      {{320, 480}, {1920, 1080}, 600, 0, 720, 1080, 0},  // enlarged
      {{640, 960}, {0, 0}, 0, 0, 0, 0, 0},               // minimised
  };
  for (const Case& c : cases) {
    const Letterbox box(c.picture, c.area);
    EXPECT_EQ(box.x(), c.x);
    EXPECT_EQ(box.y(), c.y);
    EXPECT_EQ(box.width(), c.width);
    EXPECT_EQ(box.height(), c.height);
    EXPECT_EQ(box.bottom(), c.bottom);
  }
}

TEST(Letterbox, MapsAreaPointsToPicturePixelsClampedToThePicture) {
  const Letterbox box({640, 960}, {520, 480});  // picture shown at 320x480 from x 100
  // The scale back is 2, so (260, 240) gives (160 * 2, 240 * 2). Points in the bars or outside the
  // area stick to the nearest edge: x 519 would give 838 and becomes 640.
  const struct {
    Point area;
    Point picture;
  } cases[] = {
      {{100, 0}, {0, 0}},    {{260, 240}, {320, 480}}, {{420, 480}, {640, 960}},
      {{10, 100}, {0, 200}}, {{519, -5}, {640, 0}},
  };
  for (const auto& c : cases) {
    const Point p = box.toPicture(c.area);
    EXPECT_FLOAT_EQ(p.x, c.picture.x) << c.area.x << "," << c.area.y;
    EXPECT_FLOAT_EQ(p.y, c.picture.y) << c.area.x << "," << c.area.y;
  }
}

TEST(Letterbox, WindowsShrinkToNinetyPercentOfTheScreenButNeverGrow) {
  const struct {
    Size picture;
    Size screen;
    // The height decides in the shrunken rows: 90% of 1080 is 972, and 640 * 972 / 1136 = 547.6
    // rounds to 548.
    Size window;
  } cases[] = {
      {{320, 480}, {1920, 1080}, {320, 480}},  {{640, 960}, {1920, 1080}, {640, 960}},
      {{640, 1136}, {1920, 1080}, {548, 972}}, {{1536, 2048}, {1920, 1080}, {729, 972}},
      {{768, 1024}, {800, 600}, {405, 540}},
  };
  for (const auto& c : cases) {
    const Size size = Letterbox::windowSize(c.picture, c.screen, 0.9f);
    EXPECT_EQ(size.width, c.window.width);
    EXPECT_EQ(size.height, c.window.height);
  }
}

}  // namespace
