/*
 * Opens the booster shop over a menu view and works it as a player would, with taps aimed at
 * positions that the last drawing gave its elements. The fixture installs an event log, and each
 * test calls open() before it taps, because tapTab() searches the popup that open() stores. State
 * is read from the popup's elements, its owner and the log; the pixel tests draw into a real GL
 * context instead and judge colours. Those tests must remake the art and draw once themselves
 * before any tap.
 */
#include "classes/Superpowers/SuperpowersBuyPopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "classes/progress/SavedProgressFixture.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/ElementTree.h"
#include "classes/widgets/MenuArtFixture.h"
#include "platform/Config.h"
#include "support/GLTestContext.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/VerticallyTiledImage.h"

namespace {

// Counts closings only; the count callbacks stay empty because no test here gives or spends a
// booster.
struct Owner : SuperpowersPopupDelegate {
  void superpowersCountChangedAnimated(bool) override {}
  void hintsCountChangedAnimated(bool) override {}
  void magnetsCountChangedAnimated(bool) override {}
  void superpowersPopupClosed() override { ++closed; }
  int closed = 0;
};

struct EventLog : AnalyticsEvents {
  void logEvent(const std::string& name, const PlistValue::Dictionary&) override {
    names.push_back(name);
  }
  std::vector<std::string> names;
};

// The shop opened over a 320 x 480 menu view on a phone, fully open, with
// the cartoon player available or not.
class BoosterShopTest : public SavedProgressTest {
protected:
  void SetUp() override {
    SavedProgressTest::SetUp();
    launch(deviceA);
    AnalyticsEvents::install(&log);
    view->setSize({320, 480});
  }
  void TearDown() override {
    // The installed pointer leads to the member log, so it is taken back while that member still
    // exists.
    AnalyticsEvents::install(nullptr);
    SavedProgressTest::TearDown();
  }

  // Laid out by a drawing on the GL recorder, unless the test draws it
  // for real first (the recorder would take the textures' uploads).
  SuperpowersBuyPopup& open(bool cartoons, bool showHint = false, bool layOutNow = true) {
    // Must be set before the popup is made: a popup opened without it has no video button.
    if (cartoons) env.set(Config::environmentName("video_media_server"), "https://media.test");
    shop = SuperpowersBuyPopup::showWithViewDelegateShowHint(view.get(), &owner, showHint);
    view->update(0.6f);
    if (layOutNow) layOut(*view);
    return *shop;
  }

  // A finger on the middle of the tab's picture.
  void tapTab(int buttonID) {
    BaseElement* touch = findElement(shop.get(), [buttonID](BaseElement* e) {
      auto* area = dynamic_cast<TouchBaseElement*>(e);
      return area != nullptr && area->bid == buttonID;
    });
    ASSERT_NE(touch, nullptr);
    // Aims at the centre of the drawn rectangle: drawX 20 and width 60 give x = 50. Without an
    // earlier drawing these values do not yet hold the tab's place.
    tap(*view, touch->drawX + touch->width / 2, touch->drawY + touch->height / 2);
  }

