#pragma once

#include <string>

#include "classes/services/BannerFeedParameters.h"
#include "classes/services/InterstitialBanners.h"

class BannerSystemsManager;
class BSInterstitialBannerSystem;
class CurtainBannerSystem;
class MoreGamesBannerSystem;

// The game's promotion slots on the banner feed: registers them with the
// feed's manager once per run, in the order the feed expects
// (interstitial "after_load" and "between_levels", "more_games",
// curtain "main_menu", "between_levels" and "pause_menu"), and answers the
// screens below (the menu's interstitial, the feed's parameters) through
// the services they know. With no banner server configured every slot keeps
// what its archive held, which on a new install is nothing.
class BannerSlots : public InterstitialBanners, public BannerFeedParameters {
public:
  explicit BannerSlots(BannerSystemsManager& manager);

  // Registers the slots with the shared manager and installs the shared
  // instance (once per run).
  static BannerSlots& installShared();
  // The shared instance once installed, else null.
  static BannerSlots* installed();
  // Drops the shared instance (uninstalling it where it serves the screens)
  // and the shared manager: the next run installs both anew and asks the
  // banner server configured then (a process that plays several runs, as
  // the tests do).
  static void resetShared();

  Ref<InterstitialBanner> bannerAfterMainMenuLoaded() override;
  PlistValue additionalParameter(const std::string& name) override;
  bool isVerified() const override;

  BSInterstitialBannerSystem* interstitial(const std::string& location) const;
  CurtainBannerSystem* curtain(const std::string& location) const;
  MoreGamesBannerSystem* moreGames() const;

private:
  BannerSystemsManager& manager_;
};
