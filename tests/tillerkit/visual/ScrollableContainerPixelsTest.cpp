// Scroll containers and scrollbars drawn on a real OpenGL ES 1.1 context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GLTestContext.h"
#include "support/ScopedScreen.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/BulletScrollbar.h"
#include "tillerkit/visual/ElementProbe.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/Scrollbar.h"

namespace {

// Red is in the top byte and alpha in the lowest.
constexpr uint32_t kContentRed = 0xFF0000FF;

bool isContentRed(Rgba p) { return p.r > 200 && p.g < 50 && p.b < 50; }

class ScrollableContainerPixelsTest : public ::testing::Test {
protected:
  // The fatal assertion keeps the test body from running without a context.
  void SetUp() override { ASSERT_TRUE(context.ready()) << context.error(); }

  GLTestContext context{64, 64};

private:
  ScopedScreen screen_{64, 64};
};

TEST_F(ScrollableContainerPixelsTest, ContentIsClippedToTheViewportAndFollowsTheScroll) {
  Ref<ScrollableContainer> s = create<ScrollableContainer>(32.0f, 32.0f, 128.0f, 64.0f);
  s->setPosition(Vector{16, 16});
  // At 48 x 48 the picture is larger than the 32 x 32 viewport, so there is something to clip on
  // the right and below.
  Ref<Image> picture = Image::create(makeAtlas(48, 48, {}, [](int, int) { return kContentRed; }));
  s->addChild(picture);
  s->draw();
  EXPECT_EQ(boundingBox(context.pixels(), isContentRed), (PixelBox{16, 16, 47, 47}));

  // Without clearing, columns 40 to 47 would still be red from the first frame.
  context.clear(0, 0, 0, 1);
  s->setScroll(Vector{24.4f, 0});  // drawn on whole pixels: 24
  s->draw();
  // Of the 48 columns 24 are scrolled away, so the other 24 fill 16 to 39; the height is still cut
  // at 47.
  EXPECT_EQ(boundingBox(context.pixels(), isContentRed), (PixelBox{16, 16, 39, 47}));
  // The rounding is for drawing alone; the container keeps the exact scroll.
  EXPECT_EQ(s->container->x, -24.4f);
}

// A child is judged where it is in the frame being drawn: from the first
// frame on, and at once after a scroll.
TEST_F(ScrollableContainerPixelsTest, OnlyChildrenInTheViewportAreDrawnFromTheFirstFrame) {
  Ref<ScrollableContainer> s = create<ScrollableContainer>(32.0f, 32.0f, 256.0f, 32.0f);
  std::vector<std::string> log;
  Ref<ElementProbe> inside = create<ElementProbe>(&log, "inside");
  Ref<ElementProbe> outside = create<ElementProbe>(&log, "outside");
  inside->setSize(Vector{8, 8});
  outside->setSize(Vector{8, 8});
  outside->setPosition(Vector{100, 0});
  s->addChild(inside);
  s->addChild(outside);
  s->draw();
  EXPECT_EQ(log, std::vector<std::string>{"draw inside"});
  // The position is worked out even for a child that is then not drawn, since the decision needs
  // it.
  EXPECT_EQ(outside->drawX, 100);

  log.clear();
  s->setScroll(Vector{90, 0});
  s->draw();
  // 100 - 90 = 10 lies in the 32-wide viewport, while the other child has moved to -90 and is 8
  // wide.
  EXPECT_EQ(outside->drawX, 10);
  EXPECT_EQ(log, std::vector<std::string>{"draw outside"});
}

TEST_F(ScrollableContainerPixelsTest, ScrollbarKnobShowsTheScrollAndTheVisibleShare) {
  // Content four viewports wide, scrolled half way.
  Ref<ScrollableContainer> s = create<ScrollableContainer>(100.0f, 50.0f, 400.0f, 50.0f);
  // The largest scroll is 400 - 100 = 300, so 150 is one half.
  s->setScroll(Vector{150, 0});
  Ref<Scrollbar> bar = create<Scrollbar>(40.0f, 6.0f, false);
  bar->setPosition(Vector{10, 10});
  bar->setProvider(s);
  bar->draw();
  const RgbaImage image = context.pixels();
  // Track 38, knob round(38 / 4) = 10, at 0.5 x (38 - 10) + 1 = 15.
  const auto knob = [](Rgba p) { return p.r > 40 && p.r < 90; };
  // The knob starts at 10 + 15 = 25 and is 10 wide. Down the bar it keeps one pixel free on both
  // sides, leaving 4 of 6.
  EXPECT_EQ(boundingBox(image, knob), (PixelBox{25, 11, 34, 14}));
  const auto back = [](Rgba p) { return p.r > 100 && p.r < 160; };
  // The background is what the knob leaves of the bar: 240 - 40 = 200 pixels.
  EXPECT_EQ(countPixels(image, back), 40 * 6 - 10 * 4);
}

TEST_F(ScrollableContainerPixelsTest, BulletsLightTheCurrentPageOnceTheProviderAnswered) {
  // Bullets 4 x 4: the left half blue (other pages), the right half green.
  Ref<Texture2D> bullets =
      makeAtlas(8, 4, {}, [](int x, int) { return x < 4 ? 0x0000FFFFu : 0x00FF00FFu; });
  Ref<ScrollableContainer> s = create<ScrollableContainer>(20.0f, 20.0f, 60.0f, 20.0f);
  Ref<BulletScrollbar> bar = create<BulletScrollbar>(bullets, 3);
  // Three bullets of 4 with two gaps of 5 make 22.
  EXPECT_EQ(bar->size(), (Vector{22, 4}));
  bar->setProvider(s);
  bar->setPosition(Vector{4, 4});
  bar->draw();
  // Setting the provider is not enough: before the first update the bar draws no bullets.
  EXPECT_EQ(countPixels(context.pixels(), [](Rgba p) { return p.b > 200 || p.g > 200; }), 0);

  // The content is three pages of 20, so a scroll of 40 is page index 2.
  s->setScroll(Vector{40, 0});  // the last page
  bar->update(0.016f);
  bar->draw();
  const RgbaImage image = context.pixels();
  std::string row;
  // The bar covers x 4 to 25, and y 5 is inside its bullets.
  for (int x = 4; x < 26; ++x) {
    const Rgba p = pixelAt(image, x, 5);
    row += p.g > 200 ? 'G' : p.b > 200 ? 'B' : '.';
  }
  EXPECT_EQ(row, "BBBB.....BBBB.....GGGG");
}

}  // namespace
