/*
 * Runs four looping star timelines as a relay. activate starts the first star; when its scale
 * track reaches the pop frame, the callback starts the next star, whose own hidden time then
 * spaces the two pops. The first star's loop restarts the relay, and update adds a steady turn
 * that the timelines do not touch. A star whose picture is missing leaves an empty slot, so each
 * use of a star checks for null.
 */
#include "classes/level/effects/CandyMagnetEffect.h"

#include "classes/resources/KVBSoundMgr.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kTurnSpeed = 90;  // degrees per second
constexpr float kHidden = 0.3f;   // seconds before a star pops
constexpr float kShrink = 1;
constexpr float kRest = 1;
constexpr RGBAColor kAdditiveWhite{1, 1, 1, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};

}  // namespace

CandyMagnetEffect::CandyMagnetEffect() : starsArray_(::create<DynamicArray>()) {
  for (int i = 0; i < STARS; ++i) {
    Ref<Image> star = createStarWithAnim();
    if (!star) continue;
    // Stored at its own index even when an earlier star is missing, since the relay finds the next
    // star by index.
    starsArray_->setObjectAt(star.get(), i);
    addChild(star);
  }
}

// Hidden 0.3 s, full size at once, shrinking to nothing over 1 s while its
// light goes from purely additive to opaque white, 1 s of rest.
Ref<Image> CandyMagnetEffect::createStarWithAnim() {
  Ref<Image> star = Image::createWithResIDQuad(RESOURCE, 0);
  if (!star) return nullptr;
  star->anchor = star->parentAnchor = CENTER;
  star->setScale(0);
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(10);
  // Times count from the previous frame, so the frames fall at 0, 0.3, 0.3, 1.3 and 2.3 s. The
  // zero-length third step makes the jump to full size, and its index must stay equal to
  // POP_KEY_FRAME.
  const struct {
    float time;
    float scale;
    RGBAColor colour;
  } frames[] = {{0, 0, kAdditiveWhite},
                {kHidden, 0, kAdditiveWhite},
                {0, 1, kAdditiveWhite},
                {kShrink, 0, kWhite},
                {kRest, 0, kWhite}};
  for (const auto& frame : frames) {
    // Each row feeds both tracks, so the callback has to filter by track or one pop would count
    // twice.
    timeline->addKeyFrame(
        KeyFrame::makeScale(frame.time, frame.scale, frame.scale, FRAME_TRANSITION_LINEAR));
    timeline->addKeyFrame(KeyFrame::makeColor(frame.time, frame.colour, FRAME_TRANSITION_LINEAR));
  }
  timeline->setTimelineLoopType(TIMELINE_REPLAY);
  timeline->setDelegate(this);
  star->addTimelineWithID(timeline, 0);
  return star;
}

Image* CandyMagnetEffect::star(int i) const { return starsArray_->objectAs<Image>(i); }

void CandyMagnetEffect::activate(bool on) {
  setEnabled(on);
  // Starting the first star is enough: the second follows at its pop after 0.3 s, the third at 0.6
  // s and the fourth at 0.9 s.
  if (on && star(0) != nullptr) star(0)->playTimeline(0);
}

void CandyMagnetEffect::update(float delta) {
  BaseElement::update(delta);
  for (int i = 0; i < STARS; ++i) {
    if (Image* s = star(i)) s->rotation += kTurnSpeed * delta;
  }
}

void CandyMagnetEffect::draw() {
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
  BaseElement::draw();
  // Puts the usual blending back so that later drawing does not inherit the additive mode.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A star that pops starts the next one; each pop of the first plays the hum.
void CandyMagnetEffect::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                                         int index) {
  if (timeline == nullptr || keyFrame == nullptr || keyFrame->trackType != TRACK_SCALE ||
      index != POP_KEY_FRAME) {
    return;
  }
  // The last star is left out because nobody follows it; the next round comes from the first
  // star's replay.
  for (int i = 0; i + 1 < STARS; ++i) {
    Image* s = star(i);
    if (s == nullptr || s->getTimeline(0) != timeline) continue;
    if (i == 0) KVBSoundMgr::sharedPlaySound(SOUND);
    if (Image* next = star(i + 1)) next->playTimeline(0);
    return;
  }
}
