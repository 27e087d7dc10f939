/*
 * Plays one finger of a recorded gesture and judges whether the player's touch repeats it. The
 * constructor places the element on the first point and builds a timeline that moves x and y. Its
 * key frame calls set where a swipe heads and end its move reports, which update() sends to the
 * delegate; its finish call restarts a one-finger gesture. The touch tests measure from the
 * current x and y, so they follow the moving finger.
 */
#include "classes/level/TouchableHint.h"

#include <algorithm>

#include "classes/level/effects/HintParticles.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kGlowResource = 239;  // glow, core, two flicker frames
constexpr int kGlowQuad = 0;
constexpr int kFlickerQuad = 1;
constexpr int kFlickerFirst = 3;
constexpr int kFlickerLast = 2;
constexpr float kFlickerDelay = 0.02f;
constexpr int kSparksResource = 240;
constexpr int kSparksCount = 20;
constexpr int kFirstBurst = 10;
constexpr int kRestartBurst = 5;
constexpr int kRingResource = 241;
constexpr int kRingQuad = 2;

constexpr float kRadius = 80;
constexpr float kSize = 10;
// A tap: up 50 (times the scale) in 0.5 s, down in 0.2 s; the ring spreads in 0.5 s.
constexpr float kTapLift = 50;
constexpr float kTapUp = 0.5f;
constexpr float kTapDown = 0.2f;
constexpr float kRingTime = 0.5f;
// A swipe covers 100 (times the scale) per second of `t`, at a pace k that
// falls from 0.95 with the point's rank and never below 0.5; the glow holds
// 0.3 s after the last point, then shrinks and fades in 0.4 s.
constexpr float kSwipeUnit = 100;
constexpr float kStartPace = 0.95f;
constexpr float kFastestPace = 0.5f;
constexpr float kHold = 0.3f;
constexpr float kFade = 0.4f;
constexpr float kFadedScale = 0.7f;

constexpr RGBAColor kClear{0, 0, 0, 0};
constexpr RGBAColor kOpaque{1, 1, 1, 1};
// The finger, a tap's ring and a swipe's glow each file their timeline under this id, and
// restartHintMove() plays them again by it.
constexpr int kTimeline = 0;

float scale() { return static_cast<float>(deviceScale()); }
// Whole pixels toward zero, as the key frames take them.
Vector truncated(Vector v) {
  return Vector{static_cast<float>(static_cast<int>(v.x)),
                static_cast<float>(static_cast<int>(v.y))};
}

}  // namespace

// x and y must be set before the particles and timelines are built, which read them. With no
// gesture, or one still open, the element gets no timeline and its touch tests answer false.
TouchableHint::TouchableHint(ReplayEventRecord* gesture, bool firstFinger) : event(gesture) {
  if (event != nullptr) points = firstFinger ? event->pointsFinger1 : event->pointsFinger2;
  if (!points.empty()) {
    const Vector start = points.front()->position();
    x = start.x;
    y = start.y;
    index = points.front()->index;
  }
  color = kClear;
  addGlow();
  addParticles();
  if (isTap()) prepareForTap();
  if (isSwipe()) prepareForSwipe();
  setAnchorParentAnchor(CENTER, NO_PARENT_ANCHOR);
  width = height = kSize * scale();
  radius = kRadius * scale();
}

void TouchableHint::addGlow() {
  container = Image::createWithResIDQuad(kGlowResource, kGlowQuad);
  if (!container) return;
  container->blendingMode = BLENDING_ADDITIVE;
  container->setAnchorParentAnchor(CENTER, CENTER);
  container->doRestoreCutTransparency();
  addChild(container.get());
  Ref<Animation> flicker = Image::createWithResIDQuad<Animation>(kGlowResource, kFlickerQuad);
  if (!flicker) return;
  flicker->setAnchorParentAnchor(CENTER, CENTER);
  flicker->blendingMode = BLENDING_PREMULTIPLIED;
  const int looping = flicker->addAnimationDelayLoopFirstLast(kFlickerDelay, TIMELINE_REPLAY,
                                                              kFlickerFirst, kFlickerLast);
  flicker->playTimeline(looping);
  container->addChild(flicker.get());
}

void TouchableHint::addParticles() {
  Ref<Image> grid = Image::createWithResID(kSparksResource);
  if (!grid) return;
  particles = create<HintParticles>(kSparksCount, grid.get());
  particles->setAnchorParentAnchor(CENTER, CENTER);
  particles->x = x;
  particles->y = y;
  addChild(particles.get());
  particles->startSystem(kFirstBurst);
}

