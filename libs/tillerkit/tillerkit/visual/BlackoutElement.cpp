/*
 * Builds a full-screen veil from two parts: a generated texture with a hole at the given point,
 * shown by a child image, and a timeline that fades the element's colour. The constructor makes
 * the first; createWithPosition adds the second and starts it, so an element built by the
 * constructor alone has no fade.
 */
#include "tillerkit/visual/BlackoutElement.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/BOTexture.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kVeilAlpha = 200.0f / 255.0f;
constexpr float kFadeSeconds = 0.5f;

KeyFrame veilKeyFrame(float timeOffset, int transitionType, float alpha) {
  return KeyFrame::makeColor(timeOffset, RGBAColor{0, 0, 0, alpha}, transitionType);
}

// Transparent at once, then a fade to the veil's opacity, then a hold.
Ref<Timeline> createFadeTimeline() {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(5);  // plays once
  fade->addKeyFrame(veilKeyFrame(0, FRAME_TRANSITION_IMMEDIATE, 0));
  fade->addKeyFrame(veilKeyFrame(0, FRAME_TRANSITION_LINEAR, 0));
  // Offsets count from the previous key frame: the fade ends at 0.5 s, and the equal frame after
  // it holds the veil until 1 s.
  fade->addKeyFrame(veilKeyFrame(kFadeSeconds, FRAME_TRANSITION_LINEAR, kVeilAlpha));
  fade->addKeyFrame(veilKeyFrame(kFadeSeconds, FRAME_TRANSITION_LINEAR, kVeilAlpha));
  return fade;
}

}  // namespace

BlackoutElement::BlackoutElement(Vector holePosition) {
  x = SCREEN_WIDTH * 0.5f;
  y = SCREEN_HEIGHT * 0.5f;
  setSize(Vector{SCREEN_WIDTH, SCREEN_HEIGHT});
  setAnchors(CENTER);
  // The temporary reference lives to the end of this statement, so the texture is alive while
  // create runs.
  Ref<Image> hole = Image::create(generateTexture(holePosition).get());
  hole->setAnchors(CENTER);
  addChild(hole);
}

Ref<BOTexture> BlackoutElement::generateTexture(Vector p) {
  const int w = static_cast<int>(SCREEN_WIDTH);
  const int h = static_cast<int>(SCREEN_HEIGHT);
  Ref<BOTexture> texture = create<BOTexture>();
  texture->setP(p);
  texture->setScale(1);
  texture->initWithWidthHeightLogicalSizeFormat(w, h, static_cast<float>(w), static_cast<float>(h),
                                                PIXEL_FORMAT_RGBA8888);
  return texture;
}

Ref<BlackoutElement> BlackoutElement::createWithPosition(Vector holePosition) {
  Ref<BlackoutElement> blackout = create<BlackoutElement>(holePosition);
  const int fade = blackout->addTimeline(createFadeTimeline());
  blackout->playTimeline(fade);
  return blackout;
}
