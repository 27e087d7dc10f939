#pragma once

// The promotion banners of the level screen: the banner shown while the
// level is paused, the curtain over the pause menu and the interstitial
// between levels. Until the level's banners exist nothing is shown and no
// interstitial is ever due.
class LevelBanners {
public:
  void showBanner() {}
  void hideBanner() {}
  void showCurtainBanner() {}
  void hideCurtainBanner() {}
  // Whether an interstitial was shown before the next level (which then
  // starts when it closes).
  bool showInterstitial() { return false; }
};
