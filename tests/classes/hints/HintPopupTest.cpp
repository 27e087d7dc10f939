// The hint popup: its picture and text on the screen, and what its buttons do.

#include "../level/GameSceneFixture.h"
#include "classes/hints/HintPopup.h"
#include "classes/hints/HintPopupDelegate.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// Keeps the calls in the order they arrive, so a test can check the sequence as well as the calls
// themselves.
class RecordingController : public HintPopupDelegate {
public:
  void useHints() override { calls.push_back("useHints"); }
  void superpowersPopupClosed() override { calls.push_back("closed"); }
  std::vector<std::string> calls;
};

class HintPopupTest : public GameSceneTest {
protected:
  // The pack and level are set after the launch; the popup's event reports them as "2_11".
  void SetUp() override {
    launchScene();
    root.pack = 2;
    root.level = 11;
  }

  // The popup needs a parent to be updated and later to leave. Sixty steps of 1/60 make one
  // second, enough for it to open. The view is kept in a member so that the parent outlives this
  // call.
  Ref<HintPopup> shownPopup() {
    Ref<HintPopup> popup = create<HintPopup>(HINT_POPUP_PROMOTION, &controller);
    view = create<BaseElement>();
    view->addChild(popup.get());
    popup->showPopup();
    for (int i = 0; i < 60; ++i) view->update(1.0f / 60);
    return popup;
  }

  bool sent(const std::string& event) const {
    for (const auto& e : analytics.events) {
      if (e.name == event) return true;
    }
    return false;
  }

  RecordingController controller;
  Ref<BaseElement> view;
};

TEST_F(HintPopupTest, ItShowsTheGiftAndItsTextOnAPanel) {
  Ref<HintPopup> popup = shownPopup();
  EXPECT_TRUE(sent("CUSTOM_PROMOLEVSCR_SHOWN"));
  EXPECT_EQ(analytics.events.front().parameters.at("level").asString(), "2_11");
  EXPECT_NE(gameString(gameStringID(0xD5)), "placeholder");
  const RgbaImage image = drawn([&] { popup->draw(); });
  // The panel lies across the middle of the screen; the dim covers the rest.
  EXPECT_GT(paintedPixels(image), 320 * 150);
  // Compares the sum of the three channels at two points of the same column, one near the top and
  // one halfway down.
  const std::uint8_t* top = image.at(160, 20);
  const std::uint8_t* middle = image.at(160, 240);
  EXPECT_LT(top[0] + top[1] + top[2], 30) << "dimmed black above the panel";
  EXPECT_GT(middle[0] + middle[1] + middle[2], 200) << "the panel";
}

// The level is given back first and the hint asked for second, so the order in the list counts.
// Button 7 is none of the popup's own: it still closes, but sends no event.
TEST_F(HintPopupTest, OnlyTheActionPlaysAHintAndBothGiveTheLevelBack) {
  struct Case {
    int button;
    const char* event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {HintPopup::CLOSE_BUTTON, "CUSTOM_HINTPROMOLEVSCR_CLOSED", {"closed"}},
      {HintPopup::HINT_BUTTON, "CUSTOM_HINTPROMOLEVSCR_USED", {"closed", "useHints"}},
      {7, nullptr, {"closed"}},
  };
  for (const Case& c : cases) {
    controller.calls.clear();
    analytics.events.clear();
    Ref<HintPopup> popup = shownPopup();
    // Showing the popup sends an event too. It is dropped here so that exactly one is left to
    // count after the press.
    analytics.events.clear();
    popup->onButtonPressed(c.button);
    EXPECT_EQ(controller.calls, c.calls) << c.button;
    if (c.event != nullptr) {
      ASSERT_EQ(analytics.events.size(), 1u) << c.button;
      EXPECT_EQ(analytics.events[0].name, c.event);
      EXPECT_EQ(analytics.events[0].parameters.count("times"), 1u);
      EXPECT_EQ(analytics.events[0].parameters.count("times_session"), 1u);
    } else {
      EXPECT_TRUE(analytics.events.empty());
    }
    // Another second for the closing. The local reference keeps the popup alive, so its parent can
    // still be looked at after it has left the view.
    for (int i = 0; i < 60; ++i) view->update(1.0f / 60);
    EXPECT_EQ(popup->parent, nullptr) << "the popup has closed and left";
  }
}

TEST_F(HintPopupTest, AnotherTypeIsReportedAndHasNoTexts) {
  // Has to exist before the popup does, because the report comes while the popup is being created.
  AssertionCapture reports;
  Ref<HintPopup> popup = create<HintPopup>(HINT_POPUP_SHINE, &controller);
  EXPECT_GE(reports.count(), 1);
  EXPECT_FALSE(sent("CUSTOM_PROMOLEVSCR_SHOWN"));
}

}  // namespace
