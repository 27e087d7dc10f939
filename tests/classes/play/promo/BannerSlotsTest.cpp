/*
 * Runs the banner manager and its slots with no server address configured and checks that each
 * place queried stays empty and no request goes out.
 */
#include "classes/play/promo/BannerSlots.h"

#include <gtest/gtest.h>

#include "banners/BannerSystemsManager.h"
#include "classes/play/promo/CurtainBannerSystem.h"
#include "classes/progress/KVBPreferences.h"
#include "libs/banners/BannerFeedFixture.h"

namespace {

using BannerSlotsTest = BannerFeedFixture;

// A new install without a banner server: nothing is asked, no slot has a
// banner, no parameter is set.
TEST_F(BannerSlotsTest, WithoutAServerNothingIsShown) {
  env.unset(Config::environmentName("banner_server_url"));
  // The configuration is read again so that the removed address takes effect before the manager is
  // created.
  Config::reload();
  Ref<BannerSystemsManager> manager = create<BannerSystemsManager>();
  BannerSlots slots(*manager);
  manager->fetchXML();
  EXPECT_FALSE(manager->isLoading());
  // Covers odd sessions, in which the main menu may show a banner, as well as an even one.
  for (int session : {1, 2, 3}) {
    KVBPreferences::setGameSessionsCount(session);
    EXPECT_FALSE(slots.bannerAfterMainMenuLoaded()) << session;
  }
  for (const char* location : {"main_menu", "between_levels", "pause_menu"}) {
    // The curtain exists even without a feed; it just has nothing to show.
    ASSERT_NE(slots.curtain(location), nullptr) << location;
    EXPECT_FALSE(slots.curtain(location)->haveBannersToShow()) << location;
  }
  EXPECT_TRUE(slots.additionalParameter("hide-coppa-popup").isNone());
  EXPECT_TRUE(slots.additionalParameter("hidesocialnetworks").isNone());
  EXPECT_FALSE(slots.isVerified());
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
