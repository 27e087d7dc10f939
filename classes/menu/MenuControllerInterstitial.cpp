/*
 * Puts a banner into the main menu's view, counts its showings and presses, and takes it away
 * again. showInterstitial keeps the banner in interstitial, which the press handler and
 * closeInterstitial read; null there means nothing is left to close. Both buttons end in
 * closeInterstitial. The curtain banner runs apart from this through curtainBanner, set when the
 * menu gets its curtain and used when the application becomes active.
 */
#include <string>

#include "classes/menu/MenuController.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/play/promo/CurtainBanner.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/InterstitialBanners.h"
#include "platform/Config.h"
#include "platform/TimerQueue.h"
#include "tillerkit/visual/View.h"

// The full-screen promotion banner that may cover the main menu once the
// start-up screens have given way to it, and its counters; the main menu's
// curtain banner.

namespace {

constexpr const char* kShownKey = "Interstitial_times_shown";
constexpr const char* kPressedKey = "Interstitial_times_pressed";
constexpr const char* kRemovalTimer = "interstitialRemoval";
constexpr double kRemovalDelay = 0.4;

}  // namespace

bool MenuController::showInterstitial() {
  if (KVBPreferences::getGameSessionsCount() == 0) return false;
  Ref<InterstitialBanner> banner = InterstitialBanners::current().bannerAfterMainMenuLoaded();
  View* mainMenu = getView(MENU_VIEW_MAIN);
  // An open popup also rules the banner out; nothing has been attached or counted at this point.
  if (!banner || popup || mainMenu == nullptr) return false;
  banner->setDelegate(this);
  mainMenu->addChild(banner.get());
  interstitial = banner.get();
  // With 2 stored, this showing saves and logs 3, and a later press reports the same 3.
  const int shown = KVBPreferences::sharedGetIntForKey(kShownKey) + 1;
  KVBPreferences::sharedSetIntForKey(shown, kShownKey);
  AnalyticsEvents::current().logEvent(
      "MMENU_INTERSTITIAL_SHOWN", {{"banner_id", banner->identifier()}, {"times shown", shown}});
  return true;
}

// The banner takes no touch once pressed, so a second press cannot follow
// the link again.
void MenuController::interstitialActionButtonPressed() {
  if (interstitial == nullptr) return;
  openInternalLink(interstitial->url());
  KVBPreferences::sharedSetIntForKey(KVBPreferences::sharedGetIntForKey(kPressedKey) + 1,
                                     kPressedKey);
  AnalyticsEvents::current().logEvent(
      "MMENU_INTERSTITIAL_PRESSED",
      {{"banner_id", interstitial->identifier()},
       {"times shown", KVBPreferences::sharedGetIntForKey(kShownKey)}});
  // Must come last: it clears interstitial, which the link and the event above read.
  closeInterstitial();
}

void MenuController::interstitialCancelButtonPressed() { closeInterstitial(); }

void MenuController::closeInterstitial() {
  if (interstitial == nullptr) return;
  // The timer's copy of this reference keeps the banner alive until the removal runs.
  Ref<BaseElement> closing(interstitial);
  interstitial = nullptr;
  closing->touchable = false;
  TimerQueue::shared().schedule(this, kRemovalTimer, kRemovalDelay, [closing] {
    // The banner may have lost its parent during the delay.
    if (closing->parent != nullptr) closing->parent->removeChild(closing.get());
  });
}

// Without a banner server there is nothing to promote: no curtain.
void MenuController::addCurtainBanner(BaseElement& mainMenu) {
  BannerSlots* slots = BannerSlots::installed();
  CurtainBannerSystem* slot = slots != nullptr ? slots->curtain("main_menu") : nullptr;
  if (slot == nullptr || Config::string("banner_server_url", "").empty()) return;
  Ref<CurtainBanner> curtain = create<CurtainBanner>(slot);
  curtain->delegate = this;
  curtain->showBanner();
  mainMenu.addChild(curtain.get());
  curtainBanner = curtain.get();
}

void MenuController::applicationDidBecomeActive() {
  // Null when addCurtainBanner returned early.
  if (curtainBanner != nullptr) curtainBanner->onResume();
}
