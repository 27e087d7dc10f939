// The framework's views drawn on the canvas of a launched application (the
// 320 x 480 phone).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/PngWriter.h"
#include "support/GLTestContext.h"
#include "support/TempDir.h"
#include "tillerkit/app/LaunchedApp.h"
#include "tillerkit/app/StartupView.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/visual/GameView.h"

namespace {

Ref<RectangleElement> box(float x, float y, float w, float h, RGBAColor color) {
  Ref<RectangleElement> r = create<RectangleElement>();
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  r->color = color;
  return r;
}

// A red level scene that may be flashing.
class FlashingScene : public RectangleElement, public SceneDimming {
public:
  FlashingScene() {
    width = 320;
    height = 480;
    color = RGBAColor{1, 0, 0, 1};
  }
  float currentDimTime() const override { return dimTime; }
  int currentRestartState() const override { return restartState; }

  float dimTime = 0;
  int restartState = 0;
};

TEST(GameView, ShadesBeforeChildThreeAndFlashesWhite) {
  LaunchedApp launched("phone");
  ASSERT_TRUE(launched.ready()) << launched.error();
  Ref<GameView> view = create<GameView>();
  Ref<FlashingScene> scene = create<FlashingScene>();
  view->addChildWithID(scene, 0);
  view->addChildWithID(box(0, 0, 40, 40, RGBAColor{0, 0, 1, 1}), 3);

  view->draw();
  RgbaImage image = launched.pixels();
  EXPECT_TRUE(near(pixelAt(image, 100, 100), Rgba{140, 13, 13, 255}, 8));  // red under the shade
  EXPECT_TRUE(near(pixelAt(image, 20, 20), Rgba{0, 0, 255, 255}, 8));      // over it

  scene->dimTime = 0.075f;  // halfway through a flash: half white
  view->draw();
  image = launched.pixels();
  EXPECT_TRUE(near(pixelAt(image, 100, 100), Rgba{198, 134, 134, 255}, 8));
  EXPECT_TRUE(near(pixelAt(image, 20, 20), Rgba{128, 128, 255, 255}, 8));
}

RgbaImage solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = image.at(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  }
  return image;
}

const ResEntry kStartupResources[] = {
    {"background.png", RESOURCE_TYPE_IMAGE, nullptr},
    {"bar.png", RESOURCE_TYPE_IMAGE, nullptr},
};

// A blue launch picture w x h with its green slot for the bar where the base
// phone's picture has it, (43, 446) 228 x 19, in the middle of a wider one.
RgbaImage launchPicture(int w, int h) {
  RgbaImage image = solid(w, h, 0, 0, 255);
  const float unit = std::min(w / 320.0f, h / 480.0f);
  const auto left = static_cast<int>((w - 320 * unit) / 2 + 43 * unit);
  const auto top = static_cast<int>(446 * unit);
  for (int y = top; y < top + static_cast<int>(19 * unit); ++y) {
    for (int x = left; x < left + static_cast<int>(228 * unit); ++x) image.at(x, y)[1] = 255;
  }
  return image;
}

// With nothing left to load the bar has its full 224 pixels, at (45, 448)
// of a 320 x 480 picture (twice that in a 640 x 960 one), in the slot the
// picture draws for it. A tablet's picture has its screen's shape, 720 x 960
// (or half that), and covers its 768 x 1024 screen whole, 1.0667 or 2.1333
// times as large: the slot and the bar in it stay whole on the screen.
TEST(StartupView, DrawsTheBackgroundOverTheScreenAndTheLoadingBarInItsSlot) {
  const struct {
    const char* device;
    int pictureWidth;
    int pictureHeight;
    PixelBox bar;
  } cases[] = {
      {"phone", 320, 480, {45, 448, 45 + 223, 448 + 14}},
      {"retina", 640, 960, {90, 896, 90 + 447, 896 + 29}},
      {"tablet", 720, 960, {139, 956, 616, 987}},
      {"tablet", 360, 480, {139, 956, 616, 987}},
  };
  TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.pictureWidth));
    const int w = c.pictureWidth;
    const int unit = c.pictureHeight / 480;
    ASSERT_TRUE(writePng(folder.file("background.png"), launchPicture(w, c.pictureHeight)));
    ASSERT_TRUE(writePng(folder.file("bar.png"), solid(224 * unit, 15 * unit, 255, 0, 0)));
    LaunchedApp launched(c.device);
    ASSERT_TRUE(launched.ready()) << launched.error();
    ResourceMgr::setResourceFolder(folder.path());
    ResourceMgr& resources = *Application::sharedResourceMgr();
    resources.setResList(kStartupResources, 2);
    ASSERT_TRUE(resources.loadResource(0));
    ASSERT_TRUE(resources.loadResource(1));

    create<StartupView>()->draw();
    const RgbaImage image = launched.pixels();
    const auto red = [](Rgba p) { return p.r > 200 && p.b < 50; };
    const auto blue = [](Rgba p) { return p.b > 200 && p.r < 50; };
    const auto slot = [](Rgba p) { return p.g > 200 && p.r < 50; };
    const PixelBox bar = boundingBox(image, red);
    EXPECT_EQ(bar, c.bar);
    // The slot shows round the bar on every side: none of it is off the
    // screen or under the bar.
    const PixelBox around = boundingBox(image, slot);
    EXPECT_LT(around.left, bar.left);
    EXPECT_LT(around.top, bar.top);
    EXPECT_GT(around.right, bar.right);
    EXPECT_GT(around.bottom, bar.bottom);
    EXPECT_LT(around.bottom, image.height - 1);
    EXPECT_EQ(boundingBox(image, [&](Rgba p) { return blue(p) || red(p); }),
              (PixelBox{0, 0, image.width - 1, image.height - 1}));
    ResourceMgr::setResourceFolder("");
  }
}

}  // namespace
