/*
 * Drives a curtain banner through opening, closing and removal, and checks its position, painted
 * pixels, delegate calls and logged events. The fixture hangs one curtain under a screen element
 * and shows it before each test. Time passes only through update(), which frames() pairs with
 * drawing, so the pixels read afterwards belong to the last step. What the curtain reports ends up
 * in two recorders, one for events and one for the delegate.
 */
#include "classes/play/promo/CurtainBanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/play/promo/CurtainBannerDelegate.h"
#include "classes/play/promo/CurtainBannerSystem.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/MenuArtFixture.h"
#include "support/GLTestContext.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/BaseElement.h"

namespace {

class RecordedEvents : public AnalyticsEvents {
public:
  RecordedEvents() { install(this); }
  // Uninstalls the recorder so that no later event goes to a destroyed object.
  ~RecordedEvents() override { install(nullptr); }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    names.push_back(name);
    // Keeps only the latest parameters for a name, while names holds every event in order.
    last[name] = parameters;
  }
  std::vector<std::string> names;
  std::map<std::string, PlistValue::Dictionary> last;
};

class Host : public CurtainBannerDelegate {
public:
  void openInternalLink(const std::string& link) override { links.push_back(link); }
  void curtainOpened(CurtainBanner*) override { ++opened; }
  void curtainClosed(CurtainBanner*) override { ++closed; }
  std::vector<std::string> links;
  int opened = 0;
  int closed = 0;
};

// The main menu's curtain on a phone, over a screen-sized parent, without
// any banner of the feed: the built-in banner hangs in it.
class CurtainBannerTest : public ::testing::Test {
protected:
  void SetUp() override {
    screen->width = SCREEN_WIDTH;
    screen->height = SCREEN_HEIGHT;
    curtain->delegate = &host;
    screen->addChild(curtain.get());
    curtain->showBanner();
  }
  void frames(float seconds) {
    // The product is cut to whole frames: 0.5 seconds gives 30 steps of 1/60 second.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      screen->update(1.0f / 60);
      context.clear(0, 0, 0, 1);
      screen->draw();
    }
  }
  // Pixels drawn in rows [top, bottom).
  int paintedRows(int top, int bottom) {
    const RgbaImage image = context.pixels();
    int painted = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const Rgba p = pixelAt(image, x, y);
        // The comparison adds 0 or 1. A pixel counts once when any channel is above 24, so the
        // black of the clear colour is left out.
        painted += p.r > 24 || p.g > 24 || p.b > 24;
      }
    }
    return painted;
  }

  // Members are built in this order and destroyed in reverse. The art and the GL context therefore
  // exist before the curtain is made, and events and host outlive the curtain, which is given the
  // address of host.
  MenuArtScope art{"phone"};
  GLTestContext context{320, 480};
  RecordedEvents events;
  Host host;
  Ref<CurtainBannerSystem> slot =
      BaseBannerSystem::createWithStoredBannersWithTypeLocation<CurtainBannerSystem>("curtain",
                                                                                     "main_menu");
  Ref<BaseElement> screen = create<BaseElement>();
  Ref<CurtainBanner> curtain = create<CurtainBanner>(slot.get());
};

// Rolled up, only the cord and hook show at the top; pulled down, the strip
// and the built-in banner cover the top of the screen; the cord rolls it up.
TEST_F(CurtainBannerTest, TheCordDropsTheCurtainAndRollsItUp) {
  ASSERT_TRUE(context.ready()) << context.error();
  frames(0.5f);
  // At -305 the banner hangs above the top edge of the screen, and at 0 it is fully down.
  EXPECT_EQ(curtain->promoBanner->y, -305);
  const int rolledUp = paintedRows(0, 280);
  EXPECT_GT(rolledUp, 0) << "the cord and hook hang into the screen";
  // Less than a tenth of the 89600 pixels in these rows may be painted while the curtain is up;
  // once it is down, more than eight tenths, 71680, must be.
  EXPECT_LT(rolledUp, 320 * 280 / 10);

  curtain->onButtonPressed(CurtainBanner::BUTTON_CORD);
  frames(0.5f);
  EXPECT_EQ(curtain->promoBanner->y, 0);
  EXPECT_GT(paintedRows(0, 280), 320 * 280 * 8 / 10);
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(events.last["MMENU_BANNER_SHOWN"]["method"].asString(), "zovi");
  EXPECT_NE(std::find(events.names.begin(), events.names.end(), "MMENU_CURTAIN_PULLED"),
            events.names.end());

  // The same button closes the curtain now that it is open, so the test depends on the first press
  // having finished its half second.
  curtain->onButtonPressed(CurtainBanner::BUTTON_CORD);
  frames(0.5f);
  EXPECT_EQ(curtain->promoBanner->y, -305);
  EXPECT_EQ(host.closed, 1);
  EXPECT_EQ(events.last["MMENU_BANNER_CLOSED"]["trigger"].asString(), "zovi");
}

TEST_F(CurtainBannerTest, LeavingSlidesTheCurtainAwayAndRemovesIt) {
  curtain->hideAndRemove();
  // Forty steps are about 0.67 seconds, enough for the slide to end. Nothing is drawn, so this
  // test does not ask whether the GL context is ready.
  for (int i = 0; i < 40; ++i) screen->update(1.0f / 60);
  EXPECT_EQ(curtain->parent, nullptr);
  // Leaving the tree does not end the curtain's life, because the fixture still holds a reference,
  // and it stays the slot's delegate. Dropping that reference destroys it, and the slot must then
  // forget it or be left with a dangling pointer.
  EXPECT_EQ(slot->delegate, curtain.get());
  curtain = nullptr;
  EXPECT_EQ(slot->delegate, nullptr);
}

}  // namespace
