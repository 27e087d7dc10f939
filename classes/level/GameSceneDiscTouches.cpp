#include <cmath>
#include <numbers>

#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Pump.h"
#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

// Rotating discs turned by a finger on a handle, with everything lying on
// them, and taps that change a ghost's form.

namespace {

constexpr float kHandleReach = 30;
constexpr float kFrontFade = 0.2f;
constexpr int kTurnRightSound = 88;
constexpr int kTurnLeftSound = 89;
constexpr double kQuietTurn = 0.07;  // radians a move turns without a sound
constexpr float kHookReach = 5;
constexpr float kPumpReach = 5;
constexpr float kBubbleReach = 10;

float scale() { return static_cast<float>(deviceScale()); }

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

Vector turned(Vector p, double delta, Vector centre) { return vectRotateAround(p, delta, centre); }

}  // namespace

// A finger near a handle holds the disc. A held disc that overlaps a later
// one without covering it comes to the top of the pile.
bool GameScene::touchDownOnDisc(Vector p, int index) {
  if (!rotatedCircles) return false;
  const float reach = kHandleReach * scale();
  RotatedCircle* grabbed = nullptr;
  bool covers = false;
  bool overlaps = false;
  for (int i = 0; i < rotatedCircles->count(); ++i) {
    auto* disc = rotatedCircles->objectAs<RotatedCircle>(i);
    if (disc == nullptr) continue;
    const bool left = vectDistance(p, disc->handle1) < reach && !disc->hasOneHandle();
    const bool right = vectDistance(p, disc->handle2) < reach;
    if (!left && !right) continue;
    for (int j = i + 1; j < rotatedCircles->count(); ++j) {
      auto* later = rotatedCircles->objectAs<RotatedCircle>(j);
      if (later == nullptr) continue;
      const float apart = vectDistance(disc->position(), later->position());
      covers = covers || apart + later->sizeInPixels <= disc->sizeInPixels;
      overlaps = overlaps || apart <= disc->sizeInPixels + later->sizeInPixels;
    }
    disc->lastTouch = p;
    disc->operating = index;
    if (left) disc->setIsLeftControllerActive(true);
    if (right) disc->setIsRightControllerActive(true);
    grabbed = disc;
  }
  if (grabbed == nullptr) return false;
  if (rotatedCircles->lastObject() != grabbed && !covers && overlaps) bringDiscToFront(grabbed);
  return true;
}

// A copy keeps the disc's old depth while the disc fades in on top; the
// copy goes when its own 0.2 s have passed.
void GameScene::bringDiscToFront(RotatedCircle* disc) {
  Ref<RotatedCircle> hold(disc);
  Ref<RotatedCircle> copy = disc->copyForFront();
  Ref<Timeline> stay = Timeline::createWithMaxKeyFramesOnTrack(1);
  stay->addKeyFrame(
      KeyFrame::makeColor(kFrontFade, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  stay->setDelegate(this);
  copy->addTimelineWithID(stay, 0);
  copy->playTimeline(0);
  rotatedCircles->setObjectAt(copy.get(), rotatedCircles->getObjectIndex(disc));
  Ref<Timeline> fadeIn = Timeline::createWithMaxKeyFramesOnTrack(2);
  fadeIn->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  fadeIn->addKeyFrame(
      KeyFrame::makeColor(kFrontFade, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  disc->addTimelineWithID(fadeIn, 0);
  disc->playTimeline(0);
  rotatedCircles->addObject(disc);
}

// The first disc this finger holds turns by the finger's angle about its
// centre since the last move, carrying its handles and what lies on it.
bool GameScene::turnHeldDisc(Vector p, int index) {
  if (!rotatedCircles) return false;
  for (Object* object : *rotatedCircles) {
    auto* disc = dynamic_cast<RotatedCircle*>(object);
    if (disc == nullptr || disc->operating != index) continue;
    const Vector c = disc->position();
    double delta = std::atan2(p.y - c.y, p.x - c.x) -
                   std::atan2(disc->lastTouch.y - c.y, disc->lastTouch.x - c.x);
    if (delta > std::numbers::pi) delta -= 2 * std::numbers::pi;
    if (delta < -std::numbers::pi) delta += 2 * std::numbers::pi;
    disc->handle1 = turned(disc->handle1, delta, c);
    disc->handle2 = turned(disc->handle2, delta, c);
    disc->rotation += static_cast<float>(degrees(delta));
    if (std::fabs(delta) >= kQuietTurn) {
      const int sound = delta > 0 ? kTurnRightSound : kTurnLeftSound;
      if (sound != disc->soundPlaying) {
        KVBSoundMgr::sharedPlaySound(sound);
        disc->soundPlaying = sound;
      }
    }
    turnWithDisc(*disc, delta);
    disc->lastTouch = p;
    return true;
  }
  return false;
}

// Hooks (with their rope's anchor and ring), pumps, free bubbles and the
// creature lying on the disc turn about its centre.
void GameScene::turnWithDisc(const RotatedCircle& disc, double delta) {
  const Vector c{disc.x, disc.y};
  auto within = [&](Vector at, float extra) {
    return vectDistance(at, c) <= disc.sizeInPixels + extra * scale();
  };
  if (!bungees || !pumps || !bubbles) return;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab == nullptr || !within(grab->position(), kHookReach)) continue;
    grab->setPosition(turned(grab->position(), delta, c));
    if (grab->zovi) {
      grab->zovi->bungeeAnchor->pos = grab->position();
      grab->zovi->bungeeAnchor->setPin(grab->position());
    }
    if (grab->radius != -1) grab->reCalcCircle();
  }
  for (Object* object : *pumps) {
    auto* pump = dynamic_cast<Pump*>(object);
    if (pump == nullptr || !within(pump->position(), kPumpReach)) continue;
    pump->setPosition(turned(pump->position(), delta, c));
    pump->rotation += static_cast<float>(degrees(delta));
    pump->updateRotation();
  }
  for (Object* object : *bubbles) {
    auto* bubble = dynamic_cast<Bubble*>(object);
    if (bubble == nullptr || bubble == candyBubble || bubble == candyBubbleL ||
        bubble == candyBubbleR || !within(bubble->position(), kBubbleReach)) {
      continue;
    }
    bubble->setPosition(turned(bubble->position(), delta, c));
  }
  const float half = disc.size * scale();
  if (target && target->x >= c.x - half && target->x < c.x + half && target->y >= c.y - half &&
      target->y < c.y + half) {
    target->setPosition(turned(target->position(), delta, c));
  }
}

void GameScene::releaseDiscs(int index) {
  if (!rotatedCircles) return;
  for (Object* object : *rotatedCircles) {
    auto* disc = dynamic_cast<RotatedCircle*>(object);
    if (disc == nullptr || disc->operating != index) continue;
    disc->operating = -1;
    disc->soundPlaying = -1;
    disc->setIsLeftControllerActive(false);
    disc->setIsRightControllerActive(false);
  }
}

// The first ghost that changes its form takes the tap.
bool GameScene::touchDownOnGhost(Vector p) {
  if (!ghosts) return false;
  for (Object* object : *ghosts) {
    auto* ghost = dynamic_cast<Ghost*>(object);
    if (ghost != nullptr && ghost->onTouchDownXY(p.x, p.y)) return true;
  }
  return false;
}
