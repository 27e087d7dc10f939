#pragma once

#include <optional>
#include <string>

#include "classes/play/promo/CurtainBannerDelegate.h"
#include "classes/popups/BluePopup.h"
#include "classes/services/InterstitialBanners.h"

class CurtainBanner;
class GameController;

// The promotion banners of the level screen: the full-screen interstitial
// between two levels (its "between_levels" slot decides after which levels),
// the pull-down curtain over the pause menu (only when its "pause_menu" slot
// has banners: the pause buttons then slide below the dropped curtain and
// back), and the links these banners carry. Without a banner server no slot
// has banners and the level screen stays as it is. Between two levels it
// may also ask whether the game may send notifications. Main thread only.
class LevelBanners : public InterstitialBannerDelegate,
                     public CurtainBannerDelegate,
                     public BluePopupDelegate {
public:
  // The level screen owns this and outlives it.
  explicit LevelBanners(GameController& level);
  ~LevelBanners() override;
  LevelBanners(const LevelBanners&) = delete;
  LevelBanners& operator=(const LevelBanners&) = delete;

  // The outside ad banner: this game shows none.
  void showBanner() {}
  void hideBanner() {}

  // Once the pause menu is built and the slot has banners: the curtain and
  // the pause buttons' slides.
  void prepareCurtainBanner();
  // Each time the level pauses: the curtain over the pause menu, dropped
  // again when the player left it down.
  void showCurtainBanner();
  // Leaving the pause menu or restarting: the curtain goes.
  void hideCurtainBanner();

  // Whether an interstitial is shown after the won level; the next level
  // then starts when it closes.
  bool showInterstitial();
  void closeInterstitial();

  // The notification question over the won level; once it has closed, the
  // interstitial or the next level comes.
  void showNotificationPermissionsPopup();
  void popupDidFinish(BluePopup* popup) override;
  InterstitialBanner* interstitial() const { return interstitial_.get(); }
  CurtainBanner* curtainBanner() const { return curtain_.get(); }

  // When the promotion's teaser takes over the win of box 1's third level
  // (box and level from 0: 0 and 2), the level's stars and the opening of
  // the next level are booked here first, since the win's own bookkeeping
  // comes only after the teaser. Stars never go down and a level that is
  // open already keeps its state.
  static void bookTeaserLevel(int pack, int level, int stars);

  void interstitialActionButtonPressed() override;
  void interstitialCancelButtonPressed() override { closeInterstitial(); }

  void openInternalLink(const std::string& link) override;
  void curtainOpened(CurtainBanner* banner) override;
  void curtainClosed(CurtainBanner* banner) override;
  std::optional<std::string> getCurrentPackAndLevel() override;

private:
  void addButtonSlides();
  void playButtonSlides(int timelineID);
  void openShop();
  void leaveForCartoons();
  // An "lk:app:" or web link; false for any other kind.
  bool openOutsideLink(const std::string& link);
  std::string levelText() const;

  GameController& level_;
  Ref<InterstitialBanner> interstitial_;
  Ref<CurtainBanner> curtain_;
  Ref<BluePopup> question_;  // the notification question while it shows
};
