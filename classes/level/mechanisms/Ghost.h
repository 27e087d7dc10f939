#pragma once

#include "classes/level/mechanisms/GhostBouncer.h"
#include "classes/level/mechanisms/GhostBubble.h"
#include "classes/level/mechanisms/GhostGrab.h"
#include "classes/level/mechanisms/GhostMorpingParticles.h"
#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A ghost that changes form when tapped: from its floating figure, each tap
// makes the next form its level allows of a bubble, a hook and a bouncer
// (never the figure again). Each form is a level object that the ghost puts
// into the level's own list of its kind, so the level catches, grabs and
// bounces the candy with it as with any other; the ghost takes it out again
// once it has faded away. A popped bubble or a cut rope brings the figure
// back.
//
// Every change fades the old form out in 0.16 s and the new one in over
// 0.36 s, with a puff of little clouds and a sound. At most one live form
// exists, and at most one more is fading out: a change during a fade-out
// removes the fading form at once. The fading form is kept apart from the
// live one, so that a ghost of a single form, which makes a fresh copy of
// it at each tap, still takes the old copy out of the level once it has
// faded (an invisible bouncer would go on bouncing the candy).
class Ghost : public BaseElement, public TimelineDelegate {
public:
  // Forms of the mask: the ghost itself (always), a bubble, a hook, a bouncer.
  static constexpr int GHOST = 1;
  static constexpr int BUBBLE = 2;
  static constexpr int GRAB = 4;
  static constexpr int BOUNCER = 8;
  static constexpr int RESOURCE = 181;
  static constexpr int PUFF_SOUND = 94;
  // Timelines of the figure and of every form.
  static constexpr int FADE_IN = 10;
  static constexpr int FADE_OUT = 11;

  // A ghost at `position` with the forms of `mask` (GHOST is added), fading
  // in as its figure; the hook form grabs within `grabRadius` (base-phone
  // units), the bouncer form is turned by `bouncerAngle` degrees; its forms
  // go into the level's lists of bubbles, hooks and bouncers (not retained).
  static Ref<Ghost> createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
      Vector position, int mask, float grabRadius, float bouncerAngle, DynamicArray* bubbles,
      DynamicArray* bungees, DynamicArray* bouncers);

  // Whether a tap may change the form (not while its bubble holds the candy).
  void setCyclingEnabled(bool enabled) { cyclingEnabled = enabled; }
  // Becomes the form `state` when the mask allows it (again when it is the
  // current one); otherwise nothing happens.
  void resetToState(int state);
  // Becomes the next allowed form after the current one in the order
  // bubble, hook, bouncer, bubble, ...; false (and nothing happens) when
  // the mask allows none of them.
  bool resetToNextState();
  // A tap at the level point (x, y) within 40 (times the device scale) while
  // cycling is on changes the form; true when it did.
  bool onTouchDownXY(float touchX, float touchY) override;

  // Takes out forms whose fade-out has ended, runs the figure and the puff,
  // and brings the figure back when the player cut the hook's rope.
  void update(float delta) override;
  // The figure's first bob ends: it bobs for ever from then on.
  void timelineFinished(Timeline* timeline) override;

  bool cyclingEnabled = true;
  int possibleStatesMask = GHOST;
  float bouncerAngle = 0;
  int ghostState = GHOST;
  float grabRadius = 0;
  Ref<BaseElement> ghostImage;  // holds the figure; its colour fades it
  Ref<Image> ghostImageBody;
  Ref<Image> ghostImageFace;
  DynamicArray* gsBouncers = nullptr;  // the level's lists; not retained
  DynamicArray* gsBubbles = nullptr;
  DynamicArray* gsBungees = nullptr;
  Ref<GhostMorpingParticles> morphingBubbles;
  Ref<GhostBubble> bubble;  // the live form, fading in or shown; null for the others
  Ref<GhostGrab> grab;
  Ref<GhostBouncer> bouncer;
  // The previous form while it fades out, and the level list it is in.
  Ref<BaseElement> fadingForm;
  DynamicArray* fadingFormList = nullptr;

private:
  void addFigure();
  void addFigurePart(Ref<Image>& part, int quad, float lift);
  void startEndlessBob(Image* part, float amplitude);
  // The live form starts to fade out; a form still fading goes at once.
  void fadeOutLiveForm();
  void removeFadingForm();
  void makeForm(int state);
  void removeFadedForms();
};
