/*
 * Tests how a curtain banner slot chooses, steps through and forces its banners, and what of that
 * carries over to the next start of the game. Each call of run() plays one start: it makes a new
 * system from stored data, and elements passed to it stand for a feed reply that refills the slot.
 * A later run() without elements sees what the earlier ones left in the store, so the order of
 * these calls is part of each test.
 */
#include "classes/play/promo/CurtainBannerSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classes/progress/KVBPreferences.h"
#include "libs/banners/BannerFeedFixture.h"
#include "tillerkit/base/XMLDocument.h"

namespace {

class CurtainBannerSystemTest : public BannerFeedFixture {
protected:
  // A run's slot: made from its archive, then filled from the elements when
  // there are any.
  Ref<CurtainBannerSystem> run(const std::string& elements = "") {
    Ref<CurtainBannerSystem> system =
        BaseBannerSystem::createWithStoredBannersWithTypeLocation<CurtainBannerSystem>("curtain",
                                                                                       "main_menu");
    if (!elements.empty()) {
      Ref<XMLDocument> document = create<XMLDocument>();
      document->parseData(changeReply(elements));
      system->cacheWithXMLNodeImagePathsList(document->root(), {});
    }
    return system;
  }
  // Gives -1 when the slot has no current banner, so a test can compare plain numbers.
  static int current(CurtainBannerSystem& system) {
    BaseBanner* banner = system.getCurrentBanner();
    return banner != nullptr ? banner->identifier : -1;
  }
};

// A banner of weight w stays for w starts, then the next takes over.
TEST_F(CurtainBannerSystemTest, BannersTakeTurnsByWeightFromRunToRun) {
  // This run only fills the store and uses up none of the first banner's starts. Weights 2 and 1
  // make a cycle of three starts, 1, 1, 2, which the six runs below go through twice.
  run(banner(1, "curtain", "main_menu", "a", 2) + banner(2, "curtain", "main_menu", "b", 1));
  std::vector<int> shown;
  for (int i = 0; i < 6; ++i) shown.push_back(current(*run()));
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 2, 1, 1, 2}));
}

TEST_F(CurtainBannerSystemTest, CursorsOutsideTheListAndWeightlessListsAreSafe) {
  run(banner(1, "curtain", "main_menu", "a") + banner(2, "curtain", "main_menu", "b") +
      banner(3, "curtain", "main_menu", "c"));
  // The value comes before the key. The key ends in the slot's type and location, and 7 lies past
  // the three banners, so the next run falls back to the first one.
  KVBPreferences::sharedSetIntForKey(7, "KEY_CURRENT_BANNER_ID_curtain_main_menu");
  EXPECT_EQ(current(*run()), 1);

  // With every weight 0 no banner can take a turn, so stepping has to end without a choice and
  // leave the cursor at -1.
  Ref<CurtainBannerSystem> weightless =
      run(banner(1, "curtain", "main_menu", "a", 0) + banner(2, "curtain", "main_menu", "b", 0));
  weightless->iterateBanner();
  EXPECT_EQ(weightless->currentBannerID, -1);
  EXPECT_FALSE(weightless->canShowNextBanner());
  EXPECT_FALSE(weightless->canShowPrevBanner());
  EXPECT_EQ(weightless->getBanner(), nullptr);
  weightless->onButtonPressed(0);  // nothing to follow
}

TEST_F(CurtainBannerSystemTest, NextThenPreviousComesBack) {
  Ref<CurtainBannerSystem> system =
      run(banner(1, "curtain", "main_menu", "a") + banner(2, "curtain", "main_menu", "b"));
  const int before = system->currentBannerID;
  // Both calls move the cursor as well as answer, so an extra call to either would upset the
  // comparisons with the starting banner.
  EXPECT_TRUE(system->canShowNextBanner());
  EXPECT_NE(system->currentBannerID, before);
  EXPECT_TRUE(system->canShowPrevBanner());
  EXPECT_EQ(system->currentBannerID, before);
}

// The list's order decides which named banner is forced, once per run.
TEST_F(CurtainBannerSystemTest, TheFeedForcesTheFirstListedBannerOncePerRun) {
  Ref<CurtainBannerSystem> system =
      run(banner(15, "curtain", "main_menu", "a") + banner(12, "curtain", "main_menu", "b") +
          "<forceshow location=\"main_menu,pause_menu\" id=\"3\">12, 15</forceshow>");
  EXPECT_TRUE(system->shouldForce());
  // Banner 15 wins because it comes first among the banners, although the forceshow element names
  // 12 first.
  BaseBanner* forced = system->findForcedBanner();
  ASSERT_NE(forced, nullptr);
  EXPECT_EQ(forced->identifier, 15);
  EXPECT_TRUE(forced->forced);
  system->setForceShowed();
  EXPECT_FALSE(system->shouldForce());
  EXPECT_EQ(system->findForcedBanner(), nullptr);

  // The forced banner's id is read back from the store, while the mark that it was shown stays
  // with the old system.
  Ref<CurtainBannerSystem> nextRun = run();
  EXPECT_EQ(nextRun->forcebanner, 15);
  EXPECT_TRUE(nextRun->shouldForce());
}

}  // namespace
