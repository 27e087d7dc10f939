/*
 * Shows a timed message amid a cluster of sparks. The constructor lays both out from atlas marks,
 * and showWithMessage() restarts the clock and the text's timeline together. From then on update()
 * advances both, draw() works out the sparks' size and colour from the clock, and the end of the
 * text's timeline disables the element.
 */
#include "classes/level/effects/SuperpowerTip.h"

#include "classes/widgets/DeviceValues.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kSmallFont = 7;
constexpr int kTipStart = 23;
constexpr int kTipEnd = 22;
// The marks run from 9 to 21, one per spark, in the order of kSparkSizes.
constexpr int kFirstSparkMark = 9;
constexpr int kSparkQuad = 8;
constexpr std::array<float, SuperpowerTip::SPARKS> kSparkSizes = {
    1.0f, 1.6f, 2.0f, 1.6f, 2.0f, 2.0f, 2.2f, 2.0f, 1.6f, 2.0f, 2.0f, 1.0f, 1.6f};
// The cluster is drawn a quarter larger than the artist's marks.
constexpr float kSpread = 1.25f;
constexpr float kGrowSeconds = 0.7f;
constexpr float kFadeStart = 5.5f;
constexpr float kFadeSeconds = 0.8f;

}  // namespace

SuperpowerTip::SuperpowerTip() {
  setEnabled(false);
  const Vector a = getQuadCenter(RESOURCE, kTipStart);
  const float w = getQuadCenter(RESOURCE, kTipEnd).x - a.x;
  const float below = byDeviceScale(150);

  text_ = Text::createWithFontAndString(kSmallFont, "");
  text_->setAlignment(HCENTER);
  // Widening the span w by a quarter adds w/4, so a shift of w/8 to the left keeps it centred: for
  // w = 100 it runs from -12.5 to 112.5 around the same middle, 50.
  text_->setPosition({a.x - w / 8, a.y - byDeviceScale(20) + below});
  text_->setWidth(kSpread * w);
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(5);
  fade->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_IMMEDIATE));
  fade->addKeyFrame(KeyFrame::makeColor(0.5f, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  // Key times count from the key before: 0.5 + 5 + 1 gives 6.5 s in total, with the fade-out
  // starting at 5.5 s as kFadeStart does.
  fade->addKeyFrame(KeyFrame::makeColor(5.0f, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(1.0f, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  fade->setDelegate(this);
  text_->addTimelineWithID(fade.get(), 0);

  for (int i = 0; i < SPARKS; ++i) {
    const Vector mark = getQuadCenter(RESOURCE, kFirstSparkMark + i);
    glowPartsAttrs_[i] = {a.x + kSpread * (mark.x - a.x) - w / 8,
                          a.y + kSpread * (mark.y - a.y) + below, kSparkSizes[i] * 1.2f * kSpread};
  }
  glowPartImage_ = Image::createWithResIDQuad(RESOURCE, kSparkQuad);
  if (glowPartImage_) glowPartImage_->setAnchors(CENTER);
}

void SuperpowerTip::showWithMessage(const std::string& message) {
  text_->setStringAndWidth(message, text_->width);
  state_ = 0;
  // draw() changes this colour only inside the fade window, so a new showing has to reset it or
  // the sparks would stay dark.
  sparkColor_ = RGBAColor{1, 1, 1, 1};
  text_->playTimeline(0);
  setEnabled(true);
}

void SuperpowerTip::timelineFinished(Timeline* timeline) {
  if (timeline == text_->getTimeline(0)) setEnabled(false);
}

void SuperpowerTip::update(float dt) {
  if (!updateable) return;
  state_ += dt;
  // The text is not added as a child, so it is updated and drawn by hand.
  text_->update(dt);
}

void SuperpowerTip::draw() {
  if (!visible) return;
  const float grown = state_ < kGrowSeconds ? state_ / kGrowSeconds : 1;
  if (state_ > kFadeStart && state_ < kFadeStart + kFadeSeconds) {
    // At 5.9 s, for example, c is 1 - 0.4 / 0.8 = 0.5. After the window the last colour written
    // stays.
    const float c = 1 - (state_ - kFadeStart) / kFadeSeconds;
    sparkColor_ = RGBAColor{c, c, c, c};
  }
  if (glowPartImage_) {
    // One image serves all the sparks; its position and scale are rewritten before each draw.
    glowPartImage_->color = sparkColor_;
    for (const Spark& spark : glowPartsAttrs_) {
      glowPartImage_->setPosition({spark.x, spark.y});
      glowPartImage_->scaleX = grown * spark.scale;
      glowPartImage_->scaleY = grown * spark.scale;
      glowPartImage_->draw();
    }
  }
  text_->draw();
}