void TouchableHint::prepareForTap() {
  const Vector spot = truncated(Vector{x, y});
  // Key frame times count from the previous key frame, so the bob lasts 0.5 + 0.2 = 0.7 s, which
  // is TAP_LENGTH. At scale 2 a spot at y 300 rises to 200 and comes back.
  Ref<Timeline> bob = Timeline::createWithMaxKeyFramesOnTrack(3);
  bob->addKeyFrame(KeyFrame::makePosition(0, spot.x, spot.y, FRAME_TRANSITION_LINEAR));
  bob->addKeyFrame(KeyFrame::makePosition(
      kTapUp, spot.x, static_cast<float>(static_cast<int>(y - kTapLift * scale())),
      FRAME_TRANSITION_EASE_OUT));
  bob->addKeyFrame(KeyFrame::makePosition(kTapDown, spot.x, spot.y, FRAME_TRANSITION_EASE_IN));
  bob->setDelegate(this);
  addTimelineWithID(bob.get(), kTimeline);
  playTimeline(kTimeline);

  fxImage = Image::createWithResIDQuad(kRingResource, kRingQuad);
  if (!fxImage) return;
  fxImage->anchor = CENTER;
  fxImage->blendingMode = BLENDING_ADDITIVE;
  fxImage->x = x;
  fxImage->y = y;
  Ref<Timeline> ring = Timeline::createWithMaxKeyFramesOnTrack(2);
  ring->addKeyFrame(KeyFrame::makeScale(0, 0, 0, FRAME_TRANSITION_EASE_OUT));
  ring->addKeyFrame(KeyFrame::makeScale(kRingTime, 1, 1, FRAME_TRANSITION_EASE_OUT));
  ring->addKeyFrame(KeyFrame::makeColor(0, kOpaque, FRAME_TRANSITION_LINEAR));
  ring->addKeyFrame(KeyFrame::makeColor(kRingTime, kClear, FRAME_TRANSITION_LINEAR));
  fxImage->addTimelineWithID(ring.get(), kTimeline);
  fxImage->playTimeline(kTimeline);
  addChild(fxImage.get());
}

// Each recorded point is reached in two linear legs, through the middle of
// its segment; the pace speeds up with the point's rank.
void TouchableHint::prepareForSwipe() {
  const auto n = static_cast<int>(points.size());
  // A track needs two position keys a point, but also room for the three scale keys below when
  // there is one point or none, so it holds at least four.
  Ref<Timeline> move = Timeline::createWithMaxKeyFramesOnTrack(2 * std::max(n, 2));
  move->setDelegate(this);
  // A finger that only touched down stays on its point.
  if (n > 0) nextKeyPos = points[static_cast<size_t>(std::min(n - 1, 1))]->position();
  float total = 0;
  for (int i = 0; i < n; ++i) {
    const Vector p = points[static_cast<size_t>(i)]->position();
    const Vector q = points[static_cast<size_t>(std::max(i - 1, 0))]->position();
    const Vector middle = truncated(vectAdd(q, vectMult(vectSub(p, q), 0.5f)));
    const Vector end = truncated(p);
    // For the first point q is p itself, so both its legs take no time. Later, at scale 1, a
    // segment of 200 pixels has a half of 100 and t = 1.
    const float t = vectDistance(middle, end) / (kSwipeUnit * scale());
    // With four points the paces are 0.95, 0.7125, 0.5 and 0.5, as the last two would fall below
    // the floor. At t = 1 and pace 0.7125 each leg takes about 0.356 s.
    const float pace =
        std::max(kStartPace * (1 - static_cast<float>(i) / static_cast<float>(n)), kFastestPace);
    const float leg = pace * t * 0.5f;
    move->addKeyFrame(KeyFrame::makePosition(leg, middle.x, middle.y, FRAME_TRANSITION_LINEAR));
    move->addKeyFrame(KeyFrame::makePosition(leg, end.x, end.y, FRAME_TRANSITION_LINEAR));
    total += pace * t;
  }
  // The scale track only times the end: the glow fades after the last point.
  const float hold = total + kHold;
  // The position track ends at total and this one 0.7 s later, so the finish call waits until the
  // glow has faded.
  move->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  move->addKeyFrame(KeyFrame::makeScale(hold, 1, 1, FRAME_TRANSITION_LINEAR));
  move->addKeyFrame(KeyFrame::makeScale(kFade, 1, 1, FRAME_TRANSITION_LINEAR));
  addTimelineWithID(move.get(), kTimeline);
  playTimeline(kTimeline);

  if (container) {
    Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
    fade->addKeyFrame(KeyFrame::makeScale(hold, 1, 1, FRAME_TRANSITION_EASE_IN));
    fade->addKeyFrame(
        KeyFrame::makeScale(kFade, kFadedScale, kFadedScale, FRAME_TRANSITION_EASE_IN));
    fade->addKeyFrame(KeyFrame::makeColor(hold, kOpaque, FRAME_TRANSITION_EASE_IN));
    fade->addKeyFrame(KeyFrame::makeColor(kFade, kClear, FRAME_TRANSITION_EASE_IN));
    container->addTimelineWithID(fade.get(), kTimeline);
    container->playTimeline(kTimeline);
  }
  isHintMoving = true;
}

