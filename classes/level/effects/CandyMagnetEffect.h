#pragma once

#include "tillerkit/visual/BaseElement.h"

// The four twinkling stars round the candy while the candy-magnet booster
// pulls the stars.
//
// This is a stand-in until the effect is built: it is switched on and off
// (setEnabled) and shows nothing. The working effect replaces it behind the
// same operations.
class CandyMagnetEffect : public BaseElement {
public:
  static Ref<CandyMagnetEffect> create() { return ::create<CandyMagnetEffect>(); }

  // Enables or disables the effect.
  void activate(bool on) { setEnabled(on); }
};
