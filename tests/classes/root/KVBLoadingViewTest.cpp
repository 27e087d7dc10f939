#include "classes/root/KVBLoadingView.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstdlib>

#include "classes/app/LaunchedGame.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/GLCanvas.h"

namespace {

struct Colour {
  int r;
  int g;
  int b;
};

// Within the rounding of the 4-bit pictures and the RGB565 canvas.
bool near(const std::uint8_t* pixel, Colour c) {
  return std::abs(pixel[0] - c.r) <= 20 && std::abs(pixel[1] - c.g) <= 20 &&
         std::abs(pixel[2] - c.b) <= 20;
}

// Box 1's cover (its cardboard, #d9a866) tinted 0.85 grey.
constexpr Colour kCover{184, 143, 87};

// The ribbons' satin red and the creature's green.
bool isRed(const std::uint8_t* p) { return p[0] > p[1] + 80 && p[0] > p[2] + 60; }
bool isGreen(const std::uint8_t* p) { return p[1] > p[0] + 30 && p[1] > p[2] + 30; }

class KVBLoadingViewTest : public GameTest {
protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(launch().ready()) << game->error();
    ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    game->root().setPack(0);
    KVBRootController::loadCoverImmediately(0);
  }

  // The view drawn over a cleared screen with the loading at `percent`: 100
  // after a batch, 0 with one id queued and nothing loaded yet.
  RgbaImage draw(bool gameNext, int percent) {
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->initLoading();
    if (percent == 0) resources->addResourceToLoadQueue(177);
    Ref<KVBLoadingView> view = create<KVBLoadingView>();
    view->game = gameNext;
    gl().clearColor(0, 0, 0, 1);
    gl().clear(GL_COLOR_BUFFER_BIT);
    view->draw();
    resources->initLoading();
    GLCanvas* canvas = Application::sharedCanvas();
    return game->app().window()->readPixels(canvas->viewFramebuffer());
  }
};

TEST_F(KVBLoadingViewTest, TheCoverFillsBothHalvesUnderTheRibbons) {
  const RgbaImage image = draw(false, 100);
  EXPECT_TRUE(near(image.at(40, 200), kCover));
  EXPECT_TRUE(near(image.at(280, 200), kCover));  // the turned copy
  EXPECT_TRUE(isRed(image.at(146, 200)));
  EXPECT_TRUE(isRed(image.at(170, 200)));
  EXPECT_TRUE(near(image.at(150, 10), kCover));  // above the ribbons
}

// To the menu the ribbons are revealed from the top with the progress; to a
// level they hang whole and the creature rises from below.
TEST_F(KVBLoadingViewTest, TheProgressRevealsTheRibbonsOrRaisesTheCreature) {
  const RgbaImage toMenu = draw(false, 0);
  EXPECT_TRUE(near(toMenu.at(150, 200), kCover));
  const RgbaImage toLevel = draw(true, 0);
  EXPECT_TRUE(isRed(toLevel.at(146, 200)));
  EXPECT_TRUE(isGreen(toLevel.at(160, 420)));
  const RgbaImage levelLoaded = draw(true, 100);
  EXPECT_FALSE(isGreen(levelLoaded.at(160, 420))) << "risen out of the screen";
}

}  // namespace