  // Made after a test's GL context, so that the textures go to it.
  std::optional<MenuArtScope> art{std::in_place, "phone"};
  // Members are destroyed in reverse order, so the shop's reference goes before the log, the owner
  // and this view, and the art goes last.
  Ref<MenuView> view = create<MenuView>();
  Owner owner;
  EventLog log;
  Ref<SuperpowersBuyPopup> shop;
};

TEST_F(BoosterShopTest, EachTabShowsItsOwnPanelAndTheVideoButtonOnlyOnSuperpowers) {
  SuperpowersBuyPopup& popup = open(true);
  EXPECT_TRUE(KVBPreferences::sharedGetBooleanForKey(SuperpowersBuyPopup::SHOWED_KEY));
  struct Case {
    int tab;
    const char* shown;
    std::array<int, 3> panel;
    bool video;
  };
  const Case cases[] = {
      {SuperpowersPopup::BUTTON_SUPERPOWERS_TAB, "spContent", {24, 22, 21}, true},
      {SuperpowersPopup::BUTTON_HINTS_TAB, "hintContent", {30, 28, 27}, false},
      {SuperpowersPopup::BUTTON_HINTS_TAB, "hintContent", {30, 28, 27}, false},  // again
      {SuperpowersPopup::BUTTON_MAGNETS_TAB, "magnetContent", {18, 16, 15}, false},
      {SuperpowersPopup::BUTTON_SUPERPOWERS_TAB, "spContent", {24, 22, 21}, true},
  };
  for (const Case& c : cases) {
    tapTab(c.tab);
    SCOPED_TRACE(c.tab);
    for (BaseElement* content : {popup.spContent(), popup.hintContent(), popup.magnetContent()}) {
      // Exactly one of the three contents may match. The hidden two must also stop updating, which
      // is a flag separate from visibility.
      const bool shown = content->name == c.shown;
      EXPECT_EQ(content->visible, shown) << content->name;
      EXPECT_EQ(content->updateable, shown) << content->name;
    }
    EXPECT_EQ(popup.currentContent()->name, c.shown);
    const VerticallyTiledImage& panel = *popup.image();
    EXPECT_EQ((std::array<int, 3>{panel.tiles[0], panel.tiles[1], panel.tiles[2]}), c.panel);
    EXPECT_EQ(panel.height, 446) << "the panel keeps its height";
    // With cartoons available the button exists on each tab and is only switched off, by two
    // flags: hiding it alone would not show that it has stopped taking touches.
    ASSERT_NE(popup.videoButton(), nullptr);
    EXPECT_EQ(popup.videoButton()->visible, c.video);
    EXPECT_EQ(popup.videoButton()->touchable, c.video);
  }
}

TEST_F(BoosterShopTest, WithoutTheCartoonPlayerNoTabHasAVideoButton) {
  SuperpowersBuyPopup& popup = open(false);
  for (int tab : {SuperpowersPopup::BUTTON_SUPERPOWERS_TAB, SuperpowersPopup::BUTTON_HINTS_TAB,
                  SuperpowersPopup::BUTTON_MAGNETS_TAB}) {
    tapTab(tab);
    // Here the button is absent from the tree, not hidden. The search is repeated after each tap
    // to catch a tab switch that adds it.
    EXPECT_EQ(findButton(&popup, SuperpowersPopup::BUTTON_VIDEO), nullptr);
  }
}

TEST_F(BoosterShopTest, CloseTellsTheOwnerOnceLogsAndLeavesTheView) {
  SuperpowersBuyPopup& popup = open(false);
  GenericButton* close = popup.closeButton();
  ASSERT_NE(close, nullptr);
  // Read before the first tap, so that both taps land on the same spot even though the popup is
  // closing by the second.
  const float x = close->drawX + close->width / 2;
  const float y = close->drawY + close->height / 2;
  tap(*view, x, y);
  tap(*view, x, y);  // closing: taken by the popup, not its button
  EXPECT_EQ(owner.closed, 1);
  EXPECT_EQ(log.names, std::vector<std::string>{"SUPPOWSCR_EXITBT_PRESSED"});
  view->update(0.3f);
  view->update(0.01f);
  // The fixture's shop reference keeps the popup alive after it leaves the view, so its parent can
  // still be read.
  EXPECT_EQ(popup.parent, nullptr);
}

// --- Pixels ---------------------------------------------------------------------------

TEST_F(BoosterShopTest, PixelsTheHintsTabIsGreenFromTheFirstFrameAndTheSuperpowersTabPurple) {
  art.reset();
  GLTestContext context(320, 480);
  ASSERT_TRUE(context.ready()) << context.error();
  art.emplace("phone");
  Ref<RectangleElement> ground = create<RectangleElement>();
  ground->setSize({320, 480});
  // Added before the popup and so drawn beneath it: black around the panel cannot be mistaken for
  // the rim's green.
  ground->color = RGBAColor{0, 0, 0, 1};
  view->addChild(ground.get());
  open(false, true, false);

  const Rgba green{0x7e, 0xd9, 0x57, 255};
  const Rgba purple{0xa7, 0x7b, 0xf3, 255};
  // The rim of the panel's left side, half-way down.
  const int rimX = 16 + 5;
  view->draw();
  EXPECT_TRUE(near(pixelAt(context.pixels(), rimX, 240), green, 3));
  // Both edges are inclusive, hence the + 1 below: left 16 and right 303 make 288, which is 320
  // less 16 on each side.
  const PixelBox panel = boundingBox(context.pixels(), [&](Rgba p) { return near(p, green, 3); });
  EXPECT_NEAR(panel.right - panel.left + 1, 288, 8) << "the rim inside the outline";
  EXPECT_NEAR((panel.top + panel.bottom) / 2.0, 240, 8);

  tapTab(SuperpowersPopup::BUTTON_SUPERPOWERS_TAB);
  context.clear(0, 0, 0, 1);
  view->draw();
  EXPECT_TRUE(near(pixelAt(context.pixels(), rimX, 240), purple, 3));
}

// Rings of light swell behind the superpowers picture: two moments of the
// tab differ around it, and nowhere else.
TEST_F(BoosterShopTest, PixelsRingsSwellBehindTheSuperpowersPicture) {
  art.reset();
  GLTestContext context(320, 480);
  ASSERT_TRUE(context.ready()) << context.error();
  art.emplace("phone");
  open(false, false, false);
  const auto frame = [&] {
    context.clear(0, 0, 0, 1);
    view->draw();
    return context.pixels();
  };
  frame();
  const RgbaImage before = frame();
  view->update(0.4f);
  frame();
  const RgbaImage after = frame();
  int differing = 0;
  // Starts inside out, so the first differing pixel sets all four edges: (150, 200) turns left 320
  // and right -1 both into 150.
  PixelBox box{320, 480, -1, -1};
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 320; ++x) {
      const Rgba a = pixelAt(before, x, y);
      const Rgba b = pixelAt(after, x, y);
      if (near(a, b, 6)) continue;
      ++differing;
      box = PixelBox{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                     std::max(box.bottom, y)};
    }
  }
  // This count must hold for the box checks to mean anything: with no differing pixel the box
  // stays at left 320 and right -1, which passes all three of them.
  EXPECT_GT(differing, 200);
  EXPECT_LT(box.right - box.left, 200) << "only around the picture";
  EXPECT_GT(box.left, 40);
  EXPECT_LT(box.right, 280);
}

}  // namespace
