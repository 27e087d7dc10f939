#include "classes/services/BoosterShopService.h"

#include <string>

#include "platform/Log.h"

namespace {

BoosterShopService*& installed() {
  static BoosterShopService* shop = nullptr;
  return shop;
}

}  // namespace

BaseElement* BoosterShopService::openShop(BaseElement* /*view*/, BoosterShopDelegate* /*delegate*/,
                                          Tab tab) {
  Log::info("no booster shop is installed; tab " + std::to_string(tab) + " stays closed");
  return nullptr;
}

BoosterShopService& BoosterShopService::current() {
  static BoosterShopService none;
  return installed() != nullptr ? *installed() : none;
}

void BoosterShopService::install(BoosterShopService* shop) { installed() = shop; }
