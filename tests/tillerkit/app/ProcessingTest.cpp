// The waiting overlay: its fades, its on and off states, its touch
// swallowing, its layout and what it draws on real pixels (ctest runs these
// with SDL_VIDEODRIVER=offscreen).
#include "tillerkit/app/Processing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GLTestContext.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Strings.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ElementProbe.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/font/FontFixtures.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kSpinnerSize = 16;
constexpr float kGlyphWidth = 8;
constexpr float kGlyphHeight = 12;
constexpr const char* kCaption = "WAIT";  // 4 glyphs: 32 units wide

// A string table of one locale whose entry `index` is `text`.
Ref<Strings> stringTable(int index, const std::string& text) {
  std::string xml = "<strings locales='en'>";
  for (int i = 0; i < index; ++i) xml += "<s/>";
  xml += "<s><en>" + text + "</en></s></strings>";
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(xml);
  return create<Strings>(document->root());
}

// The game's spinner picture (a red square), caption font (white cells) and
// caption string, served by id as the game's table will serve them.
class ProcessingTest : public ::testing::Test {
protected:
  ProcessingTest() {
    Texture2D::setAliasTexParameters();  // glyph and spinner edges stay crisp
    resources.add(Processing::SPINNER_RESOURCE,
                  makeAtlas(kSpinnerSize, kSpinnerSize, {{{0, 0, kSpinnerSize, kSpinnerSize}, {}}},
                            [](int, int) { return 0xFF0000FFu; }));
    resources.add(Processing::CAPTION_FONT_RESOURCE,
                  makeCellFont(U"AITW", kGlyphWidth, kGlyphHeight));
    resources.add(Processing::CAPTION_STRING >> 16,
                  stringTable(Processing::CAPTION_STRING & 0xFFFF, kCaption));
  }
  ~ProcessingTest() override {
    const TexParams initial;
    Texture2D::setTexParameters(&initial);
  }

  static BaseElement* column(Processing* overlay) { return overlay->getChildWithName("vbox"); }
  static BaseElement* row(Processing* overlay) { return overlay->getChildWithName("hbox"); }
  static BaseElement* caption(Processing* overlay) { return row(overlay)->getChild(1); }

  FakeResourceMgr resources;
};

TEST_F(ProcessingTest, FadesInAndOutAndSwitchesItselfOffWhenFadedOut) {
  Ref<BaseElement> screen = create<BaseElement>();
  Ref<Processing> overlay = create<Processing>(true, 100, 100, 0.4f, nullptr);
  screen->addChild(overlay);

  struct Step {
    int play;  // timeline to play first, -1 for none
    float dt;
    float alpha;
    bool enabled;
  };
  const Step steps[] = {
      {-1, 0, 0, true},  // the constructor starts the fade-in
      {-1, 0.1f, 0.2f, true},
      {-1, 0.1f, 0.4f, true},
      {-1, 1.0f, 0.4f, true},  // then stays
      {Processing::FADE_OUT, 0, 0.4f, true},
      {-1, 0.1f, 0.2f, true},
      {-1, 0.1f, 0, false},  // faded out: off
      {-1, 1.0f, 0, false},
      {Processing::FADE_IN, 0, 0, true},  // shown again
      {-1, 0.2f, 0.4f, true},
  };
  int i = 0;
  for (const Step& step : steps) {
    if (step.play >= 0) overlay->playTimeline(step.play);
    screen->update(step.dt);
    EXPECT_NEAR(overlay->color.a, step.alpha, 1e-5f) << "step " << i;
    EXPECT_EQ(overlay->isEnabled(), step.enabled) << "step " << i;
    // The overlay stays black: only its opacity moves.
    EXPECT_EQ(overlay->color.r + overlay->color.g + overlay->color.b, 0) << "step " << i;
    // A switched-off overlay no longer swallows the touches of the screen.
    EXPECT_EQ(screen->onTouchDownXY(50, 50), step.enabled) << "step " << i;
    ++i;
  }
}

