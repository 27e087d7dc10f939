/*
 * Keeps the slot's banners in weight order and hands out shelves built on them. A new XML list
 * goes through the base class first, then is sorted and saved, so that the saved list has the
 * sorted order too.
 */
#include "classes/play/promo/MoreGamesBannerSystem.h"

#include <algorithm>
#include <filesystem>

#include "classes/play/promo/MoreGamesBanner.h"

MoreGamesBannerSystem::MoreGamesBannerSystem(const std::string& type, const std::string& location)
    : BaseBannerSystem(type, location) {}

void MoreGamesBannerSystem::cacheWithXMLNodeImagePathsList(
    XMLNode* root, const std::map<std::string, std::string>& paths) {
  BaseBannerSystem::cacheWithXMLNodeImagePathsList(root, paths);
  sortBannerListByWeightAscending();
  saveBannersList();
}

void MoreGamesBannerSystem::sortBannerListByWeightAscending() {
  // The sort is stable: banners with weights 2, 1, 2 become 1, 2, 2, and the two of weight 2 keep
  // their order.
  std::stable_sort(
      bannersList_.begin(), bannersList_.end(),
      [](const Ref<BaseBanner>& a, const Ref<BaseBanner>& b) { return a->weight < b->weight; });
}

bool MoreGamesBannerSystem::haveBannersToShow() const {
  if (bannersList_.empty()) return false;
  return std::all_of(bannersList_.begin(), bannersList_.end(), [](const Ref<BaseBanner>& b) {
    // With an error code, exists() returns false instead of throwing when a path cannot be
    // checked.
    std::error_code error;
    return !b->imgPath.empty() && std::filesystem::exists(b->imgPath, error);
  });
}

BaseBanner* MoreGamesBannerSystem::getBannerWithID(int identifier) const {
  for (const Ref<BaseBanner>& banner : bannersList_) {
    if (banner->identifier == identifier) return banner.get();
  }
  return nullptr;
}

Ref<MoreGamesBanner> MoreGamesBannerSystem::getBannerVBoxToShow() {
  return create<MoreGamesBanner>(this);
}
