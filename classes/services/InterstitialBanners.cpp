/*
 * Answers that no banner is due unless a slot manager is installed, with current() choosing
 * between the two on each call.
 */
#include "classes/services/InterstitialBanners.h"

namespace {

InterstitialBanners*& installed() {
  static InterstitialBanners* banners = nullptr;
  return banners;
}

}  // namespace

Ref<InterstitialBanner> InterstitialBanners::bannerAfterMainMenuLoaded() { return nullptr; }

InterstitialBanners& InterstitialBanners::current() {
  static InterstitialBanners none;
  return installed() != nullptr ? *installed() : none;
}

void InterstitialBanners::install(InterstitialBanners* banners) { installed() = banners; }

// Tells a real manager from the fallback, which current() alone cannot show.
bool InterstitialBanners::isInstalled() { return installed() != nullptr; }
