#pragma once

#include "tillerkit/app/Processing.h"

// The waiting overlay of the curtain banner: a touch below the banner's
// picture also works as the banner's close button. The banner is the
// overlay's parent and must be a ButtonDelegate; it is sent
// onButtonPressed(CLOSE_BUTTON_ID).
//
// The banner's bottom edge is read from quad BANNER_QUAD of resource
// BANNER_RESOURCE (its offset plus its height), through the image resource
// manager; a margin that grows with the screen keeps touches near the edge
// from closing it.
class BProcessing : public Processing {
public:
  static constexpr int BANNER_RESOURCE = 14;
  static constexpr int BANNER_QUAD = 2;
  static constexpr int CLOSE_BUTTON_ID = 1;

  using Processing::Processing;

  // A new screen-sized loading overlay.
  static Ref<BProcessing> create();

  // The overlay's own handling, then the close button for a touch below the
  // banner; always handled.
  bool onTouchDownXY(float touchX, float touchY) override;

  // The line below which a touch closes the banner.
  static float closeLine();

private:
  void pressClose();
};
