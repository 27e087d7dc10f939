// The main menu's buttons over its wallpaper and turning vignette, on real
// pixels of an OpenGL ES 1.1 context, on the phone and the retina tablet:
// kept as a picture while they stand still, they show what drawing them as
// they are each frame shows, up and pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "classes/menu/MenuController.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuArtFixture.h"
#include "classes/widgets/MenuButtons.h"
#include "classes/widgets/OverlaidImage.h"
#include "classes/widgets/Vignette.h"
#include "support/GLTestContext.h"
#include "support/ScopedRealScreen.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/VBox.h"

namespace {

// The wallpaper's one colour, exact in 16 bits a pixel, so that only the
// vignette's and the buttons' rounding can tell the drawings apart.
constexpr std::uint32_t kWallpaper = 0x8482CEFF;
constexpr int kOptionsIcon = 5;

// The wallpaper with its vignette folded in, and the column of the Play
// button and the square Options button over it, as the main menu lays them.
// With `mover`, an empty element moved each frame stands before the column:
// nothing above the vignette stands still, so the buttons are drawn as they
// are each frame.
Ref<OverlaidImage> mainMenu(Texture2D& flat, Ref<BaseElement> mover) {
  Ref<OverlaidImage> wallpaper = Image::create<OverlaidImage>(&flat);
  Ref<Vignette> vignette = MenuController::createVignette();
  wallpaper->addChild(vignette.get());
  wallpaper->setOverlay(vignette.get());
  if (mover) wallpaper->addChild(mover.get());
  Ref<VBox> column = create<VBox>(5, HCENTER, SCREEN_WIDTH);
  column->setAnchors(CENTER);
  column->addChild(MenuButtons::createButtonWithTextIDDelegate("Play", 1, nullptr).get());
  column->addChild(MenuButtons::createSuperShortButtonWithImageQuadIDDelegate(
                       MenuArt::AUDIO_ICONS, kOptionsIcon, 2, nullptr)
                       .get());
  wallpaper->addChild(column.get());
  return wallpaper;
}

GenericButton& playButton(BaseElement& wallpaper) {
  BaseElement* column = wallpaper.getChild(wallpaper.childsCount() - 1);
  return *static_cast<GenericButton*>(column->getChild(0));
}

int largestDifference(const RgbaImage& a, const RgbaImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
      }
    }
  }
  return largest;
}

TEST(MenuStillButtonsTest, KeptButtonsShowWhatDrawingThemShows) {
  struct Step {
    const char* what;
    int state;  // the Play button's, set before the drawing
    int kept;   // how many times the buttons have been kept by then
  };
  const Step steps[] = {
      {"first drawn as they are", 0, 0},
      {"kept once they stood still a frame", 0, 1},
      {"drawn from what was kept", 0, 1},
      {"pressed: drawn as they are", 1, 1},
      {"held: kept pressed", 1, 2},
      {"let go: drawn as they are", 0, 2},
      {"kept up again", 0, 3},
  };
  for (const char* device : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(device);
    const DeviceProfile* profile = DeviceProfile::find(device);
    GLTestContext context(profile->width, profile->height);
    ASSERT_TRUE(context.ready()) << context.error();
    MenuArtScope art(device);
    const ScopedRealScreen screen(profile->width, profile->height);
    const Ref<Texture2D> flat =
        makeAtlas(profile->width, profile->height,
                  {{{0, 0, float(profile->width), float(profile->height)}, {}}},
                  [](int, int) { return kWallpaper; });
    Ref<BaseElement> mover = create<BaseElement>();
    Ref<OverlaidImage> eachFrame = mainMenu(*flat, mover);
    Ref<OverlaidImage> kept = mainMenu(*flat, nullptr);
    const auto drawn = [&](BaseElement& wallpaper) {
      context.clear(0, 0, 0, 1);
      gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      wallpaper.draw();
      return context.pixels();
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      playButton(*eachFrame).setState(step.state);
      playButton(*kept).setState(step.state);
      mover->x += 1;
      const RgbaImage expected = drawn(*eachFrame);
      EXPECT_LE(largestDifference(drawn(*kept), expected), 1);
      EXPECT_EQ(kept->overlyingDrawings(), step.kept);
      EXPECT_EQ(eachFrame->overlyingDrawings(), 0);
      // The buttons are there: a good part of the screen is theirs.
      const int painted = countPixels(expected, [](Rgba p) {
        return std::abs(p.r - 0x84) > 24 || std::abs(p.g - 0x82) > 24 || std::abs(p.b - 0xCE) > 24;
      });
      EXPECT_GT(painted, profile->width * profile->height / 20);
    }
  }
}

}  // namespace
