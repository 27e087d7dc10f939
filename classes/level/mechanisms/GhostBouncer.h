#pragma once

#include "classes/level/objects/Bouncer.h"

// The bouncer form of a ghost: a short bouncer with two mist clouds behind
// its ends (turning with it, drawn untinted) and two in front (fixed
// offsets, fading with its colour).
class GhostBouncer : public Bouncer {
public:
  using Bouncer::Bouncer;

  // A bouncer of width class 1 at (x, y) turned by `angle` degrees, with its
  // clouds; null without its pictures.
  static Ref<GhostBouncer> createAt(float x, float y, double angle);

  // The fade-out (timeline 11) always runs to its end; a bounce during the
  // fade-in leaves the bouncer fully shown.
  void playTimeline(int timelineID) override;
  // The back clouds, then the bouncer with its front clouds.
  void draw() override;

  Ref<Image> backCloud;
  Ref<Image> backCloud2;
};
