#pragma once

#include <optional>
#include <string>

#include "classes/play/promo/CurtainBannerSystemDelegate.h"
#include "kiln/ConstraintedPoint.h"
#include "platform/PlistValue.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/TimelineDelegate.h"

class Bungee;
class CurtainBannerDelegate;
class CurtainBannerSystem;
class GenericButton;
class Image;

// The curtain banner of a curtain slot: a strip with a title hangs just out
// of sight at the top of the screen with a cord and hook dangling from it.
// Pulling the cord (or pressing the strip's cross while it is down) drops
// the curtain with the slot's current banner, or rolls it up again; arrows
// page through the slot's banners; the caption follows the banner's link.
// Without a usable banner the built-in one, which points to the promoted
// product's store page, takes its place. Main thread only.
class CurtainBanner : public BaseElement,
                      public CurtainBannerSystemDelegate,
                      public ButtonDelegate,
                      public TimelineDelegate {
public:
  // Button ids.
  static constexpr int BUTTON_STORE = 0;
  static constexpr int BUTTON_CLOSE = 1;
  static constexpr int BUTTON_CORD = 2;
  static constexpr int BUTTON_NEXT = 3;
  static constexpr int BUTTON_PREV = 4;
  // Timeline ids of the curtain.
  static constexpr int TIMELINE_OPEN = 0;
  static constexpr int TIMELINE_CLOSE = 1;
  static constexpr int TIMELINE_HIDE = 2;

  // Not owned: the slot outlives the view (it lives for the run).
  explicit CurtainBanner(CurtainBannerSystem* system);
  ~CurtainBanner() override;

  // A fresh rolled-up curtain, dropped at once when the feed forces a banner
  // or, in the pause menu, the first time in a session.
  void showBanner();
  void openMainPromo();
  void closeMainPromo();
  // Slides the curtain out of sight and removes the view.
  void hideAndRemove();
  // Shows the slot's current banner in place of the one shown.
  void updateBanner();
  // The application became active again.
  void onResume();

  void onButtonPressed(int buttonID) override;
  void timelineFinished(Timeline* timeline) override;
  void update(float dt) override;

  void bannerSystemUpdated() override;
  std::optional<std::string> addPrefixToEvent(const std::string& name) override;
  void openInternalLink(const std::string& link) override;
  std::optional<std::string> getCurrentPackAndLevel() override;

  const std::string& getLocation() const;
  // The curtain's y when rolled up.
  static float closedOffset();

  CurtainBannerDelegate* delegate = nullptr;  // not owned
  BaseElement* promoBanner = nullptr;         // the curtain (a child)
  bool promoMainHidden = true;

private:
  void createBanner();
  Ref<BaseElement> createMainBanner();
  Ref<BaseElement> createBannerElement(bool forced);
  Ref<BaseElement> createBuiltInBanner();
  void addStrip(BaseElement& container);
  void addArrows(BaseElement& container);
  void addCord(BaseElement& container);
  void addHint(BaseElement& hookPicture);
  void addSlideTimelines(BaseElement& container);
  void replaceTimeline(int timelineID, float seconds, float toY, int transition);
  void enableArrows();
  void dropAndLog(int trigger);
  void rollUpAndLog(const char* trigger);
  void logPagedBanner(int buttonID);
  void openStorePage();
  void logEvent(const std::string& name, PlistValue::Dictionary parameters, bool withLevel);
  std::string levelText();
  bool inPauseMenu() const;

  CurtainBannerSystem* bannerSystem_;  // not owned
  Ref<BaseElement> fadeElement_;
  Ref<Bungee> bungee_;
  Ref<ConstraintedPoint> hook_;
  Ref<ConstraintedPoint> hookStart_;
  Image* hookButton_ = nullptr;            // in the curtain
  BaseElement* arrowContainer_ = nullptr;  // in the hook picture
  GenericButton* next_ = nullptr;
  GenericButton* prev_ = nullptr;
};
