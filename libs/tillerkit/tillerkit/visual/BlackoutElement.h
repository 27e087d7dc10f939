#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/visual/BaseElement.h"

// A full-screen dark veil that fades in, used to spotlight a control during a
// tutorial: its colour goes from transparent to black at 200/255 opacity in
// 0.5 s, holds for another 0.5 s and then stays.
//
// Its one child is an image of a generated screen-sized texture: black, with
// an alpha that is 0 at the spotlighted point and rises smoothly to 200 away
// from it. The element's faded colour tints that image.
class BOTexture;

class BlackoutElement : public BaseElement {
public:
  // A screen-sized element centred on the screen (anchored CENTER both ways).
  // `holePosition` is the spotlighted point in screen points.
  explicit BlackoutElement(Vector holePosition);

  // A new veil with its fade timeline (id 0) added and already playing.
  static Ref<BlackoutElement> createWithPosition(Vector holePosition);

  // The hole texture for a spotlight at p, the size of the screen.
  static Ref<BOTexture> generateTexture(Vector p);
};
