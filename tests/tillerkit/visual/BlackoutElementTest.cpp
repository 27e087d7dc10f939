#include "tillerkit/visual/BlackoutElement.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "support/ScopedScreen.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// The veil covers the screen (here the 160 x 160 canvas) with a soft hole at
// the spotlighted point: transparent on its first frame, fully faded in after
// 0.5 s, and always clear at the hole's centre.
TEST(BlackoutElement, VeilFadesInAroundASoftHole) {
  GLTestContext context(160, 160);
  ASSERT_TRUE(context.ready()) << context.error();
  ScopedScreen screen(160, 160);
  // Like the level scene that holds it, the parent has no size of its own.
  Ref<BaseElement> scene = create<BaseElement>();
  Ref<BlackoutElement> blackout = BlackoutElement::createWithPosition({40, 40});
  scene->addChild(blackout);

  const auto frame = [&](float dt) {
    scene->update(dt);
    context.clear(1, 1, 1, 1);
    scene->draw();
    return context.pixels();
  };
  // Over white, a black veil leaves grey: the darker, the more opaque.
  const auto shade = [](const RgbaImage& image, int x, int y) { return pixelAt(image, x, y).r; };

  RgbaImage first = frame(0);
  EXPECT_EQ(countPixels(first, [](Rgba p) { return p.r >= 254; }), 160 * 160) << "transparent at first";

  RgbaImage half = frame(0.25f);
  RgbaImage full = frame(0.35f);
  EXPECT_FLOAT_EQ(blackout->color.a, 200.0f / 255.0f);

  EXPECT_GE(shade(full, 40, 40), 250) << "the hole's centre stays clear";
  const int nearHole = shade(full, 80, 40);   // half the soft radius away
  const int farAway = shade(full, 159, 159);  // more than twice the radius away
  EXPECT_LT(nearHole, 250);
  EXPECT_LT(farAway, nearHole) << "the veil thickens away from the hole";
  EXPECT_LT(farAway, 140);
  EXPECT_GT(shade(half, 159, 159), farAway) << "still fading in at 0.25 s";
  RgbaImage held = frame(0.5f);
  EXPECT_EQ(blackout->getCurrentTimeline()->state, TIMELINE_STOPPED);
  EXPECT_EQ(shade(held, 159, 159), farAway) << "the veil stays";
}

}  // namespace
