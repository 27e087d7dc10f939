#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A modal panel: a full-screen element that dims everything behind it and
// takes every touch while it is in the tree. showPopup opens it sideways from
// its vertical centre line in 0.6 s (timeline 0); hidePopup closes it onto
// that line in 0.3 s (timeline 1), after which it removes itself from its
// parent. While it closes, its own buttons get no touches either.
//
// An owner creates it, names it, adds it to the active view above the view's
// other children and calls showPopup. Main thread only.
class Popup : public BaseElement, public TimelineDelegate {
public:
  static constexpr int SHOW_TIMELINE = 0;
  static constexpr int HIDE_TIMELINE = 1;

  // The size of the screen, not shown yet.
  Popup();

  virtual void showPopup();
  virtual void hidePopup();
  // The end of the hide timeline removes the popup from its parent.
  void timelineFinished(Timeline* timeline) override;

  // The dim over the whole screen at every scale of the panel, then the
  // popup and its children.
  void draw() override;
  // Passed to the children unless the popup is closing; always handled.
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;

protected:
  bool isClosing() { return getCurrentTimelineIndex() == HIDE_TIMELINE; }
};
