/*
 * Creates the promotion slots, hands them to the feed's manager and serves as the installed source
 * of interstitials and feed parameters. The slots are not kept here: each lookup asks the manager
 * again by type and location. installShared builds the one shared instance, and resetShared takes
 * it down in the reverse order, services first and manager last.
 */
#include "classes/play/promo/BannerSlots.h"

#include <utility>

#include "banners/BannerSystemsManager.h"
#include "classes/play/promo/BSInterstitialBanner.h"
#include "classes/play/promo/BSInterstitialBannerSystem.h"
#include "classes/play/promo/CurtainBannerSystem.h"
#include "classes/play/promo/MoreGamesBannerSystem.h"

BannerSlots::BannerSlots(BannerSystemsManager& manager) : manager_(manager) {
  using Base = BaseBannerSystem;
  const char* interstitial = BSInterstitialBannerSystem::TYPE;
  const char* curtain = CurtainBannerSystem::TYPE;
  for (const char* location : {"after_load", "between_levels"}) {
    // The slot comes back with its stored banners already loaded. The Ref here is a temporary that
    // ends with the statement, so later access goes through the manager.
    manager.addBannerSystem(
        Base::createWithStoredBannersWithTypeLocation<BSInterstitialBannerSystem>(interstitial,
                                                                                  location)
            .get());
  }
  manager.addBannerSystem(Base::createWithStoredBannersWithTypeLocation<MoreGamesBannerSystem>(
                              MoreGamesBannerSystem::TYPE, "main_menu")
                              .get());
  for (const char* location : {"main_menu", "between_levels", "pause_menu"}) {
    manager.addBannerSystem(
        Base::createWithStoredBannersWithTypeLocation<CurtainBannerSystem>(curtain, location)
            .get());
  }
}

namespace {

// Returns the pointer by reference so that installShared can set it and resetShared can clear it.
BannerSlots*& sharedSlots() {
  static BannerSlots* slots = nullptr;
  return slots;
}

}  // namespace

BannerSlots& BannerSlots::installShared() {
  // A second call skips the whole block, so the slots are not registered twice.
  if (sharedSlots() == nullptr) {
    sharedSlots() = new BannerSlots(BannerSystemsManager::sharedInstance());
    // A stand-in installed before (a test's) stays.
    if (!InterstitialBanners::isInstalled()) InterstitialBanners::install(sharedSlots());
    if (!BannerFeedParameters::isInstalled()) BannerFeedParameters::install(sharedSlots());
  }
  return *sharedSlots();
}

BannerSlots* BannerSlots::installed() { return sharedSlots(); }

void BannerSlots::resetShared() {
  // The shared pointer is cleared before the teardown begins, so installed() already answers null
  // during it.
  if (BannerSlots* slots = std::exchange(sharedSlots(), nullptr)) {
    // The services must let go of the instance before it is deleted, or they would keep a dangling
    // pointer. Comparing addresses leaves another installed implementation in place.
    if (InterstitialBanners::isInstalled() && &InterstitialBanners::current() == slots) {
      InterstitialBanners::install(nullptr);
    }
    if (BannerFeedParameters::isInstalled() && &BannerFeedParameters::current() == slots) {
      BannerFeedParameters::install(nullptr);
    }
    delete slots;
  }
  // Comes last because the slots hold a reference to the manager. It also runs when no shared
  // slots exist.
  BannerSystemsManager::resetSharedInstance();
}

BSInterstitialBannerSystem* BannerSlots::interstitial(const std::string& location) const {
  // Gives null both when the manager finds no slot and when the slot found has another type.
  return dynamic_cast<BSInterstitialBannerSystem*>(
      manager_.getBannerSystemWithTypeLocation(BSInterstitialBannerSystem::TYPE, location));
}

CurtainBannerSystem* BannerSlots::curtain(const std::string& location) const {
  return dynamic_cast<CurtainBannerSystem*>(
      manager_.getBannerSystemWithTypeLocation(CurtainBannerSystem::TYPE, location));
}

MoreGamesBannerSystem* BannerSlots::moreGames() const {
  return dynamic_cast<MoreGamesBannerSystem*>(
      manager_.getBannerSystemWithTypeLocation(MoreGamesBannerSystem::TYPE, "main_menu"));
}

Ref<InterstitialBanner> BannerSlots::bannerAfterMainMenuLoaded() {
  BSInterstitialBannerSystem* slot = interstitial("after_load");
  // A missing slot looks to the caller like a slot that refuses to show a banner.
  return slot != nullptr ? slot->getBannerToShowAfterMainMenuLoaded() : nullptr;
}

PlistValue BannerSlots::additionalParameter(const std::string& name) {
  return manager_.parameters()->objectForKey(name);
}

bool BannerSlots::isVerified() const { return manager_.isVerified(); }
