#pragma once

#include "classes/popups/Popup.h"

class BluePopup;

// Told when a popup has finished closing. Owners tell their popups apart by
// the names they gave them.
class BluePopupDelegate {
public:
  virtual ~BluePopupDelegate() = default;
  // Sent once per closing, after the closing animation, while the popup is
  // still in the tree; it leaves its parent as soon as this returns.
  virtual void popupDidFinish(BluePopup* popup) = 0;
};

// A popup that tells its delegate when it has closed, so that its owner can
// forget it.
class BluePopup : public Popup {
public:
  void timelineFinished(Timeline* timeline) override;

  BluePopupDelegate* delegate() const { return delegate_; }
  // Not retained: the delegate outlives the popup or clears this first.
  void setDelegate(BluePopupDelegate* delegate) { delegate_ = delegate; }

private:
  BluePopupDelegate* delegate_ = nullptr;
};
