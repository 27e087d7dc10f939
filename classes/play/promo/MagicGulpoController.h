#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

class CrossPromoKvb3View;

// The effects of the creature's transformation, named "gulpoMagic": two
// light columns, the creature's white flash, three clouds, pink balls and
// green stars. It hears the end of the bird's appearance, when the view's
// letter flies in.
class MagicGulpoController : public BaseElement, public TimelineDelegate {
public:
  // The effect images, each named, none animated yet.
  static Ref<MagicGulpoController> create();

  // The bird has settled: the letter flies in (the view's step 11).
  void timelineFinished(Timeline* timeline) override;

  CrossPromoKvb3View* _cpromo = nullptr;  // not owned
};
