#include "classes/level/mechanisms/GhostBubble.h"

#include "classes/level/mechanisms/CandyInGhostBubbleAnimation.h"
#include "classes/level/mechanisms/GhostClouds.h"
#include "classes/widgets/DeviceValues.h"

namespace {

// The ghost's form has a bubble's box: the retina phone's on a plain tablet
// too (it draws the retina art) and twice it on a retina tablet.
Rectangle formBox() {
  const float inset = byDevice(0, 30, 60);
  const float side = byDevice(57, 100, 200);
  return Rectangle{inset, inset, side, side};
}

}  // namespace

Ref<GhostBubble> GhostBubble::createForGhostAt(float atX, float atY) {
  Ref<GhostBubble> bubble = Bubble::createAt<GhostBubble>(atX, atY);
  if (!bubble) return nullptr;
  bubble->bb = formBox();
  Ref<CandyInGhostBubbleAnimation> flight =
      CandyInGhostBubbleAnimation::createForBubble(FLIGHT_RESOURCE);
  if (flight) bubble->animation = Ref<Animation>(flight.get());
  bubble->passColorToChilds = true;
  return bubble;
}

void GhostBubble::addSupportingCloudsTimelines() {
  const auto back = GhostClouds::addBubbleClouds(this, Vector{x, y}, false);
  backCloud = back[0];
  backCloud2 = back[1];
  backCloud3 = back[2];
  passTransformationsToChilds = true;
}

void GhostBubble::draw() {
  preDraw();
  drawOwnPicture();
  if (!popped) {
    postDraw();
    return;
  }
  // Caught or fading out: no clouds, no shine, and the tint undone.
  restoreTransformations(this);
  restoreColor(this);
}
