/*
 * Shows the pending gift from the saved progress and pays it out when OK is pressed. The title and
 * message are read while the popup is built, but the amount is read only in giveGift, which also
 * clears all of them. The delegate is told after that, when the new count is already in place.
 */
#include "classes/Superpowers/FreeSuperpowersPopup.h"

#include "classes/Superpowers/FreeSuperpowersChecker.h"
#include "classes/Superpowers/GiftPanel.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/SuperpowersPopupDelegate.h"

namespace {

constexpr const char* kPendingTimeKey = "PREFS_FREE_SUPERPOWERS_PENDING_TIME";
constexpr const char* kConsumedTimeKey = "PREFS_FREE_SUPERPOWERS_LAST_CONSUMED_TIME";
constexpr const char* kSuperpowersCountKey = "PREFS_SUPERPOWERS_COUNT";

}  // namespace

Ref<FreeSuperpowersPopup> FreeSuperpowersPopup::createWithDelegate(
    SuperpowersPopupDelegate* delegate) {
  Ref<FreeSuperpowersPopup> popup = create<FreeSuperpowersPopup>();
  popup->delegate_ = delegate;
  popup->addChild(
      createGiftPanel(
          KVBPreferences::sharedGetStringForKey(FreeSuperpowersChecker::HEADER_KEY).asString(),
          KVBPreferences::sharedGetStringForKey(FreeSuperpowersChecker::BODY_KEY).asString(),
          popup.get())
          .get());
  return popup;
}

void FreeSuperpowersPopup::onButtonPressed(int buttonID) {
  if (buttonID != BUTTON_OK) return;
  giveGift();
  if (delegate_ != nullptr) delegate_->superpowersCountChangedAnimated(true);
  hidePopup();
}

void FreeSuperpowersPopup::giveGift() {
  // Read before the count is altered, since the logged "superpowers_left" is the count without the
  // gift.
  const int before = KVBPreferences::sharedGetIntForKey(kSuperpowersCountKey);
  const int amount = KVBPreferences::sharedGetIntForKey(FreeSuperpowersChecker::AMOUNT_KEY);
  // With no pending amount nothing is added or logged, but the clearing below still runs. As it
  // sets the amount to 0, a second press would add nothing.
  if (amount >= 1) {
    KVBPreferences::alterSuperpowersCount(amount);
    KVBPreferences::incSuperpowersTotalGifted(amount);
    CloudSupport::updateSuperpowersCount();
    AnalyticsEvents::current().logEvent(
        "PRESSCR_SUPERPOWER_ADDED",
        {{"superpowers_left", PlistValue(before)}, {"value_added", PlistValue(amount)}});
  }
  // The pending time must be copied before the loop below clears it, or the consumed time would be
  // lost.
  KVBPreferences::sharedSetObjectForKey(KVBPreferences::sharedGetObjectForKey(kPendingTimeKey),
                                        kConsumedTimeKey);
  KVBPreferences::sharedSetIntForKey(0, FreeSuperpowersChecker::AMOUNT_KEY);
  for (const char* key :
       {kPendingTimeKey, FreeSuperpowersChecker::HEADER_KEY, FreeSuperpowersChecker::BODY_KEY}) {
    KVBPreferences::sharedSetObjectForKey(PlistValue(), key);
  }
  auto* preferences = KVBPreferences::sharedInstance();
  // The digest is taken after the gift is cleared and before the save, so that the stored digest
  // and the cleared values are saved together.
  if (preferences != nullptr) preferences->storeFreeSuperpowersGiftHash(preferences->giftHash());
  KVBPreferences::sharedSavePreferences();
}
