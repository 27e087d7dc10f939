#pragma once

#include "tillerkit/visual/BaseElement.h"

// Two dark gradient bands that slide in over the top and bottom edges of the
// level screen while a hint is replayed, and out again afterwards. Each band
// slides in 1 s (its timeline 1) and out in 1 s (timeline 2).
class Curtains : public BaseElement {
public:
  // Hidden, both bands waiting outside the screen. (Hidden, the curtains
  // also stay out of the way of the show hook a view sends its children.)
  Curtains();

  Ref<BaseElement> topCurtain;  // child 0, the band turned upside down
  Ref<BaseElement> botCurtain;  // child 1

  // Visible, and both bands slide in from outside the screen.
  void show() override;
  // Both bands slide out; atOnce hides the curtains at once as well.
  void hide(bool atOnce);
  using BaseElement::hide;

  static constexpr int SLIDE_IN = 1;
  static constexpr int SLIDE_OUT = 2;
};
