/*
 * Runs a steam pipe whose valve steps through three strengths, and keeps its column of puffs
 * going. operateTube advances steamState and calls adjustSteam, which lets the old puffs finish
 * and has addPuff queue new ones at staggered delays; the delayed dispatcher then starts each
 * through startPuffFloatingAndAnimation. A retired puff reports back through timelineFinished and
 * is removed there. update must run for any of this to move, since it drives the children, the
 * dispatcher and the wobble's clock. Drawing is split into drawBack and drawFront, and the bind
 * point lets a belt carry the tube.
 */
#include "classes/level/mechanisms/SteamTube.h"

#include <cmath>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180;
// Indexed by steam strength, as kPuffs is; a further strength would need an entry in both.
constexpr float kBaseHeights[] = {32.9f, 94, 141};
constexpr int kPuffs[] = {7, 14, 20};
// First and last frames of the three puff kinds.
constexpr int kPuffFrames[3][2] = {{24, 34}, {13, 23}, {2, 12}};
// Seconds one puff takes to rise. The start delays and the frame time are derived from it, so
// changing it keeps the column evenly filled.
constexpr float kRise = 0.6f;
constexpr float kValveDrop = 27;
constexpr float kValveReach = 28;
constexpr float kValveRadius = 30;
constexpr float kValveTurn = 0.55f;
constexpr int kSoundMedium = 96;
constexpr int kSoundStrong = 95;
constexpr int kSoundOff = 97;

float scaleFactor() { return static_cast<float>(deviceScale()); }

// Both turns start at 0 degrees, whatever angle the last one ended on.
Ref<Timeline> valveTurn(float to) {
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(2);
  line->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
  line->addKeyFrame(KeyFrame::makeRotation(kValveTurn, to, FRAME_TRANSITION_LINEAR));
  return line;
}

bool playing(BaseElement* element, int timeline) {
  return element->hasTimeline(timeline) &&
         element->getTimeline(timeline)->state == TIMELINE_PLAYING;
}

}  // namespace

Ref<SteamTube> SteamTube::createWithPositionAngle(Vector position, float angle) {
  Ref<SteamTube> steam = ::create<SteamTube>();
  // The dispatcher and both layers must exist before adjustSteam below, which queues puffs on the
  // one and adds them to the others.
  steam->delayedDispatcher = ::create<DelayedDispatcher>();
  steam->rotation = angle;
  steam->anchor = CENTER;
  steam->tube = Image::createWithResIDQuad(RESOURCE, 0);
  if (steam->tube) {
    steam->tube->anchor = HCENTER | TOP;
    steam->addChild(steam->tube);
    // The pipe's picture gives the element its size, and bindOffset later derives the bind point
    // from that height.
    const Vector size = getQuadSize(RESOURCE, 0);
    steam->width = static_cast<int>(size.x);
    steam->height = static_cast<int>(size.y);
  }
  steam->valve = Image::createWithResIDQuad(RESOURCE, 1);
  if (steam->valve) {
    steam->valve->anchor = CENTER;
    steam->valve->addTimelineWithID(valveTurn(180), 0);
    steam->valve->addTimelineWithID(valveTurn(-180), 1);
    steam->addChild(steam->valve);
  }
  steam->steamBack = ::create<BaseElement>();
  steam->steamFront = ::create<BaseElement>();
  steam->addChild(steam->steamBack);
  steam->addChild(steam->steamFront);
  // Waits until the pipe and valve exist, because setPosition hands their positions on to them.
  steam->setPosition(position);
  steam->adjustSteam();
  return steam;
}

void SteamTube::setPosition(Vector p) {
  BaseElement::setPosition(p);
  // The pipe and the valve carry absolute positions.
  if (tube) tube->setPosition(p);
  // The offset is left unturned, since the valve is drawn under the tube's own rotation.
  // valvePoint works in scene units and so has to turn its offset itself.
  if (valve) valve->setPosition(Vector{p.x, p.y + kValveDrop * scaleFactor()});
}

