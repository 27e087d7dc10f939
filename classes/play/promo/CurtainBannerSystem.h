#pragma once

#include <string>

#include "banners/BaseBannerSystem.h"
#include "tillerkit/visual/ButtonDelegate.h"

class BaseElement;
class CurtainBannerSystemDelegate;

// The slot of a pull-down curtain banner (the main menu's and the pause
// menu's): its banners in a weighted rotation that goes on from run to run
// (a banner of weight w is current for w runs, then the next takes over),
// one banner the feed may force to come down by itself once per run, the
// picture element of a banner with its caption button, and the press on
// that caption, which follows the banner's link. Main thread only.
class CurtainBannerSystem : public BaseBannerSystem, public ButtonDelegate {
public:
  static constexpr const char* TYPE = "curtain";

  CurtainBannerSystem(const std::string& type, const std::string& location);

  void cacheWithXMLNodeImagePathsList(XMLNode* root,
                                      const std::map<std::string, std::string>& paths) override;

  // One step of the rotation, stored for the next run.
  void iterateBanner();
  // The banner at the cursor, or null.
  BaseBanner* getCurrentBanner();
  // Move the cursor one place (wrapping) when there are two banners or more.
  bool canShowNextBanner();
  bool canShowPrevBanner();
  // On to the next banner of weight 1 or more (not stored).
  void skipBanner();
  bool shouldForce() const;
  void setForceShowed() { wasForcedForThisSession = true; }
  BaseBanner* findForcedBanner();
  Ref<BaseElement> getForcedBanner();
  Ref<BaseElement> getBanner();
  // The banner's picture with its caption button, or null without picture.
  Ref<BaseElement> createBanner(BaseBanner* banner);
  bool haveBannersToShow() const { return !bannersList_.empty(); }
  // The caption button: follows the current banner's link and logs it.
  void onButtonPressed(int buttonID) override;

  int currentBannerID = 0;
  int currentWeight = 0;
  Ref<BaseBanner> currentBanner;  // held: a refill may drop it from the list
  int forceshow = -1;
  int forcebanner = -1;
  bool wasForcedForThisSession = false;
  CurtainBannerSystemDelegate* delegate = nullptr;  // not owned

protected:
  void initWithStoredBanners() override;

private:
  std::string storedKey(const char* prefix) const;
  std::string forceKey(const char* format) const;
  bool cursorInList() const;
  void storeCursor();
  void readForceShow(XMLNode* root);
  void logPress(const BaseBanner& banner);
};