// --- Touches -----------------------------------------------------------------------------------

bool TouchableHint::isNear(Vector point) const {
  // A touch exactly at the radius misses. A tap lifts the finger by 50 times the scale, less than
  // the radius of 80, so a touch on its spot counts even at the top of the bob.
  return vectDistance(Vector{x, y}, point) < radius;
}

bool TouchableHint::handleTouchDown(Vector point) {
  if (isTap()) return isNear(point);
  if (isSwipe()) hasBeenClose = false;
  return false;
}

bool TouchableHint::handleTouchMove(Vector point) {
  if (!isSwipe()) return false;
  if (isNear(point)) {
    hasBeenClose = true;
    return false;
  }
  // True only outside the circle after an earlier move inside it since the last touch-down.
  return hasBeenClose;
}

bool TouchableHint::handleTouchUp(Vector /*point*/) { return isSwipe() && hasBeenClose; }

// --- Demonstration -----------------------------------------------------------------------------

void TouchableHint::update(float delta) {
  // The report goes out before CircleElement::update() moves the finger, so it starts from where
  // the last step left it. Only swipes set isHintMoving, so a tap sends none.
  if (getCurrentTimeline() != nullptr && isHintMoving && delegate != nullptr) {
    delegate->onHintMovedFromToIndex(Vector{x, y}, nextKeyPos, index);
  }
  CircleElement::update(delta);
}

void TouchableHint::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                                     int keyIndex) {
  if (!isSwipe() || timeline == nullptr || keyFrame == nullptr) return;
  if (keyFrame->trackType == TRACK_POSITION) {
    // From key i the finger heads for key i + 1. A one-point swipe has room for four keys but
    // holds two, so at key 1 it is the track's own count that stops a read past the end.
    if (keyIndex > 0 && delegate != nullptr && keyIndex + 1 < timeline->maxKeyFrames) {
      TimelineTrack* track = timeline->getTrack(TRACK_POSITION);
      if (track != nullptr && keyIndex + 1 < track->keyFramesCount) {
        const KeyFramePos& next = track->keyFrames[static_cast<size_t>(keyIndex + 1)].value.pos;
        nextKeyPos = Vector{next.x, next.y};
      }
    }
  } else if (keyFrame->trackType == TRACK_SCALE) {
    if (delegate != nullptr && container) delegate->onAlphaChangedIndex(container->color.a, index);
    isHintMoving = false;
  }
}

void TouchableHint::timelineFinished(Timeline* /*timeline*/) {
  hintFinishedMoving_ = true;
  // The restart clears the finished flag before the delegate is told, so for a one-finger gesture
  // the delegate finds isHintFinishedMoving() false, and for a two-finger one true.
  if (event == nullptr || !event->multitouch) restartHintMove();
  if (delegate != nullptr) delegate->hintFinishMove(this);
}

void TouchableHint::restartHintMove() {
  hintFinishedMoving_ = false;
  if (particles) particles->startSystem(kRestartBurst);
  playTimeline(kTimeline);
  if (isSwipe()) {
    if (!points.empty()) nextKeyPos = points.front()->position();
    // The last run's scale key frames cleared this, and without it update() would report no moves.
    isHintMoving = true;
  }
  // Only a swipe's glow has this timeline. Its first key frame comes at hold, so the look is reset
  // here: the last run left it clear and at 0.7 of its size.
  if (container && container->hasTimeline(kTimeline)) {
    container->color = kOpaque;
    container->scaleX = container->scaleY = 1;
    container->playTimeline(kTimeline);
  }
  if (isTap() && fxImage) fxImage->playTimeline(kTimeline);
}
