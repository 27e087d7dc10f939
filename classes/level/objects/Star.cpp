/*
 * Builds a star from its own frame and several child animations of one picture, and switches
 * between them as the light on it changes. setIsLitByLightBulb only records a change; the next
 * update acts on it through changeState, and the one-shot effects then report back through the
 * timeline callbacks, which hide them and make the star dark. update counts the timer down to 0
 * and does no more with it. The bob writes absolute positions, so it has to stop before a belt
 * moves the star.
 */
#include "classes/level/objects/Star.h"

#include <algorithm>
#include <cmath>

#include "classes/resources/KVBSoundMgr.h"
#include "classes/widgets/DeviceValues.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kFrameDelay = 0.05f;
constexpr int kTimerFirstFrame = 49;
constexpr int kTimerLastFrame = 85;
// 85 - 49 + 1 = 37 frames, so a timeout of 18.5 s shows each ring frame for 0.5 s.
constexpr int kTimerFrames = kTimerLastFrame - kTimerFirstFrame + 1;
constexpr float kRingFade = 0.5f;
constexpr float kVanish = 0.25f;
constexpr float kBobStep = 0.5f;
// Each star starts its bob at its own phase: 0, 0.1, ... 2.0 s in.
constexpr int kBobPhases = 21;
// The light-down frame at which the star's own look switches to unlit.
constexpr int kLightDownSwitchFrame = 3;
constexpr int kLightUpSounds[] = {103, 104};

const RGBAColor kWhite{1, 1, 1, 1};
const RGBAColor kTransparent{0, 0, 0, 0};

}  // namespace

// The star's own frame goes transparent when unlit, and that must not reach its looks.
Star::Star(Texture2D* texture) : KVBGameObject(texture) { passColorToChilds = false; }

Ref<Star> Star::createAt(float x, float y, float timeout, Random& random) {
  Ref<Star> star = Image::createWithResID<Star>(RESOURCE);
  if (!star) {
    return nullptr;
  }
  // Its frames are stored cut to their pictures: each is drawn at its place
  // in the whole frame, which the star and its looks measure.
  star->doRestoreCutTransparency();
  star->x = x;
  star->y = y;
  star->timeout = timeout;
  // Reads timeout, x and y, so those are set first; it also sets bb, which the levelBox call after
  // it takes as input.
  star->createAnimations(random);
  star->bb = levelBox(star->bb, Rectangle{44, 40, 55, 55});
  return star;
}

void Star::createAnimations(Random& random) {
  if (timeout > 0) {
    createTimer();
  }
  bb = Rectangle{22, 20, 30, 30};
  createBob(random);
  idle = createLook(1, 18, TIMELINE_REPLAY, true);
  offIdle = createLook(19, 36, TIMELINE_REPLAY, false);
  lightDown = createLook(37, 42, TIMELINE_NO_LOOP, false);
  lightUp = createLook(43, 48, TIMELINE_NO_LOOP, false);
  // Both one-shots report to the star: timelineFinished hides them, and the light-down's switch
  // frame makes the star unlit.
  for (Animation* effect : {lightDown.get(), lightUp.get()}) {
    if (effect != nullptr) {
      effect->getTimeline(0)->setDelegate(this);
    }
  }
}

void Star::createTimer() {
  timedAnim = Image::createWithResID<Animation>(RESOURCE);
  // Set before the picture is checked, so the countdown runs even without a ring.
  time = timeout;
  if (!timedAnim) {
    return;
  }
  timedAnim->doRestoreCutTransparency();
  timedAnim->anchor = timedAnim->parentAnchor = CENTER;
  // The ring runs through its frames once over the whole timeout.
  timedAnim->addAnimationWithIDDelayLoopFirstLast(0, timeout / kTimerFrames, TIMELINE_NO_LOOP,
                                                  kTimerFirstFrame, kTimerLastFrame);
  timedAnim->playTimeline(0);
  // The ring's timeline 0 is its countdown, so its fade takes the same id as the star's own
  // vanishing; it lasts 0.5 s against the star's 0.25 s.
  Ref<Timeline> ringFade = Timeline::createWithMaxKeyFramesOnTrack(2);
  ringFade->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_LINEAR));
  ringFade->addKeyFrame(KeyFrame::makeColor(kRingFade, kTransparent, FRAME_TRANSITION_LINEAR));
  timedAnim->addTimelineWithID(ringFade, VANISH_TIMELINE);
  timedAnim->visible = false;  // the star draws it itself, below its looks
  addChild(timedAnim);

  Ref<Timeline> vanish = Timeline::createWithMaxKeyFramesOnTrack(2);
  vanish->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  vanish->addKeyFrame(KeyFrame::makeScale(kVanish, 0, 0, FRAME_TRANSITION_LINEAR));
  vanish->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_LINEAR));
  vanish->addKeyFrame(KeyFrame::makeColor(kVanish, kTransparent, FRAME_TRANSITION_LINEAR));
  addTimelineWithID(vanish, VANISH_TIMELINE);
}

