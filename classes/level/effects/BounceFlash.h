#pragma once

#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/BaseElement.h"

// The flash and sparks where the candy bounces while the bounce booster is
// on; it also plays a timeline of the candy's shine.
//
// This is a stand-in until the flash is built: it keeps the candy's shine
// and its timeline, and shows nothing. The working flash replaces it behind
// the same operations.
class BounceFlash : public BaseElement {
public:
  BounceFlash(Animation* candyBlink, int timelineIndex)
      : candyBlink_(candyBlink), timelineIndex_(timelineIndex) {}

  // A flash at the contact point, turned by `angle` degrees: none yet.
  void flashAtPosAndAngle(Vector /*position*/, float /*angle*/) {}

  Animation* candyBlink() const { return candyBlink_.get(); }
  int timelineIndex() const { return timelineIndex_; }

private:
  Ref<Animation> candyBlink_;
  int timelineIndex_;
};
