/*
 * Checks which requests to an interstitial slot yield a banner, given the caps, hidden banners,
 * places and sessions in a feed. Most tests fill a slot directly from a parsed feed reply and then
 * ask it repeatedly; the last one takes the whole path from the server through the manager and the
 * slots to the banner's buttons. The session number in the preferences is shared state: the
 * per-session cap and the main menu rule both depend on it, so tests set it before asking.
 */
#include "classes/play/promo/BSInterstitialBannerSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "banners/BannerSystemsManager.h"
#include "classes/play/promo/BSInterstitialBanner.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/progress/KVBPreferences.h"
#include "libs/banners/BannerFeedFixture.h"
#include "platform/AtomicFile.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

class BSInterstitialBannerSystemTest : public BannerFeedFixture {
protected:
  void SetUp() override {
    BannerFeedFixture::SetUp();
    AtomicFile::write(dir.file("p1.png"), picture(100), 0600);
    KVBPreferences::setGameSessionsCount(1);
  }
  // A slot filled from the elements, every picture id naming p1.png.
  Ref<BSInterstitialBannerSystem> slot(const std::string& elements,
                                       const std::string& location = "after_load") {
    Ref<BSInterstitialBannerSystem> system =
        BaseBannerSystem::createWithStoredBannersWithTypeLocation<BSInterstitialBannerSystem>(
            "interstitial", location);
    Ref<XMLDocument> document = create<XMLDocument>();
    document->parseData(changeReply(elements));
    // The map gives a file to the id p1 alone, so a banner that names another picture, such as
    // "nowhere", ends up without one.
    system->cacheWithXMLNodeImagePathsList(document->root(), {{"p1", dir.file("p1.png")}});
    return system;
  }
  static std::string parameter(const std::string& name, const std::string& value) {
    // The prefix belongs to both the opening and the closing tag, so tests pass the bare name,
    // such as max_lifetime.
    const std::string element = std::string(BSInterstitialBannerSystem::PARAMETER_PREFIX) + name;
    return "<" + element + ">" + value + "</" + element + ">";
  }
  // Which of `count` requests gave a banner.
  static std::vector<bool> requests(BSInterstitialBannerSystem& system, int count) {
    std::vector<bool> shown;
    for (int i = 0; i < count; ++i) shown.push_back(system.getBannerToShow() != nullptr);
    return shown;
  }
};

TEST_F(BSInterstitialBannerSystemTest, CapsAndHiddenBannersDecideEachRequest) {
  const std::string one = banner(7, "interstitial", "after_load", "p1");
  const struct {
    const char* what;
    std::string elements;
    // One entry per request; the length of the list also sets how many requests are made.
    std::vector<bool> shown;
  } cases[] = {
      {"no caps", one, {true, true, true}},
      {"lifetime 2: at most twice",
       one + parameter("max_lifetime", "2"),
       {true, true, false, false}},
      {"one per session", one + parameter("max_per_session", "1"), {true, false, false}},
      {"two per day", one + parameter("max_per_day", "2"), {true, true, false}},
      {"the heavier hidden banner first, and it uses up the session's show",
       one + "<hiddenbanner type=\"interstitial\" location=\"after_load\" weight=\"5\"/>" +
           parameter("max_per_session", "1"),
       {false, false}},
      {"a banner without picture shows nothing",
       banner(8, "interstitial", "after_load", "nowhere"),
       {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;  // fresh preferences and archives
    // The directory is switched before the defaults are reset, so that they start from the empty
    // one. The session number from the set-up is gone after that and has to be set again. The
    // picture stays available because it lies in the fixture's own directory.
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
    KVBPreferences::setGameSessionsCount(1);
    Ref<BSInterstitialBannerSystem> system = slot(c.elements);
    EXPECT_EQ(requests(*system, static_cast<int>(c.shown.size())), c.shown);
  }
}

TEST_F(BSInterstitialBannerSystemTest, TheSessionCapRestartsInTheNextSession) {
  Ref<BSInterstitialBannerSystem> system =
      slot(banner(7, "interstitial", "after_load", "p1") + parameter("max_per_session", "1"));
  EXPECT_EQ(requests(*system, 2), (std::vector<bool>{true, false}));
  // The same system object is kept, so the new session number alone reopens the cap: one show in
  // session 1, one more in session 2.
  KVBPreferences::setGameSessionsCount(2);
  EXPECT_EQ(requests(*system, 2), (std::vector<bool>{true, false}));
}

// After the main menu in odd sessions only; after the levels the feed lists.
TEST_F(BSInterstitialBannerSystemTest, PlacesAndSessionsDecideWhetherToAsk) {
  Ref<BSInterstitialBannerSystem> menu = slot(banner(7, "interstitial", "after_load", "p1") +
                                              parameter("locations", "after_load, 1-5"));
  std::vector<bool> shown;
  // No cap is set in this feed, so the refusal in session 2 comes from the even number alone.
  for (int session : {1, 2, 3}) {
    KVBPreferences::setGameSessionsCount(session);
    shown.push_back(menu->getBannerToShowAfterMainMenuLoaded() != nullptr);
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));

  // This reply carries no list of places; the list "after_load, 1-5" given to the first slot still
  // applies, so that slot has to be filled first.
  Ref<BSInterstitialBannerSystem> levels =
      slot(banner(7, "interstitial", "between_levels", "p1"), "between_levels");
  // The feed counts from 1 and the call from 0: "1-5" is pack 0, level 4. The next level and the
  // same level of the next pack are both refused.
  EXPECT_TRUE(levels->getBannerToShowAfterPackLevel(0, 4));
  EXPECT_FALSE(levels->getBannerToShowAfterPackLevel(0, 5));
  EXPECT_FALSE(levels->getBannerToShowAfterPackLevel(1, 4));
}

// Keeps the presses in the order they arrive, so the test checks both which callback ran and that
// each ran once.
class RecordingHost : public InterstitialBannerDelegate {
public:
  void interstitialActionButtonPressed() override { presses.push_back("action"); }
  void interstitialCancelButtonPressed() override { presses.push_back("cancel"); }
  std::vector<std::string> presses;
};

// From the server to the menu's seam: the banner carries its id and link and
// reports its two buttons.
TEST_F(BSInterstitialBannerSystemTest, TheFeedsBannerReachesTheMainMenu) {
  // The reply has to be in place before the fetch below asks for it.
  serve(changeReply(banner(7, "interstitial", "after_load", "p1", 1, "lk:cartoons") +
                    parameter("locations", "after_load")));
  Ref<BannerSystemsManager> manager = create<BannerSystemsManager>();
  BannerSlots slots(*manager);
  // Before the fetch the slots are empty; the same slots object gives the banner afterwards, so it
  // need not be rebuilt when a feed arrives.
  EXPECT_FALSE(slots.bannerAfterMainMenuLoaded());
  fetch(*manager);

  Ref<InterstitialBanner> shown = slots.bannerAfterMainMenuLoaded();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->identifier(), 7);
  EXPECT_EQ(shown->url(), "lk:cartoons");
  RecordingHost host;
  shown->setDelegate(&host);
  // The cast is unchecked and relies on this slot handing out this banner class; it is needed to
  // reach the button handler.
  auto* view = static_cast<BSInterstitialBanner*>(shown.get());
  view->onButtonPressed(BSInterstitialBanner::BUTTON_ACTION);
  view->onButtonPressed(BSInterstitialBanner::BUTTON_CANCEL);
  EXPECT_EQ(host.presses, (std::vector<std::string>{"action", "cancel"}));
}

}  // namespace
