#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "classes/app/LaunchedGame.h"
#include "classes/play/GameController.h"
#include "support/GLTestContext.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"

namespace {

class KVBRootControllerTransitionsTest : public GameTest {
protected:
  Rgba middle() {
    const RgbaImage screen =
        game->app().window()->readPixels(Application::sharedCanvas()->viewFramebuffer());
    return pixelAt(screen, 160, 100);
  }

  // The screen's pixel in each frame of the fade to the menu: from the frame
  // that shows the menu (the fade at 0) to the one that ends the fade.
  std::vector<Rgba> fadeToTheMenu() {
    std::vector<Rgba> frames;
    for (int i = 0; i < 600 && frames.empty(); ++i) {
      game->frames(1);
      if (game->root().activeChildID() == ROOT_CHILD_MENU && game->root().isTransitionRunning()) {
        frames.push_back(middle());
      }
    }
    while (game->root().isTransitionRunning() && frames.size() < 60) {
      game->frames(1);
      frames.push_back(middle());
    }
    return frames;
  }
};

std::uint8_t scaled(std::uint8_t channel, double factor) {
  return static_cast<std::uint8_t>(std::lround(channel * std::clamp(factor, 0.0, 1.0)));
}

// Frame k of the fade is at k / 18 of its 0.3 s: the old screen under a
// veil of 2t black until the middle, then the new one under 2 - 2t. The
// last frame shows the new screen as it was captured at its show.
void expectFadeThroughBlack(const std::vector<Rgba>& frames, Rgba old) {
  ASSERT_EQ(frames.size(), 19u);
  const Rgba shown = frames.back();
  EXPECT_GT(shown.r + shown.g + shown.b, 150);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const double t = static_cast<double>(k) / 18;
    const Rgba from = t < 0.5 ? old : shown;
    const double keep = t < 0.5 ? 1 - 2 * t : 2 * t - 1;
    const Rgba expected{scaled(from.r, keep), scaled(from.g, keep), scaled(from.b, keep), 255};
    EXPECT_TRUE(near(frames[k], expected, 10))
        << "frame " << k << ": " << int(frames[k].r) << "," << int(frames[k].g) << ","
        << int(frames[k].b) << " for " << int(expected.r) << "," << int(expected.g) << ","
        << int(expected.b);
  }
}

// The run's first fade: the start-up picture darkens, the menu comes out of
// black.
TEST_F(KVBRootControllerTransitionsTest, TheStartUpPictureFadesThroughBlackToTheMenu) {
  launch();
  ASSERT_TRUE(game->ready()) << game->error();
  game->frames(1);
  const Rgba startup = middle();
  EXPECT_GT(startup.r + startup.g + startup.b, 150);
  expectFadeThroughBlack(fadeToTheMenu(), startup);
}

// A level goes to its loading screen without a fade (a level screen turns
// the fades off); the loading screen was hidden while they were off, so the
// fade to the menu starts from black, not from the loading screen's last
// frame.
TEST_F(KVBRootControllerTransitionsTest, ALevelReturnsToTheMenuThroughBlack) {
  launch({}, "phone", 1, 1);
  ASSERT_TRUE(game->ready()) << game->error();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GAME));
  game->frames(30);
  dynamic_cast<GameController*>(game->root().getChild(ROOT_CHILD_GAME))
      ->exitWithCode(EXIT_TO_MAIN_MENU);
  expectFadeThroughBlack(fadeToTheMenu(), Rgba{0, 0, 0, 255});
}

}  // namespace
