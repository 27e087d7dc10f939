// The menus' wallpaper with its overlay folded in, on a real OpenGL ES 1.1
// context: it shows what the same tree of plain images shows, and draws the
// pictures beneath the overlay, and those above it, again only when they
// have changed and stood still for a frame.
#include "classes/widgets/OverlaidImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "classes/widgets/Vignette.h"
#include "platform/TimerQueue.h"
#include "support/ColourDifference.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/AtlasFixture.h"

namespace {

constexpr int kSide = 64;

Ref<Texture2D> picture(int side, const std::function<uint32_t(int, int)>& pixel) {
  return makeAtlas(side, side, {{{0, 0, float(side), float(side)}, {}}}, pixel);
}

// Premultiplied colours, as the menus' pictures are.
uint32_t premultiplied(int r, int g, int b, int a) {
  const auto p = [a](int c) { return uint32_t(c * a / 255); };
  return p(r) << 24 | p(g) << 16 | p(b) << 8 | uint32_t(a);
}

class OverlaidImageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    savedWidth = REAL_SCREEN_WIDTH;
    savedHeight = REAL_SCREEN_HEIGHT;
    REAL_SCREEN_WIDTH = REAL_SCREEN_HEIGHT = kSide;
    wallpaper = picture(kSide, [](int x, int y) { return premultiplied(x * 4, y * 4, 160, 255); });
    beneath = picture(16, [](int x, int) { return premultiplied(255, 40, 0, x * 16); });
    above = picture(8, [](int, int) { return premultiplied(0, 0, 255, 255); });
  }
  void TearDown() override {
    REAL_SCREEN_WIDTH = savedWidth;
    REAL_SCREEN_HEIGHT = savedHeight;
  }

  // The wallpaper, a picture beneath the overlay, the vignette turned and
  // grown over the whole screen, and two pictures above it (the second
  // fading from clear on its left to opaque on its right).
  template <class Wallpaper>
  Ref<Wallpaper> tree() {
    Ref<Wallpaper> root = Image::create<Wallpaper>(wallpaper.get());
    Ref<Image> under = Image::create(beneath.get());
    under->x = 10;
    under->y = 30;
    Ref<Vignette> veil = ::create<Vignette>(kSide * 0.8f);
    veil->setAnchors(CENTER);
    veil->parentAnchor = CENTER;
    veil->setScale(2);
    veil->rotation = 30;
    Ref<Image> top = Image::create(above.get());
    top->x = 40;
    top->y = 40;
    Ref<Image> fading = Image::create(beneath.get());
    fading->x = 36;
    fading->y = 8;
    root->addChild(under.get());
    root->addChild(veil.get());
    root->addChild(top.get());
    root->addChild(fading.get());
    return root;
  }

  RgbaImage drawn(BaseElement& root) {
    context.clear(0, 0, 0, 1);
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    root.draw();
    return context.pixels();
  }

  // The picture beneath is kept in 16 bits a pixel: a level of 5 bits is 8
  // of 8 bits; and the vignette's colours, laid over it in the same pass
  // rather than blended, round apart by one more.
  static constexpr int kLevel = 9;

  GLTestContext context{kSide, kSide};
  float savedWidth = 0;
  float savedHeight = 0;
  Ref<Texture2D> wallpaper, beneath, above;
};

TEST_F(OverlaidImageTest, ShowsWhatThePlainTreeShows) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  const RgbaImage expected = drawn(*plain);
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 0);
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 1);
  // The overlay turns: only the fold changes.
  plain->getChild(1)->rotation = folded->getChild(1)->rotation = 75;
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 1);
  // A picture beneath it moves a little: the part of the screen's picture it
  // left and the part it took are drawn again at once.
  plain->getChild(0)->x = folded->getChild(0)->x = 30;
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 2);
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 2);
  // Grown over much of the screen: drawn as it is while it changes, the
  // pictures beneath are drawn again once it stands still.
  plain->getChild(0)->setScale(3);
  folded->getChild(0)->setScale(3);
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 2);
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 3);
  // Shrunk, the vignette leaves the screen's corners uncovered: the screen's
  // picture is drawn, then the vignette over it.
  plain->getChild(1)->setScale(1);
  folded->getChild(1)->setScale(1);
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 3);
  // Texturing is left to the first unit alone.
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  EXPECT_EQ(active, GL_TEXTURE0);
  for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE2}) {
    glActiveTexture(unit);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
  glActiveTexture(GL_TEXTURE0);
}