void SteamTube::setScale(float s) {
  BaseElement::setScale(s);
  if (tube) tube->setScale(s);
  if (valve) valve->setScale(s);
}

float SteamTube::getCurrentHeight() const {
  // A state outside the three strengths counts as weak, which keeps the array index in range.
  // Medium steam on device scale 2 with a y scale of 1 gives 94 * 2 = 188.
  const int state = steamState >= WEAK && steamState <= STRONG ? steamState : WEAK;
  return kBaseHeights[state] * scaleFactor() * scaleY;
}

float SteamTube::getCurrentHeightModulated() const {
  // The wobble is one device-scaled unit either way and repeats about every 1.05 seconds (2 * pi /
  // 6).
  return getCurrentHeight() + scaleFactor() * std::sin(6 * phase);
}

void SteamTube::operateTube() {
  static constexpr int kSounds[] = {kSoundMedium, kSoundStrong, kSoundOff};
  // Chosen from the strength being left, so it must come before the step below: leaving weak plays
  // the medium sound, leaving medium the strong one, and leaving strong the one for off.
  KVBSoundMgr::sharedPlaySound(kSounds[steamState == MEDIUM ? 1 : steamState == STRONG ? 2 : 0]);
  steamState = (steamState + 1) % 3;
  adjustSteam();
  // A tap during a turn still changes the steam but does not restart the turn. The valve turns
  // back when the cycle returns to weak, and forward otherwise.
  if (valve && !playing(valve.get(), 0) && !playing(valve.get(), 1)) {
    valve->playTimeline(steamState == WEAK ? 1 : 0);
  }
}

Vector SteamTube::valvePoint() const {
  // On an upright tube at device scale 1 this is (x, y + 28).
  return vectAdd(Vector{x, y},
                 vectRotate(Vector{0, kValveReach * scaleFactor()}, rotation * kDegrees));
}

bool SteamTube::isTouchInside(Vector p) const {
  return vectDistance(p, valvePoint()) < kValveRadius * scaleFactor();
}

bool SteamTube::onTouchDownXY(float touchX, float touchY) {
  if (!isTouchInside(Vector{touchX, touchY})) return false;
  operateTube();
  return true;
}

void SteamTube::adjustSteam() {
  // Restarts the wobble at zero height, so the modulated column begins at its plain height.
  phase = 0;
  for (BaseElement* layer : {steamBack.get(), steamFront.get()}) {
    for (Object* object : *layer->childs) {
      auto* holder = dynamic_cast<BaseElement*>(object);
      if (holder != nullptr && holder->hasTimeline(0)) {
        // A looping rise would start over for ever; without the loop it ends and timelineFinished
        // removes the puff. Puffs still waiting for their delayed start are switched too, and rise
        // once.
        holder->getTimeline(0)->setTimelineLoopType(TIMELINE_NO_LOOP);
      }
    }
    layer->anchor = layer->parentAnchor = CENTER;
  }
  const int count = kPuffs[steamState];
  for (int i = 0; i < count; ++i) addPuff(i, count);
}

