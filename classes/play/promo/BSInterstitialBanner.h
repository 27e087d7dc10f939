#pragma once

#include <string>

#include "banners/BaseBanner.h"
#include "classes/services/InterstitialBanners.h"
#include "tillerkit/visual/ButtonDelegate.h"

class Image;

// The full-screen promotion picture of an interstitial slot, with a close
// cross (button 0, "cancel") and its caption as a button (button 1, the
// action, as is a tap anywhere on the picture). It fades and grows in over
// half a second; its buttons follow.
class BSInterstitialBanner : public InterstitialBanner, public ButtonDelegate {
public:
  // The banner (kept) and its decoded picture.
  BSInterstitialBanner(BaseBanner* banner, Image* picture);

  int identifier() const override { return banner_->identifier; }
  std::string url() const override { return banner_->url; }
  void onButtonPressed(int buttonID) override;

  static constexpr int BUTTON_CANCEL = 0;
  static constexpr int BUTTON_ACTION = 1;

private:
  void constructFullscreenElement(Image* picture);
  void addButtons();

  Ref<BaseBanner> banner_;
};
