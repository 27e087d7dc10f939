#include "tillerkit/app/BProcessing.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/Image.h"

namespace {

// Untouchable room below the banner, in drawing units: a finger covers
// more of them on the bigger and denser screens.
float closeMargin() {
  if (IS_IPAD && IS_RETINA) {
    return 40;
  }
  if (IS_IPAD || IS_RETINA) {
    return 20;
  }
  return 10;
}

}  // namespace

Ref<BProcessing> BProcessing::create() { return ::create<BProcessing>(true); }

float BProcessing::closeLine() {
  const float bannerBottom =
      getQuadOffset(BANNER_RESOURCE, BANNER_QUAD).y + getQuadSize(BANNER_RESOURCE, BANNER_QUAD).y;
  return bannerBottom + closeMargin();
}

bool BProcessing::onTouchDownXY(float touchX, float touchY) {
  // Touches are swallowed whatever the children say; the handling still runs
  // for the children's sake.
  (void)Processing::onTouchDownXY(touchX, touchY);
  if (touchY > closeLine()) {
    pressClose();
  }
  return true;
}

void BProcessing::pressClose() {
  if (parent == nullptr) {
    return;  // not shown anywhere: there is no banner to close
  }
  auto* banner = dynamic_cast<ButtonDelegate*>(parent);
  if (banner == nullptr) {
    reportAssertion("Assert");
    return;
  }
  // The banner usually removes itself, and this overlay with it.
  Ref<BaseElement> hold(parent);
  banner->onButtonPressed(CLOSE_BUTTON_ID);
}