// A picture beneath the overlay with a child that moves (the logo base and
// its candy): the part drawn again while the child moves is drawn over a
// picture kept of what stands still round it, made again when the child
// leaves it or what it shows changes; what the screen shows stays what the
// plain tree shows.
TEST_F(OverlaidImageTest, APartMovingBeneathTheOverlayIsDrawnOverWhatStandsStillThere) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  const std::array<BaseElement*, 2> roots{plain.get(), folded.get()};
  for (BaseElement* root : roots) {
    Ref<Image> mover = Image::create(above.get());
    mover->x = 4;
    mover->y = 4;
    root->getChild(0)->addChild(mover.get());
  }
  struct Step {
    const char* what;
    bool parent;  // the picture beneath moves, else its child
    float dx;
    bool kept;  // whether a picture of what stands still is kept by then
  };
  const Step steps[] = {
      {"the screen's picture is made", false, 0, false},
      {"the child moves: what stands still round it is kept", false, 2, true},
      {"it moves on within what was kept", false, 2, true},
      {"it moves out of it: kept again round both places", false, 12, true},
      {"the picture beneath moves as well", true, 1, true},
      {"the child moves on", false, 1, true},
  };
  drawn(*folded);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (BaseElement* root : roots) {
      BaseElement* under = root->getChild(0);
      (step.parent ? under : under->getChild(0))->x += step.dx;
    }
    EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
    EXPECT_EQ(folded->holdsStillPart(), step.kept);
  }
}

// The screen's picture is made at the timer queue's next turn after the
// first drawing, so that the drawing that first shows it does not make it
// as well; what the screen shows is the same.
TEST_F(OverlaidImageTest, TheScreensPictureIsMadeAtTheTurnAfterTheFirstDrawing) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  const RgbaImage expected = drawn(*plain);
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
  EXPECT_FALSE(folded->holdsUnderlay());
  TimerQueue::shared().runDue();
  EXPECT_TRUE(folded->holdsUnderlay());
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 1);
}

// The pictures above the overlay are kept as a picture of their own while
// they stand still, up to the first that moves; one that stops is taken
// into that picture only once it has stood still for a second, so that a
// part stopping for a moment does not make the picture twice. What the
// screen shows stays what the plain tree shows.
TEST_F(OverlaidImageTest, KeepsThePicturesAboveTheOverlayWhileTheyStandStill) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  struct Step {
    const char* what;
    int child;  // the child moved before the drawing, -1 none
    int kept;   // how many times the pictures above have been kept by then
    int frames = 1;
  };
  const Step steps[] = {
      {"first drawn as they are", -1, 0},
      {"kept once they stood still a frame", -1, 1},
      {"drawn from what was kept", -1, 1},
      {"the last moves: the one before it is kept alone", 3, 2},
      {"the last moves on", 3, 2},
      {"it stops for a moment: drawn over what is kept", -1, 2, 30},
      {"it moves again: what is kept still holds", 3, 2},
      {"it stands still a second: both are kept again", -1, 3, 60},
      {"the first moves: both drawn as they are", 2, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.child >= 0) {
      plain->getChild(step.child)->x += 3;
      folded->getChild(step.child)->x += 3;
    }
    for (int frame = 0; frame < step.frames; ++frame) {
      EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
    }
    EXPECT_EQ(folded->overlyingDrawings(), step.kept);
  }
}

// Hidden with its view, it keeps neither the screen's picture nor the
// pictures above the overlay, and a picture asked for before is not made;
// shown again, it draws what the plain tree draws and keeps them again.
TEST_F(OverlaidImageTest, AHiddenWallpaperKeepsNoPicture) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  const RgbaImage expected = drawn(*plain);
  drawn(*folded);
  TimerQueue::shared().runDue();
  drawn(*folded);
  ASSERT_TRUE(folded->holdsUnderlay());
  ASSERT_TRUE(folded->holdsOverlying());
  folded->hide();
  EXPECT_FALSE(folded->holdsUnderlay());
  EXPECT_FALSE(folded->holdsOverlying());
  folded->show();
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
  folded->hide();
  TimerQueue::shared().runDue();
  EXPECT_FALSE(folded->holdsUnderlay());
  folded->show();
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
    TimerQueue::shared().runDue();
  }
  EXPECT_TRUE(folded->holdsUnderlay());
  EXPECT_TRUE(folded->holdsOverlying());
  EXPECT_LE(largestColourDifference(drawn(*folded), expected), kLevel);
}

// The root controller lays a view out by drawing it into one pixel: that
// drawing keeps no picture of the screen.
TEST_F(OverlaidImageTest, ADrawingIntoOnePixelKeepsNoPicture) {
  Ref<Image> plain = tree<Image>();
  Ref<OverlaidImage> folded = tree<OverlaidImage>();
  folded->setOverlay(static_cast<Vignette*>(folded->getChild(1)));
  for (int i = 0; i < 2; ++i) {
    gl().viewport(0, 0, 1, 1);
    folded->draw();
    gl().viewport(0, 0, kSide, kSide);
  }
  EXPECT_EQ(folded->underlayDrawings(), 0);
  drawn(*folded);
  EXPECT_LE(largestColourDifference(drawn(*folded), drawn(*plain)), kLevel);
  EXPECT_EQ(folded->underlayDrawings(), 1);
}

}  // namespace