TEST_F(ProcessingTest, SwallowsTouchesWhileBlockingElseAnswersWithItsChildren) {
  struct Case {
    bool block;
    bool elementHandles;
    bool handled;
  };
  const Case cases[] = {
      {true, false, true},  // a touch outside every child
      {false, false, false},
      {false, true, true},
      {true, true, true},
  };
  for (const Case& c : cases) {
    Ref<ElementProbe> element = create<ElementProbe>(nullptr, "probe");
    element->handlesTouches = c.elementHandles;
    Ref<Processing> overlay = create<Processing>(true, 100, 100, 0.4f, element.get());
    overlay->setBlockTouches(c.block);
    EXPECT_EQ(overlay->onTouchDownXY(5, 5), c.handled) << c.block << c.elementHandles;
    if (!c.elementHandles) {
      EXPECT_EQ(overlay->onTouchUpXY(5, 5), c.handled);
      EXPECT_EQ(overlay->onTouchMoveXY(5, 5), c.handled);
    }
  }
}

TEST_F(ProcessingTest, CaptionWiderThanTheRoomBesideTheSpinnerShrinksToFitExactly) {
  struct Case {
    int overlayWidth;
    float scale;
    float captionWidth;
  };
  const Case cases[] = {
      {200, 1, 32},
      {58, 1, 32},      // room 58 - 16 - 10 = 32: just fits
      {50, 0.75f, 24},  // room 24
      {20, 0, 0},       // no room at all: the caption collapses, it never mirrors
  };
  for (const Case& c : cases) {
    Ref<Processing> overlay = create<Processing>(true, c.overlayWidth, 100, 0.4f, nullptr);
    BaseElement* text = caption(overlay.get());
    EXPECT_FLOAT_EQ(text->scaleX, c.scale) << c.overlayWidth;
    EXPECT_FLOAT_EQ(text->scaleY, c.scale) << c.overlayWidth;
    EXPECT_FLOAT_EQ(text->width, c.captionWidth) << c.overlayWidth;
    EXPECT_FLOAT_EQ(row(overlay.get())->width, kSpinnerSize + 10 + c.captionWidth);
  }
}

TEST_F(ProcessingTest, SetElementKeepsOneElementBelowTheRow) {
  Ref<BaseElement> first = create<BaseElement>();
  first->setSize(Vector{30, 20});
  Ref<BaseElement> second = create<BaseElement>();
  second->setSize(Vector{10, 5});
  Ref<Processing> overlay = create<Processing>(true, 100, 100, 0.4f, first.get());
  BaseElement* box = column(overlay.get());
  EXPECT_FLOAT_EQ(box->height, kSpinnerSize + 20);

  overlay->setElement(second);
  EXPECT_EQ(box->getChildWithName("element"), second.get());
  EXPECT_EQ(first->parent, nullptr);
  EXPECT_FLOAT_EQ(second->y, kSpinnerSize);
  EXPECT_FLOAT_EQ(box->height, kSpinnerSize + 5);

  overlay->setElement(nullptr);
  EXPECT_EQ(box->getChildWithName("element"), nullptr);
  EXPECT_EQ(second->parent, nullptr);
  EXPECT_FLOAT_EQ(box->height, kSpinnerSize);
}

TEST_F(ProcessingTest, AnOverlayWithoutLoadingIsAPlainVeilAndIgnoresElements) {
  Ref<BaseElement> element = create<BaseElement>();
  Ref<Processing> overlay = create<Processing>(false, 100, 100, 0.4f, element.get());
  overlay->setElement(element);
  EXPECT_EQ(overlay->childsCount(), 0);
  EXPECT_EQ(element->parent, nullptr);
  EXPECT_TRUE(overlay->onTouchDownXY(5, 5));
}

