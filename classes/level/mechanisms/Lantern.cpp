/*
 * Keeps the lanterns of a level in step around one captured candy point. captureCandy stores the
 * point and switches every lantern in the list to its holding look; a tap on one of them runs
 * initiateReleasingCandy, which switches them all back and has the tapped one give the point back
 * a moment later. The delayed steps go through each lantern's own dispatcher, which advances only
 * in update. Lanterns must come from createWithPosition, because the dispatcher it makes is used
 * without a null check.
 */
#include "classes/level/mechanisms/Lantern.h"

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

// CANDY_QUAD is the first of the candy pictures; the selected skin is added to it.
enum Quad { IDLE_QUAD = 0, FIRE_QUAD = 1, ACTIVE_QUAD = 2, CANDY_QUAD = 3 };
// Timelines of the parts: 0 the candy goes in, 1 it goes out, 2 the loop.
enum Look { ENTER = 0, LEAVE = 1, LOOP = 2 };
constexpr int kSoundIn = 98;
constexpr int kSoundOut = 99;
// In base units; onTouchDownXY multiplies it by the device scale, so at scale 2 a tap must fall
// within 70 units.
constexpr float kTapReach = 35;
constexpr float kReadyAgain = 0.5f;
constexpr float kReleaseDelay = 0.01f;
constexpr float kFade = 0.3f;

const RGBAColor kWhite{1, 1, 1, 1};
const RGBAColor kClear{0, 0, 0, 0};
const RGBAColor kDim{0.7f, 0.7f, 0.7f, 0.7f};

// Empty until getAllLanterns first needs it, so removeAllLanterns has to check for null.
Ref<DynamicArray>& lanterns() {
  static Ref<DynamicArray> all;
  return all;
}

// The point the lanterns hold; not retained (the scene's candy owns it).
ConstraintedPoint*& captured() {
  static ConstraintedPoint* point = nullptr;
  return point;
}

float scaleFactor() { return static_cast<float>(deviceScale()); }

