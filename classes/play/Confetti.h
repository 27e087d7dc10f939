#pragma once

#include "tillerkit/visual/Animation.h"

class Random;

// One piece of the confetti over a three-star result: it grows in over
// 0.3 s somewhere along the top of the panel, spins from one random angle to
// another, falls and fades out over its life of 2 to 5 s, while its pattern
// (one of three runs of nine frames of the confetti atlas) cycles at 20
// frames a second from a random frame. A piece stays (transparent) when its
// motion ends; its container is emptied by its owner.
class Confetti : public Animation {
public:
  static constexpr int RESOURCE = 228;
  static constexpr int FRAMES_PER_RUN = 9;

  using Animation::Animation;

  // A piece whose start area lies in its parent's coordinates (the point
  // given is not used for it), its choices drawn from `random`.
  static Ref<Confetti> createNear(Vector near, Random& random);

  // The motion (the current timeline), then the pattern's own timeline.
  void update(float dt) override;

  Timeline* ani = nullptr;  // the frame animation, owned through `timelines`
};
