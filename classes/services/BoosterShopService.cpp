/*
 * Answers every request to open a booster screen with a log line and null, unless another service
 * has been installed, in which case current() hands out that one.
 */
#include "classes/services/BoosterShopService.h"

#include "platform/Log.h"

namespace {

// Returns the pointer by reference, so install() assigns through the same slot that current()
// reads.
BoosterShopService*& installed() {
  static BoosterShopService* service = nullptr;
  return service;
}

}  // namespace

// The delegate is never told anything here, so a caller must take null as the whole answer and not
// wait for a closing call.
Ref<Popup> BoosterShopService::openShop(BaseElement*, SuperpowersPopupDelegate*, BoosterShopTab) {
  Log::info("the booster shop is not installed; nothing opens");
  return nullptr;
}

Ref<Popup> BoosterShopService::openFreeGift(BaseElement*, SuperpowersPopupDelegate*) {
  Log::info("the booster screens are not installed; the free gift waits");
  return nullptr;
}

Ref<Popup> BoosterShopService::openUpgradeGift(BaseElement*, SuperpowersPopupDelegate*) {
  Log::info("the booster screens are not installed; the upgrade gift is not shown");
  return nullptr;
}

Ref<BluePopup> BoosterShopService::openDailyReward(BaseElement*, DailyReward*,
                                                   SuperpowersPopupDelegate*, BluePopupDelegate*) {
  Log::info("the booster screens are not installed; the daily reward is not shown");
  return nullptr;
}

BoosterShopService& BoosterShopService::current() {
  static BoosterShopService nothing;
  return installed() ? *installed() : nothing;
}

void BoosterShopService::install(BoosterShopService* service) { installed() = service; }
