// The banner's waiting overlay: a touch below the banner closes it.
#include "tillerkit/app/BProcessing.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ButtonDelegate.h"

namespace {

// The banner picture's quad 2 lies from y 30 to y 50 of the uncut picture.
constexpr float kBannerBottom = 50;

// Stands in for the banner as both parent element and button delegate, because the overlay sends
// its close press to its parent.
class BannerProbe : public BaseElement, public ButtonDelegate {
public:
  void onButtonPressed(int buttonID) override { presses.push_back(buttonID); }
  std::vector<int> presses;
};

class BProcessingTest : public ::testing::Test {
protected:
  // The third atlas entry is quad 2: 20 high at an offset of 30, so it ends at 30 + 20 = 50, which
  // is kBannerBottom.
  BProcessingTest() {
    resources.add(
        BProcessing::BANNER_RESOURCE,
        makeAtlas(64, 64, {{{0, 0, 4, 4}, {}}, {{4, 0, 4, 4}, {}}, {{0, 8, 40, 20}, {5, 30}}}));
    overlay = create<BProcessing>(false, 320, 480, 0.4f, nullptr);
    banner->addChild(overlay);
  }

  // Declared first and so destroyed last, after the overlay and the banner.
  FakeResourceMgr resources;
  Ref<BannerProbe> banner = create<BannerProbe>();
  Ref<BProcessing> overlay;
};

TEST_F(BProcessingTest, ATouchBelowTheBannerAndItsMarginPressesClose) {
  struct Case {
    bool ipad;
    bool retina;
    float margin;
  };
  // The margin starts at 10 and doubles for a tablet and again for retina: 10 x 2 x 2 = 40. The
  // limit itself still belongs to the banner: on a plain phone y = 60 presses nothing and y = 61
  // closes.
  const Case cases[] = {
      {false, false, 10},
      {false, true, 20},
      {true, false, 20},
      {true, true, 40},
  };
  for (const Case& c : cases) {
    // The overlay was created before these flags were set, so it has to work out the margin at the
    // touch, not at its construction.
    ScopedDeviceFlags device(c.ipad, c.retina, false);
    banner->presses.clear();
    EXPECT_TRUE(overlay->onTouchDownXY(100, kBannerBottom + c.margin));
    EXPECT_TRUE(banner->presses.empty()) << c.margin;
    EXPECT_TRUE(overlay->onTouchDownXY(100, kBannerBottom + c.margin + 1));
    EXPECT_EQ(banner->presses, std::vector<int>{BProcessing::CLOSE_BUTTON_ID}) << c.margin;
  }
}

TEST_F(BProcessingTest, SwallowsEveryTouchDownEvenWhenNotBlocking) {
  ScopedDeviceFlags device(false, false, false);
  overlay->setBlockTouches(false);
  EXPECT_TRUE(overlay->onTouchDownXY(100, 5));
  EXPECT_TRUE(banner->presses.empty());
  EXPECT_FALSE(overlay->onTouchUpXY(100, 5));  // only the down doubles as the close button
}

TEST_F(BProcessingTest, AParentThatIsNoButtonDelegateIsReportedAndLeftAlone) {
  ScopedDeviceFlags device(false, false, false);
  Ref<BaseElement> plain = create<BaseElement>();
  Ref<BProcessing> loose = create<BProcessing>(false, 320, 480, 0.4f, nullptr);
  plain->addChild(loose);
  AssertionCapture capture;
  // At y = 400 the touch is far below 50 + 10, so the overlay tries to close, finds no delegate in
  // its parent and reports that once, still swallowing the touch.
  EXPECT_TRUE(loose->onTouchDownXY(100, 400));
  EXPECT_EQ(capture.count(), 1);
}

}  // namespace
