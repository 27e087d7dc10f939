#include "tillerkit/visual/BlackoutElement.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "tillerkit/core/ScreenGeometry.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// The veil covers the screen (here the 64 x 64 canvas), is transparent on
// its first frame, reaches 200/255 opacity after 0.5 s and keeps it.
TEST(BlackoutElement, VeilFadesInOverTheWholeScreen) {
  GLTestContext context;
  ASSERT_TRUE(context.ready()) << context.error();
  const ScreenGeometry previous = screenGeometry();
  setScreenGeometry({64, 64, ORIENTATION_PORTRAIT});
  // Like the level scene that holds it, the parent has no size of its own.
  Ref<BaseElement> scene = create<BaseElement>();
  Ref<BlackoutElement> blackout = BlackoutElement::createWithPosition({30, 40});
  scene->addChild(blackout);

  // Over white, a black veil of opacity a leaves 255 (1 - a).
  const auto frame = [&](float dt) {
    scene->update(dt);
    context.clear(1, 1, 1, 1);
    scene->draw();
    return context.pixels();
  };
  const auto everywhere = [](const RgbaImage& image, int shade) {
    // The framebuffer's alpha is blended too; only the colour is seen.
    const auto grey = [shade](Rgba p) { return near(p, Rgba{shade, shade, shade, p.a}, 1); };
    return countPixels(image, grey) == image.width * image.height;
  };
  EXPECT_TRUE(everywhere(frame(0), 255));
  EXPECT_TRUE(everywhere(frame(0.25f), 255 - 100));
  EXPECT_TRUE(everywhere(frame(0.25f), 255 - 200));
  EXPECT_FLOAT_EQ(blackout->color.a, 200.0f / 255.0f);
  EXPECT_TRUE(everywhere(frame(0.6f), 255 - 200));
  EXPECT_EQ(blackout->getCurrentTimeline()->state, TIMELINE_STOPPED);
  setScreenGeometry(previous);
}

}  // namespace