void SteamTube::addPuff(int i, int count) {
  // Kinds take turns: 0 rises straight in the back layer, 1 and 2 lean to opposite sides in the
  // front one. With 20 puffs that makes 7 behind and 13 in front.
  const int kind = i % 3;
  const float s = scaleFactor();
  Ref<Animation> puff = Image::createWithResID<Animation>(RESOURCE);
  if (!puff) return;
  puff->restoreCutTransparency = true;
  puff->anchor = puff->parentAnchor = CENTER;
  // Each kind has 11 frames, so at kRise / 11 apiece the pictures run through exactly once per
  // rise.
  puff->addAnimationWithIDDelayLoopFirstLast(0, kRise / 11, TIMELINE_REPLAY, kPuffFrames[kind][0],
                                             kPuffFrames[kind][1]);
  // Up to a tenth more or less than the column's height: medium steam on device scale 1 rises
  // between 84.6 and 103.4. The height is fixed here, when the puff is built.
  float rise = getCurrentHeight() * (1 + 0.1f * Random::shared().rangeFloat(-1, 1));
  if (kind != 0 && steamState == MEDIUM) rise *= 0.95f;
  if (kind != 0 && steamState == STRONG) rise *= 0.94f;
  // The lean grows with the strength, so weak steam (0) has none and strong steam on device scale
  // 2 leans by 4.
  const float drift = kind == 0 ? 0 : (kind == 1 ? 1.0f : -1.0f) * s * steamState;

  // The holder carries the rise and growth while the puff inside plays its frames. Only the
  // holder's timeline reports to the tube, so one puff gives one finish.
  Ref<BaseElement> holder = ::create<BaseElement>();
  holder->anchor = holder->parentAnchor = CENTER;
  // Kept disabled until its delayed start, or the waiting puffs would all sit at the nozzle.
  holder->setEnabled(false);
  holder->addChild(puff);
  Ref<Timeline> line = Timeline::createWithMaxKeyFramesOnTrack(2);
  line->addKeyFrame(KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_IMMEDIATE));
  line->addKeyFrame(KeyFrame::makePosition(kRise, std::trunc(drift), -std::trunc(rise),
                                           FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_IMMEDIATE));
  line->addKeyFrame(KeyFrame::makeScale(kRise, 1.5f, 1.5f, FRAME_TRANSITION_LINEAR));
  line->setTimelineLoopType(TIMELINE_REPLAY);
  line->setDelegate(this);
  holder->addTimelineWithID(line, 0);
  (kind == 0 ? steamBack : steamFront)->addChild(holder);
  // Spreads the starts over one rise: puff 7 of 14 waits 7 * 0.6 / 14 = 0.3 seconds.
  delayedDispatcher->callObjectSelectorParamAfterDelay(
      this, Selector::of(&SteamTube::startPuffFloatingAndAnimation), holder.get(),
      static_cast<float>(i) * kRise / static_cast<float>(count));
}

void SteamTube::startPuffFloatingAndAnimation(Object* object) {
  auto* holder = dynamic_cast<BaseElement*>(object);
  if (holder == nullptr) return;
  holder->setEnabled(true);
  holder->playTimeline(0);
  if (holder->childsCount() > 0) holder->getChild(0)->playTimeline(0);
}

void SteamTube::timelineFinished(Timeline* timeline) {
  // The element here is the holder made in addPuff, so removing it takes the animation inside
  // along.
  BaseElement* puff = timeline->element;
  if (puff == nullptr) return;
  Ref<BaseElement> keep = puff;  // removing it must not free it during its own update
  BaseElement* layer = puff->parent;
  if (layer != nullptr) layer->removeChild(puff);
}

void SteamTube::update(float delta) {
  BaseElement::update(delta);
  // Without this step the queued puffs would not start.
  delayedDispatcher->update(delta);
  phase += delta;
}

void SteamTube::drawBack() {
  // The tube's position, turn and scale apply to all that is drawn until the matching restore;
  // drawFront sets them up again for its own layer.
  preDraw();
  if (tube) tube->draw();
  if (valve) valve->draw();
  steamBack->draw();
  restoreTransformations(this);
  restoreColor(this);
}

void SteamTube::drawFront() {
  preDraw();
  steamFront->draw();
  restoreTransformations(this);
  restoreColor(this);
}

float SteamTube::collisionRadius() const { return 20.0f * scaleFactor(); }

Vector SteamTube::bindOffset() const {
  // A point 0.45 of the scaled height down the pipe, turned with it. It moves when the y scale
  // changes, so a caller that changes both has to set the scale before the bind point.
  return vectRotate(Vector{0, 0.45f * static_cast<float>(height) * scaleY}, rotation * kDegrees);
}

Vector SteamTube::bindPoint() const { return vectAdd(Vector{x, y}, bindOffset()); }

void SteamTube::setBindPoint(Vector p) { setPosition(vectSub(p, bindOffset())); }