void Star::createBob(Random& random) {
  const float bx = std::trunc(x);
  const float by = std::trunc(y);
  const float rise = IS_RETINA ? 6.0f : 3.0f;
  Ref<Timeline> bob = Timeline::createWithMaxKeyFramesOnTrack(5);
  // The positions are fixed at creation: four steps of 0.5 s make a loop of 2 s, up by `rise`,
  // back, down by it and back.
  bob->addKeyFrame(KeyFrame::makePosition(0, bx, by, FRAME_TRANSITION_EASE_IN));
  bob->addKeyFrame(KeyFrame::makePosition(kBobStep, bx, by - rise, FRAME_TRANSITION_EASE_OUT));
  bob->addKeyFrame(KeyFrame::makePosition(kBobStep, bx, by, FRAME_TRANSITION_EASE_IN));
  bob->addKeyFrame(KeyFrame::makePosition(kBobStep, bx, by + rise, FRAME_TRANSITION_EASE_OUT));
  bob->addKeyFrame(KeyFrame::makePosition(kBobStep, bx, by, FRAME_TRANSITION_EASE_IN));
  bob->setTimelineLoopType(TIMELINE_REPLAY);
  addTimelineWithID(bob, BOB_TIMELINE);
  playTimeline(BOB_TIMELINE);
  // Moves the playing bob ahead. A draw of 7 starts it at 0.7 s, 0.2 s into the second step; 20
  // gives 2.0 s, one whole loop.
  updateTimeline(bob, static_cast<float>(random.nextInt(kBobPhases)) * 0.1f);
}

Ref<Animation> Star::createLook(int first, int last, int loop, bool shown) {
  Ref<Animation> look = Image::createWithResID<Animation>(RESOURCE);
  if (!look) {
    return nullptr;
  }
  look->doRestoreCutTransparency();
  look->anchor = look->parentAnchor = CENTER;
  look->addAnimationWithIDDelayLoopFirstLast(0, kFrameDelay, loop, first, last);
  // A one-shot effect plays when it is shown: run now, the light-down would
  // turn the star dark at its switch frame.
  if (loop != TIMELINE_NO_LOOP) look->playTimeline(0);
  look->visible = shown;
  addChild(look);
  return look;
}

void Star::update(float delta) {
  if (timeout > 0 && time > 0) {
    time = std::max(0.0f, time - delta);
  }
  if (isLitByLightBulbChanged) {
    isLitByLightBulbChanged = false;
    changeState();
  }
  KVBGameObject::update(delta);
}

void Star::draw() {
  if (timedAnim) {
    // The ring hangs from the star's centre: place the star first.
    calculateTopLeft(this);
    timedAnim->draw();
  }
  KVBGameObject::draw();
}

void Star::setStateWithEffect(int newState, bool effect) {
  if (newState == LIT) {
    // Only visibility changes, as both idle loops were already started in createLook.
    if (idle) idle->visible = true;
    if (offIdle) offIdle->visible = false;
    color = kWhite;
    if (effect) {
      playEffect(lightUp);
      KVBSoundMgr::sharedPlaySound(kLightUpSounds[Random::shared().nextInt(2)]);
    }
  } else if (newState == UNLIT) {
    if (idle) idle->visible = false;
    if (offIdle) offIdle->visible = true;
    // Only the star's own frame disappears; its looks keep their colours.
    color = kTransparent;
    if (effect) {
      playEffect(lightDown);
    }
  }
  passColorToChilds = false;
}

void Star::setIsLitByLightBulb(bool lit) {
  if (lit == litByLightBulb_) {
    return;
  }
  // Stops a running effect at once: a light-down left running would reach its switch frame and
  // darken a star that has just been lit again.
  clearAllEffects();
  isLitByLightBulbChanged = true;
  litByLightBulb_ = lit;
}

void Star::playEffect(Animation* effect) {
  if (effect != nullptr) {
    effect->visible = true;
    effect->playTimeline(0);
  }
}

void Star::clearAllEffects() {
  for (Animation* effect : {lightUp.get(), lightDown.get()}) {
    Timeline* running = effect != nullptr ? effect->getCurrentTimeline() : nullptr;
    // An effect that has run to its end was already hidden by timelineFinished.
    if (running != nullptr && running->state == TIMELINE_PLAYING) {
      effect->stopCurrentTimeline();
      effect->visible = false;
    }
  }
}

void Star::changeState() {
  if (litByLightBulb_) {
    // Lit takes effect at once; going dark only starts the light-down, whose switch frame calls
    // setStateWithEffect later, so the lit look stays until then.
    setStateWithEffect(LIT, true);
  } else {
    playEffect(lightDown);
  }
}

void Star::timelineFinished(Timeline* timeline) {
  for (Animation* effect : {lightUp.get(), lightDown.get()}) {
    if (effect != nullptr && timeline == effect->getTimeline(0)) {
      effect->visible = false;
    }
  }
}

void Star::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) {
  (void)keyFrame;
  if (lightDown && timeline == lightDown->getTimeline(0) && index == kLightDownSwitchFrame) {
    // No effect here: it would start the light-down again from inside its own callback.
    setStateWithEffect(UNLIT, false);
  }
}

float Star::collisionRadius() const { return 15.0f * static_cast<float>(deviceScale()); }

void Star::setBindPoint(Vector p) {
  x = p.x;
  y = p.y;
}

void Star::willBind() {
  // A bob left running would write its own x and y over those the belt sets through setBindPoint.
  stopCurrentTimeline();
  TransporterBindableObject::willBind();
}