TEST_F(ProcessingTest, CreateMakesAScreenSizedLoadingOverlay) {
  const float width = SCREEN_WIDTH;
  const float height = SCREEN_HEIGHT;
  SCREEN_WIDTH = 320.9f;
  SCREEN_HEIGHT = 480.5f;
  Ref<Processing> overlay = Processing::create();
  SCREEN_WIDTH = width;
  SCREEN_HEIGHT = height;
  EXPECT_FLOAT_EQ(overlay->width, 320);
  EXPECT_FLOAT_EQ(overlay->height, 480);
  EXPECT_FLOAT_EQ(column(overlay.get())->width, 320);
  EXPECT_TRUE(overlay->blockTouches);
}

TEST(ProcessingWithoutResources, StillBuildsAndSwallowsTouches) {
  AssertionCapture capture;
  Ref<Processing> overlay = create<Processing>(true, 100, 100, 0.4f, nullptr);
  EXPECT_GT(capture.count(), 0);  // no picture, font or string to show
  EXPECT_NE(overlay->getChildWithName("hbox"), nullptr);
  EXPECT_TRUE(overlay->onTouchDownXY(5, 5));
}

// --- Pixels -------------------------------------------------------------------

// The colour only: the framebuffer's alpha takes the blend too.
bool grey(Rgba p, int level) {
  return std::abs(p.r - level) <= 2 && std::abs(p.g - level) <= 2 && std::abs(p.b - level) <= 2;
}
bool nearlyWhite(Rgba p) { return p.r > 250 && p.g > 250 && p.b > 250; }
bool green(Rgba p) { return p.g > 250 && p.r < 5 && p.b < 5; }
bool red(Rgba p) { return p.r > 250 && p.g < 5 && p.b < 5; }

class ProcessingPixelsTest : public ProcessingTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    context.clear(1, 1, 1, 1);  // a white screen shows the veil's opacity
  }

  GLTestContext context{120, 80};
};

TEST_F(ProcessingPixelsTest, DrawsTheVeilAndCentresSpinnerCaptionAndElement) {
  Ref<RectangleElement> element = create<RectangleElement>();
  element->setSize(Vector{40, 10});
  element->color = RGBAColor{0, 1, 0, 1};
  Ref<BaseElement> screen = create<BaseElement>();
  screen->addChild(create<Processing>(true, 120, 80, 0.4f, element.get()));
  screen->update(Processing::FADE_SECONDS);
  screen->draw();
  const RgbaImage image = context.pixels();

  // The veil: black at 0.4 over white, over the whole screen.
  EXPECT_TRUE(grey(pixelAt(image, 0, 0), 153));
  EXPECT_TRUE(grey(pixelAt(image, 119, 79), 153));
  // A column 26 high (row 16 + element 10) centred at y 40: the row from
  // y 27, 58 wide and centred (x 31); the spinner at its left, turning
  // about its centre; the caption 10 to its right, centred on the row.
  EXPECT_TRUE(red(pixelAt(image, 31 + 8, 27 + 8)));
  EXPECT_EQ(boundingBox(image, nearlyWhite), (PixelBox{57, 29, 88, 40}));
  EXPECT_EQ(boundingBox(image, green), (PixelBox{40, 43, 79, 52}));
}

TEST_F(ProcessingPixelsTest, TheVeilFollowsTheFadesAndVanishesWhenOff) {
  Ref<BaseElement> screen = create<BaseElement>();
  Ref<Processing> overlay = create<Processing>(false, 120, 80, 0.4f, nullptr);
  screen->addChild(overlay);
  struct Step {
    int play;
    float dt;
    int grey;
  };
  const Step steps[] = {
      {-1, 0, 255},    {-1, 0.1f, 204}, {-1, 0.1f, 153}, {Processing::FADE_OUT, 0.1f, 204},
      {-1, 0.1f, 255},
  };
  for (const Step& step : steps) {
    if (step.play >= 0) overlay->playTimeline(step.play);
    screen->update(step.dt);
    context.clear(1, 1, 1, 1);
    screen->draw();
    EXPECT_TRUE(grey(pixelAt(context.pixels(), 60, 40), step.grey)) << step.grey;
  }
  EXPECT_FALSE(overlay->visible);
}

}  // namespace
