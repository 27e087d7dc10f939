#pragma once

#include <set>
#include <string>

#include "banners/BaseBannerSystem.h"

class BSInterstitialBanner;

// The slot of the full-screen promotion banner, shown once the main menu
// has loaded ("after_load") and after the levels the feed names ("1-5" is
// box 1, level 5). It decides whether a banner may be shown now, with caps
// per session, per rolling 24 hours and per banner over the whole install,
// all read from the feed's "bms_game_parameter_interstitials_" values, and
// which banner by weight: the heaviest on the first request of a run, then
// a weighted draw. A "hiddenbanner" of the feed has only a weight and stands
// for showing nothing. Main thread only.
class BSInterstitialBannerSystem : public BaseBannerSystem {
public:
  static constexpr const char* TYPE = "interstitial";
  static constexpr const char* PARAMETER_PREFIX = "bms_game_parameter_interstitials_";

  BSInterstitialBannerSystem(const std::string& type, const std::string& location);

  void cacheWithXMLNodeImagePathsList(XMLNode* root,
                                      const std::map<std::string, std::string>& paths) override;
  std::vector<std::string> getPossibleBannerNodeNames() const override;

  // The places listed in the comma-separated text (blanks ignored).
  void parseLocationsString(const std::optional<std::string>& text);
  // A new banner for the main menu in odd game sessions, or null.
  Ref<BSInterstitialBanner> getBannerToShowAfterMainMenuLoaded();
  // A new banner after the level (box and level from 0), or null.
  Ref<BSInterstitialBanner> getBannerToShowAfterPackLevel(int pack, int level);
  // A new banner when the caps allow one now, or null; every request that
  // passes the session and day caps counts as a show.
  Ref<BSInterstitialBanner> getBannerToShow();
  // Restarts the session count in a new game session and the day count when
  // its 24 hours are over.
  void recalculateShowCountsForDayAndSession();

  int bannersProvidedCount = 0;
  std::set<std::string> locations;
  int afterloadFrequency = 2;

protected:
  void initWithStoredBanners() override;

private:
  BaseBanner* chooseBanner();
  bool capReached(const char* capKey, const char* countKey) const;
  // Counts the show of the banner; false when it has been shown as often
  // as the lifetime cap allows.
  bool takeLifetimeShow(const BaseBanner& banner) const;
  void readStoredLocations();
};
