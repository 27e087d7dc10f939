/*
 * Creates mist clouds from table rows and sets them breathing. addCloud turns a row's offset into
 * a place, addCloudAt makes the picture, adds it to the owner and starts its timeline, and
 * addBubbleClouds does this for the five bubble rows and turns the last cloud. The owner keeps the
 * clouds as children; the returned references are for callers that need to reach them later.
 */
#include "classes/level/mechanisms/GhostClouds.h"

#include <cmath>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kBobFrames = 5;

Vector truncated(float x, float y) { return Vector{std::trunc(x), std::trunc(y)}; }

// Scale a, b, c, b, a and place P + w, P, P - w, P, P + w, a step apart,
// easing in towards the middle and out towards the ends.
Ref<Timeline> bob(const GhostClouds::Row& row, Vector place) {
  const float s = static_cast<float>(deviceScale());
  const Vector w{row.drift.x * s, row.drift.y * s};
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(kBobFrames);
  const float scales[kBobFrames] = {row.a, row.b, row.c, row.b, row.a};
  const float drifts[kBobFrames] = {1, 0, -1, 0, 1};
  for (int i = 0; i < kBobFrames; ++i) {
    const float offset = i == 0 ? 0 : row.step;
    const int transition = i == 0         ? FRAME_TRANSITION_IMMEDIATE
                           : (i % 2 == 1) ? FRAME_TRANSITION_EASE_IN
                                          : FRAME_TRANSITION_EASE_OUT;
    timeline->addKeyFrame(KeyFrame::makeScale(offset, scales[i], scales[i], transition));
    // A row with drift (1, 1) placed at (128, 108) on scale 1 visits (129, 109), (128, 108), (127,
    // 107) and back. With a step of 0.48 s that takes 1.92 s.
    const Vector p = truncated(place.x + w.x * drifts[i], place.y + w.y * drifts[i]);
    timeline->addKeyFrame(KeyFrame::makePosition(offset, p.x, p.y, transition));
  }
  timeline->setTimelineLoopType(TIMELINE_REPLAY);
  return timeline;
}

}  // namespace

const std::array<GhostClouds::Row, 5>& GhostClouds::bubbleRows() {
  // The order matters: addBubbleClouds returns the first three as the back clouds and turns the
  // last. Each row has its own step, so the clouds do not breathe in unison.
  static const std::array<Row, 5> rows{{
      {4, {28, 8}, 0.8f, 0.78f, 0.76f, 0.48f, {1, 1}, false},
      {3, {22, 16}, 0.93f, 0.965f, 1.0f, 0.4f, {1, 1}, false},
      {3, {-28, 5}, 0.33f, 0.365f, 0.4f, 0.43f, {1, 1}, false},
      {4, {-23, 16}, 0.6f, 0.565f, 0.53f, 0.42f, {-1, 1}, true},
      {0, {-5, 25}, 0.93f, 0.965f, 1.0f, 0.47f, {1, -1}, true},
  }};
  return rows;
}

std::array<Ref<Image>, 3> GhostClouds::addBubbleClouds(BaseElement* owner, Vector origin,
                                                       bool onParentCentre) {
  constexpr float kLastCloudTurn = 350;
  constexpr int kTurnFrames = 3;
  std::array<Ref<Image>, 3> back;
  const auto& rows = bubbleRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    Ref<Image> cloud = addCloud(owner, rows[i], origin, onParentCentre);
    // A cloud without its picture leaves a null in its place.
    if (i < back.size()) back[i] = cloud;
    if (i + 1 == rows.size() && cloud) {
      // Shown turned: the turn is held by its breathing timeline.
      Timeline* timeline = cloud->getTimeline(0);
      // All three frames have time 0 and the same angle, so the rotation never changes the length
      // of the loop; they fit the five frames allowed on a track.
      for (int k = 0; k < kTurnFrames; ++k) {
        timeline->addKeyFrame(
            KeyFrame::makeRotation(0, kLastCloudTurn, FRAME_TRANSITION_IMMEDIATE));
      }
      // addCloudAt started this timeline before it had a rotation, so it is started again.
      cloud->playTimeline(0);
    }
  }
  return back;
}

Ref<Image> GhostClouds::addCloud(BaseElement* owner, const Row& row, Vector origin,
                                 bool onParentCentre) {
  const float s = static_cast<float>(deviceScale());
  return addCloudAt(owner, row, Vector{origin.x + row.offset.x * s, origin.y + row.offset.y * s},
                    onParentCentre);
}

Ref<Image> GhostClouds::addCloudAt(BaseElement* owner, const Row& row, Vector place,
                                   bool onParentCentre) {
  Ref<Image> cloud = Image::createWithResIDQuad(RESOURCE, row.quad);
  if (!cloud || owner == nullptr) return nullptr;
  if (row.restoreCut) cloud->doRestoreCutTransparency();
  cloud->anchor = CENTER;
  if (onParentCentre) cloud->parentAnchor = CENTER;
  cloud->setPosition(place);
  owner->addChild(cloud);
  // The key frames hold the place itself, so a cloud moved later would be put back by its
  // timeline.
  cloud->addTimelineWithID(bob(row, place), 0);
  cloud->playTimeline(0);
  return cloud;
}
