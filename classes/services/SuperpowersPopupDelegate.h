#pragma once

// The owner's side of the booster popups (the shop, the gift popups, the
// daily reward): told when a booster count changed, so that it can show the
// new count (with the counter's shine when animated), and when a popup it
// opened is closing. The menu and the level screen implement it; popups hold
// it unretained, so an owner that goes away first clears it.
class SuperpowersPopupDelegate {
public:
  virtual ~SuperpowersPopupDelegate() = default;
  virtual void superpowersCountChangedAnimated(bool animated) = 0;
  virtual void hintsCountChangedAnimated(bool animated) = 0;
  virtual void magnetsCountChangedAnimated(bool animated) = 0;
  // Sent once, before the popup's closing animation.
  virtual void superpowersPopupClosed() {}
};
