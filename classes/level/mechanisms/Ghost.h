#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"

class Bubble;

// A ghost that turns into a bubble, a hook or a bouncer when tapped, putting
// what it becomes into the level's lists.
//
// This is a stand-in until the ghosts are built: it keeps its place and its
// forms, changes into nothing and draws nothing. The working ghost replaces
// it behind the same operations.
class Ghost : public BaseElement {
public:
  // Forms of the mask: the ghost itself (always), a bubble, a hook, a bouncer.
  static constexpr int GHOST = 1;
  static constexpr int BUBBLE = 2;
  static constexpr int GRAB = 4;
  static constexpr int BOUNCER = 8;

  // A ghost at `position` with the forms of `mask` (GHOST is added); the
  // hook form grabs within `grabRadius`, the bouncer form is turned by
  // `bouncerAngle` degrees; its forms go into the three lists of the level.
  static Ref<Ghost> createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
      Vector position, int mask, float grabRadius, float bouncerAngle, DynamicArray* bubbles,
      DynamicArray* bungees, DynamicArray* bouncers);

  // Whether it keeps changing form when tapped (not while its bubble holds
  // the candy).
  void setCyclingEnabled(bool enabled) { cyclingEnabled = enabled; }
  // Becomes the form `state` again (the stand-in only forgets its bubble).
  void resetToState(int /*state*/) { bubble = nullptr; }

  bool cyclingEnabled = true;
  int possibleStatesMask = GHOST;
  float grabRadius = 0;
  float bouncerAngle = 0;
  Bubble* bubble = nullptr;  // its bubble form while it is one; not retained
};
