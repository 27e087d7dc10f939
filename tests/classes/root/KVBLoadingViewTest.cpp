#include "classes/root/KVBLoadingView.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>

#include "classes/app/LaunchedGame.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/root/LoadingController.h"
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

  // The view drawn over a cleared screen with the loading at `percent` (a
  // multiple of 10): 100 after a batch, else that share of ten queued ids
  // loaded. A new bare view unless one is given.
  RgbaImage draw(bool gameNext, int percent, KVBLoadingView* given = nullptr) {
    ResourceMgr* resources = Application::sharedResourceMgr();
    resources->initLoading();
    if (percent < 100) {
      for (int i = 0; i < 10; ++i) resources->addResourceToLoadQueue(177);
      for (int i = 0; i < percent / 10; ++i) resources->update();
    }
    Ref<KVBLoadingView> view =
        given != nullptr ? Ref<KVBLoadingView>(given) : create<KVBLoadingView>();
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

// The loading screen draws the cover only when it was loaded as the batch
// started: one that the batch brings for the level after it does not appear
// halfway through the loading.
TEST_F(KVBLoadingViewTest, ACoverLoadedDuringTheLoadingIsNotDrawn) {
  game->frames(1);  // the loading screen is made after the menu's first frame
  LoadingController* loading = game->root().loadingController();
  ASSERT_NE(loading, nullptr);
  auto* view = dynamic_cast<KVBLoadingView*>(loading->getView(0));
  ASSERT_NE(view, nullptr);
  for (const bool loadedBefore : {true, false}) {
    SCOPED_TRACE(loadedBefore ? "loaded before the batch" : "loaded by the batch");
    if (!loadedBefore) game->resources()->freePack(ResourcePacks::cover(0));
    loading->noteCoverBeforeLoading();
    KVBRootController::loadCoverImmediately(0);
    const RgbaImage image = draw(false, 100, view);
    const Colour expected = loadedBefore ? kCover : Colour{0, 0, 0};
    EXPECT_TRUE(near(image.at(40, 200), expected));
    EXPECT_TRUE(near(image.at(280, 200), expected));
    EXPECT_TRUE(isRed(image.at(146, 200)));
  }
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

// The loading screen's word is drawn over the pictures: over the ribbons
// on the way back from a level to the menu, over the rising creature on
// the way to a level. Where it lies, the screen is not the same without it.
TEST_F(KVBLoadingViewTest, TheLoadingWordShowsOverThePictures) {
  game->frames(1);  // the loading screen is made after the menu's first frame
  auto* loading = dynamic_cast<KVBLoadingView*>(game->root().loadingController()->getView(0));
  ASSERT_NE(loading, nullptr);
  BaseElement* word = loading->getChild(0);
  ASSERT_NE(word, nullptr);
  const struct {
    const char* what;
    bool gameNext;
    int percent;
    bool (*under)(const std::uint8_t* pixel);
  } cases[] = {{"to the menu, over the ribbons", false, 100, isRed},
               {"to a level, over the creature", true, 30, isGreen}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RgbaImage withWord = draw(c.gameNext, c.percent, loading);
    word->visible = false;
    const RgbaImage without = draw(c.gameNext, c.percent, loading);
    word->visible = true;
    int under = 0;
    int shown = 0;
    for (int y = static_cast<int>(word->drawY); y < word->drawY + word->height; ++y) {
      for (int x = static_cast<int>(word->drawX); x < word->drawX + word->width; ++x) {
        if (!c.under(without.at(x, y))) continue;
        ++under;
        shown += std::equal(without.at(x, y), without.at(x, y) + 3, withWord.at(x, y)) ? 0 : 1;
      }
    }
    EXPECT_GT(under, 100) << "the picture lies under the word";
    EXPECT_GT(shown, under / 10) << "the word shows on it";
  }
}

}  // namespace
