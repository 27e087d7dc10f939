#pragma once

#include "classes/popups/BluePopup.h"
#include "classes/popups/Popup.h"

class BaseElement;
class DailyReward;
class SuperpowersPopupDelegate;

// The tabs the booster shop opens on.
enum BoosterShopTab : int {
  BOOSTER_TAB_SUPERPOWERS = 0,
  BOOSTER_TAB_HINTS = 1,
  BOOSTER_TAB_MAGNETS = 2,
};

// The booster screens as the menu and the level screen open them: the shop,
// the free gift and upgrade gift popups and the daily reward. Each opens over
// the given view (added above its other children and shown) and answers the
// popup, which its owner may keep until it closes; the delegates are not
// retained. The booster screens install themselves here while the root
// controller lives; until then nothing opens (logged) and null is answered.
class BoosterShopService {
public:
  virtual ~BoosterShopService() = default;

  virtual Ref<Popup> openShop(BaseElement* view, SuperpowersPopupDelegate* delegate,
                              BoosterShopTab tab);
  // The pending free gift of the saved progress.
  virtual Ref<Popup> openFreeGift(BaseElement* view, SuperpowersPopupDelegate* delegate);
  // The one-time gift of an upgraded installation.
  virtual Ref<Popup> openUpgradeGift(BaseElement* view, SuperpowersPopupDelegate* delegate);
  // The chests of the day's reward; the popup tells `owner` when it has closed.
  virtual Ref<BluePopup> openDailyReward(BaseElement* view, DailyReward* reward,
                                         SuperpowersPopupDelegate* delegate,
                                         BluePopupDelegate* owner);

  static BoosterShopService& current();
  // Not owned; null goes back to the service that opens nothing.
  static void install(BoosterShopService* service);
};
