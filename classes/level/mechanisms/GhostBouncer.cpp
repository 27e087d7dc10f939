/*
 * Makes a bouncer dressed in four clouds and decides which timelines may run on it. The back pair
 * is placed by turning a fixed distance with the bouncer's angle and is drawn by hand before it;
 * the front pair sits at plain offsets and is left to the normal drawing of children. Fades and
 * bounces share one current timeline, so playTimeline settles what happens when they meet.
 */
#include "classes/level/mechanisms/GhostBouncer.h"

#include <array>
#include <cmath>

#include "classes/level/mechanisms/GhostClouds.h"
#include "classes/level/objects/HitLines.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kWidthClass = 1;
constexpr int kFadeIn = 10;
constexpr int kFadeOut = 11;
// The back clouds sit this far from the centre, turned from the bouncer's
// angle by these angles: near the ends of its segment, a little below.
const float kBackDistance = std::sqrt(5.0f * 5.0f + 30.0f * 30.0f);
constexpr float kBackTurn2 = 170;
constexpr float kBackTurn = 10;

const GhostClouds::Row kBack2{2, {0, 0}, 0.7f, 0.55f, 0.4f, 0.35f, {1, 1}, false};
const GhostClouds::Row kBack{2, {0, 0}, 0.9f, 0.8f, 0.7f, 0.39f, {1, 1}, false};
const std::array<GhostClouds::Row, 2> kFront{{
    {1, {20, 20}, 1.1f, 1.0f, 0.9f, 0.45f, {1, 1}, true},
    {0, {-15, 20}, 1.1f, 1.0f, 0.9f, 0.5f, {-1, 1}, true},
}};

Vector aroundAt(Vector centre, double degrees) {
  // At angle 0 and scale 1 the distance is about 30.4, so a turn of 10 lands near (30, 5.3) from
  // the centre and a turn of 170 near (-30, 5.3).
  const float d = kBackDistance * static_cast<float>(deviceScale());
  const double a = rotationInRadians(static_cast<float>(degrees));
  return Vector{centre.x + d * static_cast<float>(std::cos(a)),
                centre.y + d * static_cast<float>(std::sin(a))};
}

}  // namespace

Ref<GhostBouncer> GhostBouncer::createAt(float atX, float atY, double angle) {
  Ref<GhostBouncer> bouncer = createWithPosXYWidthAngle<GhostBouncer>(atX, atY, kWidthClass, angle);
  if (!bouncer) return nullptr;
  const Vector centre{atX, atY};
  BaseElement* owner = bouncer.get();
  bouncer->backCloud2 =
      GhostClouds::addCloudAt(owner, kBack2, aroundAt(centre, angle + kBackTurn2), false);
  bouncer->backCloud =
      GhostClouds::addCloudAt(owner, kBack, aroundAt(centre, angle + kBackTurn), false);
  for (Image* back : {bouncer->backCloud2.get(), bouncer->backCloud.get()}) {
    if (back != nullptr) back->visible = false;  // drawn by draw(), untinted
  }
  for (const GhostClouds::Row& row : kFront) GhostClouds::addCloud(owner, row, centre);
  return bouncer;
}

void GhostBouncer::playTimeline(int timelineID) {
  const int current = getCurrentTimelineIndex();
  // The index stays at the fade-out even after it has stopped, which is how Ghost finds that the
  // bouncer can be taken out of the level.
  if (current == kFadeOut) return;
  Timeline* running = getCurrentTimeline();
  if (timelineID != kFadeOut && current == kFadeIn && running != nullptr &&
      running->state == TIMELINE_PLAYING) {
    // A bounce replaces the running fade-in, which would leave the colour wherever the fade had
    // got to.
    color = RGBAColor{1, 1, 1, 1};
  }
  Bouncer::playTimeline(timelineID);
}

void GhostBouncer::draw() {
  for (Image* back : {backCloud.get(), backCloud2.get()}) {
    if (back != nullptr) back->draw();
  }
  Bouncer::draw();
}
