// The disc's size: its parts scale with the radius, its drawn radius
// follows its picture, and its handles sit just inside the rim.

#include <algorithm>
#include <cmath>

#include "../objects/LevelObjectsFixture.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "tillerkit/visual/Image.h"

namespace {

class RotatedCircleTest : public LevelObjectsTest {};

TEST_F(RotatedCircleTest, ThePartsScaleWithTheRadiusAndTheHandlesSitInsideTheRim) {
  struct Case {
    const char* device;
    float scale;  // the device's
    float size;
    float body;    // the sheen's and quarters' scale
    float label;   // at least 0.4
    float handle;  // at least 0.75
  };
  const Case cases[] = {
      {"phone", 1, 160, 1, 1, 1},
      {"phone", 1, 48, 0.3f, 0.4f, 0.75f},
      {"retina", 2, 100, 0.625f, 0.625f, 0.75f},
      {"retina", 2, 200, 1.25f, 1.25f, 1.25f},
      {"tablet", 2, 100, 0.625f, 0.625f, 0.75f},
      {"retina-tablet", 4, 80, 0.5f, 0.5f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.size));
    launch(c.device);
    Ref<RotatedCircle> disc = create<RotatedCircle>();
    disc->setPosition(Vector{200, 300});
    disc->setSize(c.size);
    EXPECT_FLOAT_EQ(std::abs(disc->vinilHighlightL->scaleX), c.body);
    EXPECT_FLOAT_EQ(std::abs(disc->vinilBR->scaleX), c.body);
    EXPECT_FLOAT_EQ(std::abs(disc->vinilTR->scaleY), c.body);
    EXPECT_FLOAT_EQ(std::abs(disc->vinilStickerR->scaleX), c.label);
    EXPECT_FLOAT_EQ(disc->vinilControllerL->scaleX, c.handle);
    EXPECT_FLOAT_EQ(disc->vinilActiveControllerR->scaleY, c.handle);
    EXPECT_FLOAT_EQ(disc->vinilCenter->scaleX, (1 + c.label) / 2);
    // The drawn radius is the sheen picture's width at the disc's scale.
    const float drawn = disc->vinilHighlightL->width * c.body;
    EXPECT_FLOAT_EQ(disc->sizeInPixels, drawn);
    // Handles (22.5 - 0.03 size) inside the rim, moved out again by the
    // handle picture's shrink.
    const float inside =
        (22.5f - 0.03f * c.size) * c.scale - (1 - c.handle) * disc->vinilControllerR->width / 2;
    EXPECT_NEAR(disc->vinilControllerR->x, 200 + drawn - inside, 1e-3);
    EXPECT_NEAR(disc->vinilControllerL->x, 200 - drawn + inside, 1e-3);
    EXPECT_FLOAT_EQ(disc->vinilCenter->x, 200);
  }
}

}  // namespace
