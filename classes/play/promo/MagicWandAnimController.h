#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

// The magic wand of the release level: its glow, the dotted path and arrow
// towards the creature, the arrow's caption and the wand itself, named
// "magic_wand". The view moves it by touch.
class MagicWandAnimController : public BaseElement, public TimelineDelegate {
public:
  void timelineFinished(Timeline* timeline) override;

  BaseElement* _wand_fx = nullptr;  // the glow, a child
  BaseElement* _wand = nullptr;     // the wand image, a child
  int _px = 0;                      // the grab offset
  int _py = 0;
  bool _pressed = false;
};
