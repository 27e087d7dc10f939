/*
 * Builds the looping flight animation from a bubble resource and hangs the bubble clouds on it as
 * children, keeping hold of the three back ones.
 */
#include "classes/level/mechanisms/CandyInGhostBubbleAnimation.h"

#include "classes/level/mechanisms/GhostClouds.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr int kLastFrame = 12;

}  // namespace

Ref<CandyInGhostBubbleAnimation> CandyInGhostBubbleAnimation::createForBubble(int resource) {
  Ref<CandyInGhostBubbleAnimation> animation =
      Image::createWithResID<CandyInGhostBubbleAnimation>(resource);
  if (!animation) return nullptr;
  animation->anchor = animation->parentAnchor = CENTER;
  animation->addAnimationDelayLoopFirstLast(kFrameDelay, TIMELINE_REPLAY, 0, kLastFrame);
  animation->playTimeline(0);
  animation->addSupportingCloudsTimelines();
  return animation;
}

void CandyInGhostBubbleAnimation::addSupportingCloudsTimelines() {
  // The origin is zero because the clouds are anchored to this animation's centre, so each row's
  // offset counts from there.
  const auto back = GhostClouds::addBubbleClouds(this, Vector{0, 0}, true);
  backCloud = back[0];
  backCloud2 = back[1];
  backCloud3 = back[2];
}
