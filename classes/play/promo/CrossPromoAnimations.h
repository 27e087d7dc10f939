#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/KeyFrame.h"

class BaseElement;
class Timeline;
class TimelineDelegate;

// The authored animations of the cross-promotion scenes: the two portal
// flashes over a won level, the letter's flight across the screen, the
// appearance of the letter and release popups, and the creature's magic
// transformation into a bird. Each is a fixed script of key frames on a grid
// of 1/42 s; the builders keep no state and the caller owns what they build.
//
// Positions are written in a 640 x 960 design frame and placed on the screen
// by one of four rules (see Placement in the .cpp): the screen's centre, the
// design frame centred on the screen, the design frame scaled to the screen's
// width, or the design frame as it is. A retina tablet doubles design
// positions; the rules are computed on PromoFrame's layout screen, which the
// phone shows at half size.
class CrossPromoAnimations {
public:
  // A position key frame at (x, y), doubled on a retina tablet, halved on
  // the phone.
  static KeyFrame makePositionKeyFrame(float time, int x, int y, int transition);
  // A position key frame with x scaled from 640 to the screen's width (on a
  // retina tablet x × 2.4 and y × 2.15), halved on the phone.
  static KeyFrame makeScaledPositionKeyFrame(float time, int x, int y, int transition);

  // New, unattached timelines (play once). The caller sets a delegate if it
  // wants one, adds the timeline to an element and plays it.
  static Ref<Timeline> createPortalTimeline1();
  static Ref<Timeline> createPortalTimeline2();
  // The letter's flight: 45 rows over 132/42 s, with room for one more key
  // frame (the caller's action on the creature).
  static Ref<Timeline> createLetterTimeline();

  // Attaches and plays the appearance of a popup's parts, found by name in
  // `popup`: 13 timelines, and 14 more when the popup has a "hat" (the
  // release popup). `delegate` hears the "envelope_right" timeline, whose end
  // at 115/42 s says the popup has settled. A missing part gets nothing.
  static void addPopupAppearTimelines(BaseElement* popup, TimelineDelegate* delegate);
  // Attaches and plays the transformation: the effect images found in
  // `effects`, the mascot vanishing, the bird appearing and the stands in the
  // view's "teaserLevel" fading. No timeline has a delegate; the bird's is the
  // longest (149/42 s).
  static void addMagicTransformTimelines(BaseElement* effects, BaseElement* gulpo,
                                         BaseElement* magicBird, BaseElement* view);
};
