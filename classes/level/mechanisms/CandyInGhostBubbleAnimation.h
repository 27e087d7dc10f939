#pragma once

#include "tillerkit/visual/Animation.h"

// The bubble's flight animation round a candy held by a ghost bubble, with
// the ghost bubble's five clouds riding round it (their places taken from
// the animation's centre).
class CandyInGhostBubbleAnimation : public Animation {
public:
  using Animation::Animation;

  // The flight animation of the bubble resource, looping, centred on its
  // parent, with its clouds; null without its pictures.
  static Ref<CandyInGhostBubbleAnimation> createForBubble(int resource);

  // The five clouds round the animation's centre.
  void addSupportingCloudsTimelines();

  Ref<Image> backCloud;
  Ref<Image> backCloud2;
  Ref<Image> backCloud3;
};
