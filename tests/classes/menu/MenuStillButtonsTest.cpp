// The main menu's buttons over its wallpaper and turning vignette, on real
// pixels of an OpenGL ES 1.1 context, on the phone and the retina tablet:
// kept as a picture while they stand still, they show what drawing them as
// they are each frame shows, up and pressed; and a picture beneath the
// vignette that bounces as the logo candy does shows as it would standing
// still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "classes/menu/MenuController.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuArtFixture.h"
#include "classes/widgets/MenuButtons.h"
#include "classes/widgets/OverlaidImage.h"
#include "classes/widgets/QuadPictures.h"
#include "classes/widgets/Vignette.h"
#include "support/ColourDifference.h"
#include "support/GLTestContext.h"
#include "support/ScopedRealScreen.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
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
// are each frame. `beneath` lies beneath the vignette.
Ref<OverlaidImage> mainMenu(Texture2D& flat, Ref<BaseElement> mover,
                            Ref<BaseElement> beneath = nullptr) {
  Ref<OverlaidImage> wallpaper = Image::create<OverlaidImage>(&flat);
  if (beneath) wallpaper->addChild(beneath.get());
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

// A device's screen with the menu's art, cleared and drawn by `draw`.
class MenuScreen {
public:
  explicit MenuScreen(const char* device)
      : profile_(*DeviceProfile::find(device)),
        context_(profile_.width, profile_.height),
        art_(device),
        screen_(profile_.width, profile_.height),
        flat_(makeAtlas(profile_.width, profile_.height,
                        {{{0, 0, float(profile_.width), float(profile_.height)}, {}}},
                        [](int, int) { return kWallpaper; })) {}
  bool ready() const { return context_.ready(); }
  Texture2D& flat() { return *flat_; }
  int pixels() const { return profile_.width * profile_.height; }
  RgbaImage drawn(BaseElement& wallpaper) {
    context_.clear(0, 0, 0, 1);
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    wallpaper.draw();
    return context_.pixels();
  }

private:
  const DeviceProfile& profile_;
  GLTestContext context_;
  MenuArtScope art_;
  ScopedRealScreen screen_;
  Ref<Texture2D> flat_;
};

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
  // The pictures are made as asked, filtering included: nothing is reported.
  AssertionCapture reports;
  for (const char* device : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(device);
    MenuScreen screen(device);
    ASSERT_TRUE(screen.ready());
    Ref<BaseElement> mover = create<BaseElement>();
    Ref<OverlaidImage> eachFrame = mainMenu(screen.flat(), mover);
    Ref<OverlaidImage> kept = mainMenu(screen.flat(), nullptr);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      playButton(*eachFrame).setState(step.state);
      playButton(*kept).setState(step.state);
      mover->x += 1;
      const RgbaImage expected = screen.drawn(*eachFrame);
      EXPECT_LE(largestColourDifference(screen.drawn(*kept), expected), 1);
      EXPECT_EQ(kept->overlyingDrawings(), step.kept);
      EXPECT_EQ(eachFrame->overlyingDrawings(), 0);
      // The buttons are there: a good part of the screen is theirs.
      const int painted = countPixels(expected, [](Rgba p) {
        return std::abs(p.r - 0x84) > 24 || std::abs(p.g - 0x82) > 24 || std::abs(p.b - 0xCE) > 24;
      });
      EXPECT_GT(painted, screen.pixels() / 20);
    }
  }
  EXPECT_EQ(reports.count(), 0) << (reports.count() ? reports.messages().front() : "");
}

TEST(MenuStillButtonsTest, ABouncingPictureBeneathTheVignetteShowsAsItWouldStandingStill) {
  for (const char* device : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(device);
    MenuScreen screen(device);
    ASSERT_TRUE(screen.ready());
    const auto menuWithCandy = [&](float scale) {
      Ref<BaseElement> candy = quadPicture(MenuArt::AUDIO_ICONS, kOptionsIcon);
      candy->setAnchors(CENTER);
      candy->y = -SCREEN_HEIGHT / 4;
      candy->setScale(scale);
      return mainMenu(screen.flat(), nullptr, candy);
    };
    Ref<OverlaidImage> bouncing = menuWithCandy(1);
    screen.drawn(*bouncing);
    screen.drawn(*bouncing);
    int drawingsBeneath = bouncing->underlayDrawings();
    for (const float scale : {1.15f, 0.9f, 1.0f}) {
      SCOPED_TRACE(scale);
      bouncing->getChild(0)->setScale(scale);
      const RgbaImage moving = screen.drawn(*bouncing);
      EXPECT_EQ(bouncing->underlayDrawings(), ++drawingsBeneath);
      Ref<OverlaidImage> standing = menuWithCandy(scale);
      screen.drawn(*standing);
      EXPECT_LE(largestColourDifference(moving, screen.drawn(*standing)), 1);
    }
  }
}

}  // namespace
