// Elements kept as a picture laid over the screen, on a real OpenGL ES 1.1
// context: the picture shows what drawing them shows and keeps only the
// tiles of the screen they show anything on.
#include "classes/widgets/StillLayer.h"

#include <gtest/gtest.h>

#include "support/ColourDifference.h"
#include "support/GLTestContext.h"
#include "support/ScopedRealScreen.h"
#include "tillerkit/visual/AtlasFixture.h"

namespace {

constexpr int kLayerSide = 128;  // four tiles a side
constexpr unsigned kTileBytes = 32 * 32 * 4;

Ref<Texture2D> picture(int w, int h, uint32_t colour) {
  return makeAtlas(w, h, {{{0, 0, float(w), float(h)}, {}}}, [=](int, int) { return colour; });
}

// Pictures in opposite corners of the screen and one two tiles wide over a
// row of tiles and part of the next: the kept picture holds the six tiles
// they show on, side by side in two rows of tiles (half the screen), not the
// whole screen that the box around them takes, and lays what they show:
// the pixels of those tiles the pictures cover, blending only the half
// covered ones.
TEST(StillLayerTest, KeepsOnlyTheTilesThatShowSomething) {
  GLTestContext context{kLayerSide, kLayerSide};
  ASSERT_TRUE(context.ready()) << context.error();
  const ScopedRealScreen screen(kLayerSide, kLayerSide);
  // Premultiplied: half-covering red, and opaque green and blue.
  const Ref<Texture2D> red = picture(16, 16, 0x80000080u);
  const Ref<Texture2D> green = picture(64, 40, 0x00FF00FFu);
  const Ref<Texture2D> blue = picture(16, 16, 0x0000FFFFu);
  const Ref<BaseElement> root = ::create<BaseElement>();
  for (const auto& [texture, x, y] :
       {std::tuple{red.get(), 4, 4}, {green.get(), 32, 32}, {blue.get(), 104, 100}}) {
    Ref<Image> image = Image::create(texture);
    image->x = float(x);
    image->y = float(y);
    root->addChild(image.get());
  }
  const auto drawing = [&] { root->draw(); };
  const auto drawn = [&](const std::function<void()>& draw) {
    context.clear(0.2f, 0.4f, 0.6f, 1);
    draw();
    return context.pixels();
  };
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Ref<StillLayer> layer = ::create<StillLayer>();
  ASSERT_TRUE(layer->make(drawing));
  EXPECT_EQ(layer->keptBytes(), 8 * kTileBytes);
  EXPECT_EQ(layer->laidPixels(), 16 * 16 + 64 * 40 + 16 * 16);
  EXPECT_EQ(layer->blendedPixels(), 16 * 16);
  EXPECT_LE(largestColourDifference(drawn([&] { layer->draw(); }), drawn(drawing)), 1);
}

}  // namespace
