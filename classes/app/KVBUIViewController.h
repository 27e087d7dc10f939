#pragma once

#include "tillerkit/app/AppUIViewController.h"

// The game's root platform view controller: the game runs in portrait only.
class KVBUIViewController : public AppUIViewController {
public:
  // The platform's portrait orientation and its mask.
  static constexpr int kPortrait = 1;
  static constexpr int kPortraitMask = 2;

  bool shouldAutorotateToInterfaceOrientation(int orientation) const {
    return orientation == kPortrait;
  }
  bool shouldAutorotate() const { return true; }
  int supportedInterfaceOrientations() const { return kPortraitMask; }
};
