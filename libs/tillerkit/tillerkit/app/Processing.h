#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

// The modal waiting overlay: a rectangle that fades in to a translucent black,
// swallows the touches that reach it and, when made for loading, shows a
// turning spinner beside a caption, centred, with one optional element of the
// caller's below them. Showing and hiding are timeline plays:
//
//   Ref<Processing> wait = Processing::create();  // screen-sized, fading in
//   view->addChild(wait);
//   ...
//   wait->playTimeline(Processing::FADE_OUT);     // switches itself off at the end
//   wait->playTimeline(Processing::FADE_IN);      // shows it again
//
// Children of a loading overlay: a VBox named "vbox" holding an HBox named
// "hbox" (spinner, caption) and the caller's element, named "element".
// The pictures, font and caption are read by resource id from the installed
// resource manager (SharedObjects): the game's table provides them.
class Processing : public RectangleElement, public TimelineDelegate {
public:
  // Timeline ids.
  static constexpr int FADE_IN = 0;
  static constexpr int FADE_OUT = 1;
  static constexpr float FADE_SECONDS = 0.2f;
  static constexpr float DEFAULT_ALPHA = 0.4f;

  // The game's resources the overlay shows.
  static constexpr int SPINNER_RESOURCE = 17;  // the spinner's atlas, drawn from quad 0
  static constexpr int SPINNER_QUAD = 0;
  static constexpr int CAPTION_FONT_RESOURCE = 6;
  static constexpr int CAPTION_STRING = 0x350037;
  // Room between the spinner and the caption.
  static constexpr float SPINNER_CAPTION_SPACING = 10.0f;

  // A screen-sized overlay (SCREEN_WIDTH x SCREEN_HEIGHT truncated to whole
  // units) at the default alpha, without an element of the caller's.
  explicit Processing(bool loading);
  // Fades in at once to black at `alpha`; with `loading`, builds the spinner
  // and caption row and puts `element` (may be null) below it.
  Processing(bool loading, int width, int height, float alpha, BaseElement* element);

  // A new screen-sized loading overlay.
  static Ref<Processing> create();

  // Replaces the caller's element below the spinner row: a present one is
  // removed (the box shrinks by its height), a non-null one is added. Does
  // nothing on an overlay made without loading.
  virtual void setElement(BaseElement* element);

  // FADE_IN first enables the overlay again (visible, touchable, updated).
  void playTimeline(int timelineID) override;
  // Sent by the fade-out timeline alone: the faded-out overlay switches
  // itself off.
  void timelineFinished(Timeline* timeline) override;

  // The children's answer, or true while touches are blocked.
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;

  void setBlockTouches(bool block) { blockTouches = block; }

  // Every touch that reaches the overlay is reported as handled (set by the
  // constructor).
  bool blockTouches = false;

private:
  void buildLoadingContent(BaseElement* element);
  void addFadeTimelines(float alpha);
};
