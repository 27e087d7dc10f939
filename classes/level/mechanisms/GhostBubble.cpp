#include "classes/level/mechanisms/GhostBubble.h"

#include "classes/level/mechanisms/CandyInGhostBubbleAnimation.h"
#include "classes/level/mechanisms/GhostClouds.h"

Ref<GhostBubble> GhostBubble::createForGhostAt(float atX, float atY) {
  Ref<GhostBubble> bubble = Bubble::createAt<GhostBubble>(atX, atY);
  if (!bubble) return nullptr;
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
