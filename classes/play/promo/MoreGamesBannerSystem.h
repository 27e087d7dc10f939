#pragma once

#include <string>

#include "banners/BaseBannerSystem.h"

class MoreGamesBanner;

// The slot of the shelf of the maker's other games that a season's box list
// may show before its first box: its banners sorted by weight, lightest
// first (the top of the shelf). Main thread only.
class MoreGamesBannerSystem : public BaseBannerSystem {
public:
  static constexpr const char* TYPE = "more_games";

  MoreGamesBannerSystem(const std::string& type, const std::string& location);

  void cacheWithXMLNodeImagePathsList(XMLNode* root,
                                      const std::map<std::string, std::string>& paths) override;
  // Whether there are banners and every one has its picture file.
  bool haveBannersToShow() const;
  // The first banner with that id, or null.
  BaseBanner* getBannerWithID(int identifier) const;
  void sortBannerListByWeightAscending();
  // A new shelf of this slot's banners.
  Ref<MoreGamesBanner> getBannerVBoxToShow();
};
