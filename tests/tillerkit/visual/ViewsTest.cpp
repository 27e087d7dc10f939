// The framework's views drawn on the canvas of a launched application (the
// 320 x 480 phone).

#include <gtest/gtest.h>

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

// With nothing left to load the bar has its full 224 pixels, at (45, 448)
// of a 320 x 480 picture (twice that in a 640 x 960 one). On the tablet's
// 768 x 1024 screen the picture covers the screen, 2.4 or 1.2 times as
// large and centred (64 pixels above and below the screen), and the bar
// keeps its place on it whichever picture the tablet shows.
TEST(StartupView, DrawsTheBackgroundOverTheScreenAndTheLoadingBarOnIt) {
  const struct {
    const char* device;
    int pictureWidth;
    PixelBox bar;
  } cases[] = {
      {"phone", 320, {45, 448, 45 + 223, 448 + 14}},
      {"tablet", 320, {108, 1011, 645, 1023}},
      {"tablet", 640, {108, 1011, 645, 1023}},
  };
  TempDir folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.pictureWidth));
    const int w = c.pictureWidth;
    ASSERT_TRUE(writePng(folder.file("background.png"), solid(w, w * 3 / 2, 0, 0, 255)));
    ASSERT_TRUE(writePng(folder.file("bar.png"), solid(w * 15 / 16, w * 15 / 320, 255, 0, 0)));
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
    EXPECT_EQ(boundingBox(image, red), c.bar);
    EXPECT_EQ(boundingBox(image, [&](Rgba p) { return blue(p) || red(p); }),
              (PixelBox{0, 0, image.width - 1, image.height - 1}));
    ResourceMgr::setResourceFolder("");
  }
}

}  // namespace
