/*
 * Opens the booster popups on behalf of code that knows only the service interface. One shared
 * object is installed as the current service; the gift screens create a popup, attach it to the
 * given view and start its show animation through one helper, while the shop's own factory does
 * this itself. The callers get the popup back, or null when there is no daily gift to offer.
 */
#include "classes/Superpowers/BoosterScreens.h"

#include "classes/Superpowers/DailyRewardPopup.h"
#include "classes/Superpowers/Free114SuperpowersPopup.h"
#include "classes/Superpowers/FreeSuperpowersPopup.h"
#include "classes/Superpowers/SuperpowersBuyPopup.h"
#include "classes/progress/DailyReward.h"

namespace {

BoosterScreens& shared() {
  // Made on first use and kept to the end of the program, so the address handed to the service
  // stays valid.
  static BoosterScreens screens;
  return screens;
}

Ref<Popup> showOver(BaseElement* view, Ref<Popup> popup) {
  // The popup joins the view before it is shown. Without a view it has no parent, and the returned
  // reference is what the caller holds it by.
  if (view != nullptr) view->addChildTopmost(popup.get());
  popup->showPopup();
  return popup;
}

}  // namespace

Ref<Popup> BoosterScreens::openShop(BaseElement* view, SuperpowersPopupDelegate* delegate,
                                    BoosterShopTab tab) {
  Ref<SuperpowersBuyPopup> shop =
      SuperpowersBuyPopup::showWithViewDelegateShowHint(view, delegate, tab == BOOSTER_TAB_HINTS);
  // The shop is created with only a choice between hints or not, so the magnets tab is selected
  // afterwards.
  if (tab == BOOSTER_TAB_MAGNETS) shop->showMagnets();
  return shop;
}

Ref<Popup> BoosterScreens::openFreeGift(BaseElement* view, SuperpowersPopupDelegate* delegate) {
  return showOver(view, FreeSuperpowersPopup::createWithDelegate(delegate));
}

Ref<Popup> BoosterScreens::openUpgradeGift(BaseElement* view, SuperpowersPopupDelegate* delegate) {
  return showOver(view, Free114SuperpowersPopup::createWithDelegate(delegate));
}

Ref<BluePopup> BoosterScreens::openDailyReward(BaseElement* view, DailyReward* reward,
                                               SuperpowersPopupDelegate* delegate,
                                               BluePopupDelegate* owner) {
  // Without today's gifts there is nothing to offer.
  if (reward == nullptr || reward->getTodayGifts().empty()) return nullptr;
  Ref<DailyRewardPopup> popup = DailyRewardPopup::createWithDailyReward(reward);
  // Both delegates are set before the popup is shown, so they are in place for whatever showing it
  // reports.
  popup->setDelegate(owner);
  popup->setCounterDelegate(delegate);
  popup->setName("popup");
  popup->setAnchors(CENTER);
  showOver(view, popup);
  return popup;
}

void BoosterScreens::install() { BoosterShopService::install(&shared()); }

void BoosterScreens::uninstall() {
  // Only this service is removed; one that was installed over it stays.
  if (&BoosterShopService::current() == &shared()) BoosterShopService::install(nullptr);
}
