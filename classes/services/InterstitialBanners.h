#pragma once

#include <string>

#include "tillerkit/visual/BaseElement.h"

// The side of a full-screen promotion banner (an interstitial) that its host
// sees: its close cross and its action button.
class InterstitialBannerDelegate {
public:
  virtual ~InterstitialBannerDelegate() = default;
  virtual void interstitialActionButtonPressed() = 0;
  virtual void interstitialCancelButtonPressed() = 0;
};

// A full-screen promotion banner as the banner feed makes it: it reports its
// two buttons to its delegate and tells the banner's id and link.
class InterstitialBanner : public BaseElement {
public:
  virtual int identifier() const = 0;
  virtual std::string url() const = 0;
  // Not owned: the host outlives the banner or clears this first.
  void setDelegate(InterstitialBannerDelegate* delegate) { delegate_ = delegate; }
  InterstitialBannerDelegate* delegate() const { return delegate_; }

private:
  InterstitialBannerDelegate* delegate_ = nullptr;
};

// The banner feed's interstitial slots as the screens ask them. The feed's
// slot manager installs itself here; until then no banner is ever due.
class InterstitialBanners {
public:
  virtual ~InterstitialBanners() = default;
  // A new banner for the main menu once it has loaded ("after_load"), or
  // null when none is due now.
  virtual Ref<InterstitialBanner> bannerAfterMainMenuLoaded();

  static InterstitialBanners& current();
  // Not owned; null goes back to "no banners".
  static void install(InterstitialBanners* banners);
  // Whether one is installed (the game's slots leave another one in place).
  static bool isInstalled();
};
