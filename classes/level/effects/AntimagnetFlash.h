#pragma once

#include "tillerkit/visual/BaseElement.h"

// The telekinesis beam from the creature (the caster) to the dragging
// finger (the pulse), shown while the finger-force booster pushes the candy.
//
// This is a stand-in until the beam is built: it keeps its two points and
// whether it is on, and draws nothing. The working beam replaces it behind
// the same operations.
class AntimagnetFlash : public BaseElement {
public:
  AntimagnetFlash(Vector casterPosition, Vector pulsePosition)
      : casterPosition_(casterPosition), pulsePosition_(pulsePosition) {}

  void setIsActive(bool active) { active_ = active; }
  bool isActive() const { return active_; }
  Vector casterPosition() const { return casterPosition_; }
  Vector pulsePosition() const { return pulsePosition_; }
  void setPulsePosition(Vector p) { pulsePosition_ = p; }

private:
  Vector casterPosition_;
  Vector pulsePosition_;
  bool active_ = false;
};
