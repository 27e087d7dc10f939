#include <array>
#include <optional>
#include <utility>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/root/KVBRootController.h"
#include "classes/services/BannerFeedParameters.h"
#include "platform/Log.h"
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

// A yes or no written as the feed writes them; nothing for anything else.
std::optional<bool> readYesOrNo(const PlistValue& value) {
  if (value.type() == PlistValue::Type::Boolean) return value.asBoolean();
  if (value.isNumber()) {
    const std::optional<int64_t> number = value.integerValue();
    if (number == 0 || number == 1) return number == 1;
    return std::nullopt;
  }
  static const std::array<std::pair<const char*, bool>, 8> kWords = {{{"true", true},
                                                                      {"YES", true},
                                                                      {"yes", true},
                                                                      {"1", true},
                                                                      {"false", false},
                                                                      {"NO", false},
                                                                      {"no", false},
                                                                      {"0", false}}};
  for (const auto& [word, meaning] : kWords) {
    if (value.asString() == word) return meaning;
  }
  return std::nullopt;
}

}  // namespace

bool KVBRootController::hasBannerFeedArrived() { return feedArrived(); }

// Only a verified feed may hide the question, and only with a value that
// reads as yes or no: anything else leaves it to the region rule.
std::optional<bool> KVBRootController::hideAgeQuestionFromFeed() {
  BannerFeedParameters& feed = BannerFeedParameters::current();
  if (!hasBannerFeedArrived() || !feed.isVerified()) return std::nullopt;
  const PlistValue value = feed.additionalParameter("hide-coppa-popup");
  const std::optional<bool> hide = readYesOrNo(value);
  if (!value.isNone() && !hide.has_value()) {
    Log::warning("the banner feed's hide-coppa-popup is neither yes nor no; the region decides");
  }
  return hide;
}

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

// The feed's parameter decides when a verified feed has a readable one;
// else the menu's rule.
void KVBRootController::decideAgeGate() {
  ageGateWaiting_ = false;
  TimerQueue::shared().cancel(this, kAgeGateTimer);
  Ref<MenuController> menu = menuController();
  if (!menu) return;
  const std::optional<bool> fromFeed = hideAgeQuestionFromFeed();
  const bool hide = fromFeed.has_value() ? *fromFeed : menu->shouldHideAgeRestrictions();
  if (!hide) {
    if (menu->showAgeRestricions()) return;
    // Without its popup the question stays unanswered: restrictions stay
    // on, it is asked again on the next start, and the start goes on.
    finishAgeGate(*menu);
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
  menu.showSocialStripForAge();
}

void KVBRootController::finishAgeGate(MenuController& menu) {
  if (menu.shouldPlayVideo()) {
    menu.playIntroVideo();
  } else {
    menu.viewToShow = MENU_VIEW_MAIN;
  }
}
