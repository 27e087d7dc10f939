#pragma once

#include "classes/services/BoosterShopService.h"

// The booster screens behind the service the menu and the level screen open
// them through. The root controller installs them for its lifetime.
class BoosterScreens : public BoosterShopService {
public:
  Ref<Popup> openShop(BaseElement* view, SuperpowersPopupDelegate* delegate,
                      BoosterShopTab tab) override;
  Ref<Popup> openFreeGift(BaseElement* view, SuperpowersPopupDelegate* delegate) override;
  Ref<Popup> openUpgradeGift(BaseElement* view, SuperpowersPopupDelegate* delegate) override;
  Ref<BluePopup> openDailyReward(BaseElement* view, DailyReward* reward,
                                 SuperpowersPopupDelegate* delegate,
                                 BluePopupDelegate* owner) override;

  // Installs the shared screens (idempotent); uninstall puts back the
  // service that opens nothing.
  static void install();
  static void uninstall();
};
