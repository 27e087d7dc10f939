/*
 * Offers a one-time gift and books it at the tap, not when the popup is built. The factory adds a
 * panel whose button delegate is the popup itself, so a press of OK comes back to onButtonPressed.
 */
#include "classes/Superpowers/Free114SuperpowersPopup.h"

#include "classes/Superpowers/GiftPanel.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/GameStrings.h"

namespace {

constexpr int kTitle = 169;
constexpr int kMessage = 170;

}  // namespace

Ref<Free114SuperpowersPopup> Free114SuperpowersPopup::createWithDelegate(
    SuperpowersPopupDelegate* delegate) {
  Ref<Free114SuperpowersPopup> popup = create<Free114SuperpowersPopup>();
  popup->delegate_ = delegate;
  popup->addChild(createGiftPanel(gameString(gameStringID(kTitle)),
                                  gameString(gameStringID(kMessage)), popup.get())
                      .get());
  return popup;
}

void Free114SuperpowersPopup::onButtonPressed(int buttonID) {
  if (buttonID != BUTTON_OK) return;
  auto* preferences = KVBPreferences::sharedInstance();
  // The preferences object decides whether the gift is still due. Without one nothing is given and
  // the delegate hears nothing, but the popup still closes.
  const bool given = preferences != nullptr && preferences->trigger114Gift();
  if (given && delegate_ != nullptr) delegate_->superpowersCountChangedAnimated(true);
  hidePopup();
}
