#pragma once

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

class CrossPromoKvb3View;

// The creature's transformation effects ("gulpoMagic"): glows, clouds, balls
// and stars. When the transformation ends the view's letter flies in.
class MagicGulpoController : public BaseElement, public TimelineDelegate {
public:
  void timelineFinished(Timeline* timeline) override;

  CrossPromoKvb3View* _cpromo = nullptr;  // not owned
};
