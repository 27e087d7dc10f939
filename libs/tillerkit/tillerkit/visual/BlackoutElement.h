#pragma once

#include "tillerkit/core/FrameworkTypes.h"
#include "tillerkit/core/Object.h"
#include "tillerkit/visual/BaseElement.h"

// A full-screen dark veil that fades in, used to spotlight a control during a
// tutorial: its colour goes from transparent to black at 200/255 opacity in
// 0.5 s, holds for another 0.5 s and then stays.
//
// The veil is meant to have a soft transparent hole at the spotlighted point,
// drawn from a generated texture; until that texture exists the veil is
// drawn plain, without the hole.
class BlackoutElement : public BaseElement {
public:
  // A screen-sized element centred on the screen (anchored CENTER both ways).
  // `holePosition` is the spotlighted point in screen points.
  explicit BlackoutElement(Vector holePosition);

  // A new veil with its fade timeline (id 0) added and already playing.
  static Ref<BlackoutElement> createWithPosition(Vector holePosition);

  // The veil in the element's colour over its whole box, then the children.
  void draw() override;
};
