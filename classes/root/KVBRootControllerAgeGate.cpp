#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/root/KVBRootController.h"
#include "classes/services/BannerFeedParameters.h"
#include "platform/TimerQueue.h"

// The age gate after the start-up screen: whether the age question is asked,
// or age restrictions are turned off and install tracking starts. Without an
// earlier answer it waits up to 3 s after activation for the banner feed,
// whose parameter "hide-coppa-popup" decides when present. The wait does not
// block: frames go on, new touches are not taken, and the decision is taken
// when the feed arrives or the time is up.

namespace {

constexpr const char* kAgeGateTimer = "ageGate";

bool& feedArrived() {
  static bool arrived = false;
  return arrived;
}

}  // namespace

bool KVBRootController::hasBannerFeedArrived() { return feedArrived(); }

void KVBRootController::forgetBannerFeed() { feedArrived() = false; }

void KVBRootController::bannerFeedArrived() {
  feedArrived() = true;
  KVBRootController* root = sharedRootController();
  if (root != nullptr && root->ageGateWaiting_) root->decideAgeGate();
}

void KVBRootController::runAgeGate() {
  Ref<MenuController> menu = menuController();
  if (!menu) return;
  if (KVBPreferences::isAgeRestrictionsProcessed()) {
    if (KVBPreferences::isAgeRestrictionsOff()) {
      startAdultTracking();
      menu->recreateOptions();
    }
    menu->showInterstitial();
    finishAgeGate(*menu);
    return;
  }
  const double waited = absoluteTime() - activationDate_;
  if (!hasBannerFeedArrived() && waited < kAgeGateWaitSeconds) {
    ageGateWaiting_ = true;
    TimerQueue::shared().schedule(this, kAgeGateTimer, kAgeGateWaitSeconds - waited,
                                  [this] { decideAgeGate(); });
    return;
  }
  decideAgeGate();
}

// The feed's parameter decides when the feed has it; else the menu's rule.
void KVBRootController::decideAgeGate() {
  ageGateWaiting_ = false;
  TimerQueue::shared().cancel(this, kAgeGateTimer);
  Ref<MenuController> menu = menuController();
  if (!menu) return;
  const PlistValue fromFeed =
      hasBannerFeedArrived()
          ? BannerFeedParameters::current().additionalParameter("hide-coppa-popup")
          : PlistValue();
  const bool hide = fromFeed.isNone() ? menu->shouldHideAgeRestrictions() : fromFeed.asBoolean();
  if (!hide) {
    menu->showAgeRestricions();
    return;
  }
  hideAgeQuestion(*menu);
  finishAgeGate(*menu);
}

void KVBRootController::hideAgeQuestion(MenuController& menu) {
  KVBPreferences::setAgeRestrictionsProcessed();
  KVBPreferences::turnAgeRestrictionsOff();
  startAdultTracking();
  menu.showInterstitial();
  menu.recreateOptions();
}

void KVBRootController::finishAgeGate(MenuController& menu) {
  if (menu.shouldPlayVideo()) {
    menu.playIntroVideo();
  } else {
    menu.viewToShow = MENU_VIEW_MAIN;
  }
}
