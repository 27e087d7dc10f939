#include "tillerkit/visual/BlackoutElement.h"

#include "platform/gl/GLBackend.h"
#include "tillerkit/core/ScreenGeometry.h"
#include "tillerkit/visual/GLDrawer.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kVeilAlpha = 200.0f / 255.0f;
constexpr float kFadeSeconds = 0.5f;

KeyFrame colorKeyFrame(float timeOffset, int transitionType, float alpha) {
  KeyFrame frame;
  frame.timeOffset = timeOffset;
  frame.trackType = TRACK_COLOR;
  frame.transitionType = transitionType;
  frame.value.color.rgba = RGBAColor{0, 0, 0, alpha};
  return frame;
}

// Transparent at once, then a fade to the veil's opacity, then a hold.
Ref<Timeline> createFadeTimeline() {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(5);  // plays once
  fade->addKeyFrame(colorKeyFrame(0, FRAME_TRANSITION_IMMEDIATE, 0));
  fade->addKeyFrame(colorKeyFrame(0, FRAME_TRANSITION_LINEAR, 0));
  fade->addKeyFrame(colorKeyFrame(kFadeSeconds, FRAME_TRANSITION_LINEAR, kVeilAlpha));
  fade->addKeyFrame(colorKeyFrame(kFadeSeconds, FRAME_TRANSITION_LINEAR, kVeilAlpha));
  return fade;
}

}  // namespace

// The hole's position is only needed by the hole texture, which the veil
// does not have yet.
BlackoutElement::BlackoutElement([[maybe_unused]] Vector holePosition) {
  const ScreenGeometry& screen = screenGeometry();
  x = screen.width * 0.5f;
  y = screen.height * 0.5f;
  setSize(Vector{screen.width, screen.height});
  setAnchors(CENTER);
}

Ref<BlackoutElement> BlackoutElement::createWithPosition(Vector holePosition) {
  Ref<BlackoutElement> blackout = create<BlackoutElement>(holePosition);
  const int fade = blackout->addTimeline(createFadeTimeline());
  blackout->playTimeline(fade);
  return blackout;
}

void BlackoutElement::draw() {
  preDraw();
  gl().disable(GL_TEXTURE_2D);
  drawSolidRectangle(drawX, drawY, width, height, color);
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  postDraw();
}