Ref<Timeline> fade(RGBAColor from, RGBAColor to) {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(2);
  line->addKeyFrame(KeyFrame::makeColor(0, from, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeColor(kFade, to, FRAME_TRANSITION_LINEAR));
  return line;
}

// Starts from the same scale and colour that captureCandy gives the fire, so the flame does not
// jump when the loop begins. Change the two together.
Ref<Timeline> flicker() {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(2);
  line->addKeyFrame(KeyFrame::makeScale(0, 1.4f, 1.0f, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.5f, 1.05f, 1.3f, FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makeColor(0, kDim, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeColor(0.5f, kWhite, FRAME_TRANSITION_LINEAR));
  line->setTimelineLoopType(TIMELINE_PING_PONG);
  return line;
}

// The colour track is the longest at 0.2 s; scale takes 0.17 s and position 0.15 s. captureCandy
// waits at least 0.2 s before it starts the breathing loop, so the entry can play out first.
Ref<Timeline> candyEnters(float s) {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(4);
  line->addKeyFrame(KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeColor(0.2f, kWhite, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.07f, 1, 0.8f, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.05f, 0.85f, 1.05f, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.05f, 1, 1, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makePosition(0, 0, -4 * s, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makePosition(0.1f, 0, 0, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makePosition(0.05f, 0, -s, FRAME_TRANSITION_LINEAR));
  return line;
}

// All three tracks last 0.06 + 0.04 = 0.1 s, so the candy squashes, moves and fades as one motion.
Ref<Timeline> candyLeaves(float s) {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(3);
  line->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(
      KeyFrame::makeColor(0.06f, RGBAColor{0.6f, 0.6f, 0.6f, 0.6f}, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeColor(0.04f, kClear, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.06f, 1.15f, 0.8f, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeScale(0.04f, 1, 1, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makePosition(0.06f, 0, -4 * s, FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makePosition(0.04f, 0, 4 * s, FRAME_TRANSITION_EASE_IN));
  return line;
}

// One breath takes 4 * 0.35 = 1.4 s, down to 0.87 and back to 1, where the replay joins on without
// a jump.
Ref<Timeline> candyBreathes() {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(5);
  line->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_IMMEDIATE));
  line->addKeyFrame(KeyFrame::makeScale(0.35f, 0.93f, 0.93f, FRAME_TRANSITION_EASE_IN));
  line->addKeyFrame(KeyFrame::makeScale(0.35f, 0.87f, 0.87f, FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makeScale(0.35f, 0.93f, 0.93f, FRAME_TRANSITION_EASE_IN));
  line->addKeyFrame(KeyFrame::makeScale(0.35f, 1, 1, FRAME_TRANSITION_EASE_OUT));
  line->setTimelineLoopType(TIMELINE_REPLAY);
  return line;
}

// The active form sits a unit off on some screens so that it covers the idle one.
float activeFormShift() {
  if (IS_IPAD) return IS_RETINA ? 0 : -1;
  return IS_RETINA ? -1 : 1;
}

// Checks only for a missing part, not for a missing timeline, so a part passed here must have been
// given that timeline in buildChildren.
void play(BaseElement* part, int timeline) {
  if (part != nullptr) part->playTimeline(timeline);
}

}  // namespace

Ref<Lantern> Lantern::createWithPosition(Vector position) {
  Ref<Lantern> lantern = Image::createWithResID<Lantern>(RESOURCE);
  if (!lantern) lantern = ::create<Lantern>();
  // Making any lantern drops the held point, so all lanterns of a level should exist before the
  // candy is captured.
  captured() = nullptr;
  getAllLanterns()->addObject(lantern.get());
  lantern->setPosition(position);
  lantern->prevPos = position;
  lantern->delayedDispatcher = ::create<DelayedDispatcher>();
  if (lantern->texture) lantern->buildChildren();
  return lantern;
}

DynamicArray* Lantern::getAllLanterns() {
  if (!lanterns()) lanterns() = ::create<DynamicArray>();
  return lanterns().get();
}

// The held pointer goes as well, so that it cannot outlast the level whose candy it points to.
void Lantern::removeAllLanterns() {
  captured() = nullptr;
  if (lanterns()) lanterns()->removeAllObjects();
}

ConstraintedPoint* Lantern::capturedCandy() { return captured(); }

Ref<Image> Lantern::addPart(int quad) {
  Ref<Image> part = Image::createWithResIDQuad(RESOURCE, quad);
  if (!part) return nullptr;
  part->anchor = part->parentAnchor = CENTER;
  part->restoreCutTransparency = true;
  addChild(part);
  return part;
}

void Lantern::buildChildren() {
  const float s = scaleFactor();
  fire = addPart(FIRE_QUAD);
  if (fire) {
    fire->color = kClear;
    fire->addTimelineWithID(flicker(), LOOP);
  }
  idleForm = addPart(IDLE_QUAD);
  if (idleForm) {
    idleForm->addTimelineWithID(fade(kWhite, kClear), ENTER);
    idleForm->addTimelineWithID(fade(kClear, kWhite), LEAVE);
  }
  activeForm = addPart(ACTIVE_QUAD);
  if (activeForm) {
    activeForm->color = kClear;
    activeForm->y = activeFormShift();
    activeForm->addTimelineWithID(fade(kClear, kWhite), ENTER);
    activeForm->addTimelineWithID(fade(kWhite, kClear), LEAVE);
  }
  // A skin the picture has no candy for shows the plain candy.
  const int skin = CANDY_QUAD + KVBPreferences::sharedGetIntForKey("PREFS_SELECTED_CANDY");
  // With 5 quads, skin 1 gives quad 4 and is used, while skin 2 gives 5 and falls back to quad 3;
  // a negative preference falls back too.
  innerCandy = addPart(skin >= CANDY_QUAD && skin < texture->quadsCount ? skin : CANDY_QUAD);
  if (innerCandy) {
    innerCandy->color = kClear;
    // The same offset as the first position in candyEnters.
    innerCandy->y = -4 * s;
    innerCandy->addTimelineWithID(candyEnters(s), ENTER);
    innerCandy->addTimelineWithID(candyLeaves(s), LEAVE);
    innerCandy->addTimelineWithID(candyBreathes(), LOOP);
  }
}

void Lantern::captureCandy(ConstraintedPoint* point) {
  if (point == nullptr) return;
  KVBSoundMgr::sharedPlaySound(kSoundIn);
  captured() = point;
  point->disableGravity = true;
  point->pos = Vector{x, y};
  // Equal positions leave the point without motion of its own while it is held.
  point->prevPos = point->pos;
  for (Object* object : *getAllLanterns()) {
    auto* lantern = dynamic_cast<Lantern*>(object);
    if (lantern == nullptr) continue;
    lantern->lanternState = HOLDING;
    play(lantern->idleForm.get(), ENTER);
    play(lantern->activeForm.get(), ENTER);
    play(lantern->innerCandy.get(), ENTER);
    if (lantern->fire) {
      lantern->fire->scaleX = 1.4f;
      lantern->fire->scaleY = 1.0f;
      lantern->fire->color = kDim;
    }
    DelayedDispatcher* dispatcher = lantern->delayedDispatcher.get();
    // Drops what an earlier release left waiting: a late becomeCandyAware would otherwise set this
    // lantern to IDLE in the middle of the new capture.
    dispatcher->cancelAllDispatches();
    // Drawn anew for each lantern, so that the flames and candies of several lanterns do not move
    // in unison.
    const float fireDelay = Random::shared().rangeFloat(0, 0.4f);
    const float candyDelay = 0.2f + Random::shared().rangeFloat(0, 0.2f);
    dispatcher->callObjectSelectorParamAfterDelay(lantern, Selector::of(&Lantern::startFireLoop),
                                                  nullptr, fireDelay);
    dispatcher->callObjectSelectorParamAfterDelay(lantern, Selector::of(&Lantern::startCandyLoop),
                                                  nullptr, candyDelay);
  }
}

void Lantern::initiateReleasingCandy() {
  KVBSoundMgr::sharedPlaySound(kSoundOut);
  for (Object* object : *getAllLanterns()) {
    auto* lantern = dynamic_cast<Lantern*>(object);
    if (lantern == nullptr) continue;
    play(lantern->idleForm.get(), LEAVE);
    play(lantern->activeForm.get(), LEAVE);
    play(lantern->innerCandy.get(), LEAVE);
    if (lantern->fire) {
      // The loop may not have begun yet, as it starts up to 0.4 s after the capture. If it runs,
      // it is stopped before the colour is cleared, since flicker also writes the colour.
      if (lantern->fire->getCurrentTimeline() == lantern->fire->getTimeline(LOOP)) {
        lantern->fire->stopCurrentTimeline();
      }
      lantern->fire->color = kClear;
    }
    lantern->delayedDispatcher->cancelAllDispatches();
    lantern->delayedDispatcher->callObjectSelectorParamAfterDelay(
        lantern, Selector::of(&Lantern::becomeCandyAware), nullptr, kReadyAgain);
  }
  // Must follow the loop, which cancels the waiting calls of every listed lantern, this one
  // included.
  delayedDispatcher->callObjectSelectorParamAfterDelay(this, Selector::of(&Lantern::releaseCandy),
                                                       nullptr, kReleaseDelay);
}

// The point takes this lantern's previous position as its own, so the difference between pos and
// prevPos is the lantern's last step and the candy leaves with that motion.
void Lantern::releaseCandy() {
  ConstraintedPoint* point = captured();
  if (point == nullptr) return;
  point->disableGravity = false;
  point->pos = Vector{x, y};
  point->prevPos = prevPos;
  captured() = nullptr;
}

void Lantern::becomeCandyAware() { lanternState = IDLE; }

void Lantern::startFireLoop() { play(fire.get(), LOOP); }

void Lantern::startCandyLoop() { play(innerCandy.get(), LOOP); }

bool Lantern::onTouchDownXY(float touchX, float touchY) {
  // The state stays HOLDING for half a second after a release starts, so the captured point is
  // checked too; once it is given back, taps do nothing.
  if (lanternState != HOLDING || captured() == nullptr) return false;
  if (vectDistance(Vector{touchX, touchY}, Vector{x, y}) >= kTapReach * scaleFactor()) {
    return false;
  }
  initiateReleasingCandy();
  return true;
}

void Lantern::update(float delta) {
  // Saved before the base update can move the lantern, so that a release run by the dispatcher
  // below sees this step's motion.
  prevPos = Vector{x, y};
  KVBGameObject::update(delta);
  delayedDispatcher->update(delta);
  // Read after the dispatcher has run: a point released in this very step is already null here and
  // is not pulled back. While it is held, each lantern writes its own position in turn, so the
  // point rests at the one updated last.
  ConstraintedPoint* point = captured();
  if (point == nullptr) return;
  point->pos = Vector{x, y};
  point->prevPos = point->pos;
  lanternState = HOLDING;
}

void Lantern::draw() {
  preDraw();
  postDraw();
}
