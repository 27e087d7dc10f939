#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

// The magic wand of the release level, named "magic_wand": its glow, a dotted
// path curving towards the creature, an arrow at the creature with its
// caption, and the wand itself, drawn last. The wand and its glow pop in at
// 1.7 s (their timeline 0), then pulse (timeline 1, restarted whenever it
// ends); a drag that lets go glides them home (timeline 2, removed when it
// ends, after which the pulse resumes). The view moves the wand by touch.
class MagicWandAnimController : public BaseElement, public TimelineDelegate {
public:
  enum WandTimeline : int { ENTRANCE = 0, PULSE = 1, GLIDE = 2 };

  // The wand at its home, the arrow pointing at the creature standing at
  // `creature` (screen pixels).
  static Ref<MagicWandAnimController> createPointingAt(Vector creature);
  // Where the wand rests: (319, 194), doubled on a retina tablet.
  static Vector home();
  // Ends a running return glide of a wand part: its pulse resumes.
  static void endGlide(BaseElement* part);
  // A wand grabbed before it has popped in takes its popped-in state at
  // once and pulses: else the glide home would leave it at scale 0, unseen
  // and too small to reach the creature.
  void finishEntrance();

  void timelineFinished(Timeline* timeline) override;

  BaseElement* _wand_fx = nullptr;  // the glow, a child
  BaseElement* _wand = nullptr;     // the wand image, a child
  int _px = 0;                      // the grab offset: touch point minus the wand's position
  int _py = 0;
  bool _pressed = false;  // the wand is being dragged
};
