#pragma once

#include "tillerkit/visual/BaseElement.h"

// Told by the booster shop (and the popups that give boosters) when a saved
// count changed and when the shop closed.
class BoosterShopDelegate {
public:
  virtual ~BoosterShopDelegate() = default;
  virtual void superpowersCountChangedAnimated(bool animated) = 0;
  virtual void hintsCountChangedAnimated(bool animated) = 0;
  virtual void magnetsCountChangedAnimated(bool animated) = 0;
  virtual void superpowersPopupClosed() = 0;
};

// The booster shop as the screens below the shop open it. The shop installs
// itself here; until then nothing opens and the log says so.
class BoosterShopService {
public:
  // The tab the shop opens on.
  enum Tab { SUPERPOWERS_TAB = 0, HINTS_TAB = 1, MAGNETS_TAB = 2 };

  virtual ~BoosterShopService() = default;
  // Shows the shop above the children of `view` on that tab and answers it
  // (null when nothing was opened). The delegate is not retained: the shop
  // tells it superpowersPopupClosed before it goes.
  virtual BaseElement* openShop(BaseElement* view, BoosterShopDelegate* delegate, Tab tab);

  // The installed shop (the stand-in when none is).
  static BoosterShopService& current();
  // Not owned; null goes back to the stand-in.
  static void install(BoosterShopService* shop);
};
