#include "classes/popups/BluePopup.h"

#include "tillerkit/base/Selector.h"

void BluePopup::timelineFinished(Timeline* timeline) {
  if (getCurrentTimelineIndex() == HIDE_TIMELINE && delegate_ != nullptr) {
    // The delegate usually drops its reference to the popup.
    Ref<BluePopup> keep(this);
    Ref<Object> hold = holdDuringCall(dynamic_cast<Object*>(delegate_));
    delegate_->popupDidFinish(this);
  }
  Popup::timelineFinished(timeline);
}
