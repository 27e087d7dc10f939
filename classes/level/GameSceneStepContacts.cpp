/*
 * Runs the parts of a level step in which mechanisms blow, throw, transport or break the candy,
 * its halves and the light bulbs. A group updates its objects, then tests them against the bodies,
 * and the effect lands on a body's matPoint as an impulse or a new position. Some work is put off:
 * touch timers started earlier set off pumps and tubes here, and a sock stores target and speed on
 * the body for teleport to use later. Between steps, targetSock marks a body in transit, while
 * skip on spikes and bouncers is kept until contact ends.
 */
#include <cmath>
#include <numbers>

#include "classes/level/GameScene.h"
#include "classes/level/effects/CandyBreak.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Spikes.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"

// The step's groups of objects that act on the candy by contact or by an
// earlier touch: pumps, steam tubes, rotating discs, belts, socks, spikes
// and bouncers; and the sock's teleport.

namespace {

constexpr int kCandyBreakSound = 57;
constexpr int kTeleportSound = 83;
// One bit of activeSuperPower, so it is tested with & and can be set together with others.
constexpr int kBounceBooster = 1;

// Discs hold hooks and bubbles lying within their size plus these (times the scale).
constexpr float kDiscHookReach = 5;
// Bubbles get more slack than hooks: on a disc of size 100 at scale 1 a hook is held up to 105 and
// a bubble up to 110.
constexpr float kDiscBubbleReach = 10;

// Socks: the candy's box half-side and the mouth's offset (times the
// scale), the partner's rest, the teleport's delay, the kept speed (more of
// it where the level takes the retina values; the retina tablet keeps the
// retina phone's share, as its level plays the retina phone's).
constexpr float kSockBox = 10;
constexpr float kSockMouth = 8;
// Has to outlast kTeleportDelay: the body comes out after 0.1 s, which leaves the partner about
// 0.7 s more in which it takes nothing.
constexpr float kSockRest = 0.8f;
constexpr float kTeleportDelay = 0.1f;
constexpr float kSockSpeedKept = 0.9f;
constexpr float kSockSpeedRetina = 1.4f;
constexpr float kStepsPerSecond = 60;

// Spikes test a square of this side (times the scale); a loss follows 0.3 s later.
constexpr float kSpikeBox = 10;
constexpr float kSpikeLossDelay = 0.3f;

// A bouncer's sweep tests boxes of this half-side (times the scale).
constexpr float kBouncerBox = 20;

constexpr double kRadians = std::numbers::pi / 180.0;

float scale() { return static_cast<float>(deviceScale()); }

float sockSpeedFactor() {
  // Gives 0.9, so that a trip costs a tenth of the speed, or 0.9 * 1.4 = 1.26 with the retina
  // values.
  return kSockSpeedKept * (levelTakesRetinaValues() ? kSockSpeedRetina : 1.0f);
}

}  // namespace

void GameScene::stepPumps(float delta) {
  for (Object* object : *pumps) {
    auto* pump = dynamic_cast<Pump*>(object);
    if (pump == nullptr) continue;
    pump->update(delta);
    // The timer runs down by 1 a second, and the pump works when it reaches 0 rather than at the
    // touch itself.
    if (moveVariableToTarget(&pump->pumpTouchTimer, 0, 1, delta)) operatePump(pump);
  }
}

void GameScene::stepSteamTubes(float delta) {
  for (Object* object : *tubes) {
    auto* tube = dynamic_cast<SteamTube*>(object);
    if (tube == nullptr) continue;
    tube->update(delta);
    // The steam acts before the touch timer is looked at, so what operateTube changes is felt by
    // the bodies from the next step on.
    operateSteamTube(tube);
    if (tube->touchTimer > 0 && moveVariableToTarget(&tube->touchTimer, 0, 1, delta)) {
      tube->operateTube();
    }
  }
}

void GameScene::operateSteamTube(SteamTube* tube) {
  bool candyBlown = candyInPlay() && blowWithSteam(tube, candy->matPoint.get());
  // The call stands before the || so that it runs even when something was blown already; the other
  // way round this half would get no impulse.
  candyBlown = (halfInPlay(true) && blowWithSteam(tube, candyL->matPoint.get())) || candyBlown;
  candyBlown = (halfInPlay(false) && blowWithSteam(tube, candyR->matPoint.get())) || candyBlown;
  // Counts once per tube and step, however many halves were blown. Bulbs are blown too but do not
  // count.
  if (candyBlown) ++candySteamedSteps;
  for (Object* object : *lightBulbs) {
    if (auto* bulb = dynamic_cast<BindableGameObject*>(object)) {
      blowWithSteam(tube, bulb->matPoint.get());
    }
  }
}

bool GameScene::blowWithSteam(SteamTube* tube, ConstraintedPoint* point) {
  if (point == nullptr) return false;
  const float s = scale();
  // The retina phone's steam, at the level's size: damping is a share of
  // the speed, the same at any size.
  const auto m = static_cast<float>(levelMagnification());
  const float width = 10 * s;
  const float nozzle = 17.5f * s;
  const float lift = -32 * s;
  const float damping = 5;
  const double angle = tube->rotation * std::numbers::pi / 180;
  const Vector at{tube->x, tube->y};
  const float h = tube->getCurrentHeightModulated();
  // Position and speed are turned into the tube's frame, where steam goes straight up (-y), so the
  // sums below can treat the tube as standing; the finished impulse is turned back.
  const Vector p = vectRotateAround(point->pos, -angle, at);
  const Vector v = vectRotate(point->v, -angle);
  // At scale 1 a point is in the steam within 5 + 17.5 = 22.5 of the axis, and from 8.75 to h +
  // 18.5 above the tube. The edges count as inside.
  if (p.x - nozzle > at.x + width / 2 || p.x + nozzle < at.x - width / 2 ||
      p.y - nozzle / 2 > at.y - nozzle || p.y + nozzle < at.y - h - s) {
    return false;
  }
  for (Object* object : *bouncers) {
    if (auto* bouncer = dynamic_cast<Bouncer*>(object)) bouncer->skip = 0;
  }
  const bool upsideDown = gravityButton && !gravityNormal;
  // True when the tube blows straight against gravity. In that case alone the body is centred on
  // the axis; otherwise ix stays 0.
  const bool upright =
      (tube->rotation == 0 && !upsideDown) || (tube->rotation == 180 && upsideDown);
  float ix = 0;
  if (upright) {
    const float dx = at.x - p.x;
    if (std::fabs(dx) <= width / 4) {
      // Near the axis there is braking but no pull: a sideways speed below m is countered in full,
      // a larger one by a fifth.
      ix = std::fabs(v.x) < m ? -v.x : -v.x / damping;
    } else {
      // Off the axis a quarter of the distance pulls back: a body at rest 8 units out gets 2
      // towards the axis.
      ix = 0.25f * dx - v.x / damping;
    }
  }
  float base = lift / point->weight();
  float slowing = damping;
  if (!upright) {
    // Elsewhere the steam is weaker: from a lift of -32 and a weight of 1, a sideways tube pushes
    // with -8 and other angles with -16, and the speed is damped by a seventy-fifth.
    slowing = 15 * damping;
    base *= (tube->rotation == 90 || tube->rotation == 270) ? 0.25f : 0.5f;
  }
  float iy = base - v.y / slowing;
  const float above = at.y - p.y - (h + nozzle);
  if (above > 0) {
    // The box test lets a point rise at most one scaled unit past this height, so the fade works
    // in a thin rim: with s and m at 1 the force drops from full to about 0.14.
    const float fade = std::exp(-2 * above / m);
    ix *= fade;
    iy *= fade;
  }
  point->applyImpulseDelta(vectRotate(Vector{ix, iy}, angle), GameScene::STEP);
  return true;
}

void GameScene::stepDiscs(float delta) {
  RotatedCircle* leaving = nullptr;
  for (Object* object : *rotatedCircles) {
    auto* disc = dynamic_cast<RotatedCircle*>(object);
    if (disc == nullptr) continue;
    const float size = disc->sizeInPixels;
    DynamicArray& held = *disc->containedObjects;
    // Walks the level's list and changes the disc's own, so the list being walked stays still.
    auto gather = [&](DynamicArray& list, float reach) {
      for (Object* element : list) {
        auto* thing = dynamic_cast<BaseElement*>(element);
        if (thing == nullptr) continue;
        const bool near = vectDistance(thing->position(), disc->position()) <= size + reach;
        const bool in = held.getObjectIndex(thing) != -1;
        if (near && !in) held.addObject(thing);
        if (!near && in) held.removeObject(thing);
      }
    };
    gather(*bungees, kDiscHookReach * scale());
    gather(*bubbles, kDiscBubbleReach * scale());
    // Removal waits until the loop is over, since it would disturb the walk. The flag is read
    // before update, so one raised there counts from the next step. Of two flagged discs, the
    // later in the list goes.
    if (disc->removeOnNextUpdate) leaving = disc;
    disc->update(delta);
  }
  if (leaving != nullptr) rotatedCircles->removeObject(leaving);
}

// Belts step, then stand in the order later belt operations use: manual
// belts at rest, manual belts moving, automatic belts.
void GameScene::stepBelts(float delta) {
  if (transporters->count() == 0) return;
  for (Object* object : *transporters) {
    if (auto* belt = dynamic_cast<Transporter*>(object)) belt->update(delta);
  }
  // Three passes keep the order within a group: automatic, moving manual, resting manual comes out
  // exactly reversed. The old array is replaced whole, not changed while it is walked.
  Ref<DynamicArray> ordered = create<DynamicArray>();
  for (int group = 0; group < 3; ++group) {
    for (Object* object : *transporters) {
      auto* belt = dynamic_cast<Transporter*>(object);
      if (belt == nullptr) continue;
      const int beltGroup = belt->isManual() ? (belt->isActive() ? 1 : 0) : 2;
      if (beltGroup == group) ordered->addObject(belt);
    }
  }
  transporters = ordered;
}

// --- Socks
// -------------------------------------------------------------------------------------------

void GameScene::stepSocks(float delta) {
  for (Object* object : *socks) {
    auto* sock = dynamic_cast<Sock*>(object);
    if (sock == nullptr) continue;
    sock->update(delta);
    if (moveVariableToTarget(&sock->idleTimeout, 0, 1, delta)) sock->state = Sock::READY;
    sock->updateRotation();
    if (entersSock(sock, candy.get())) {
      sendThroughSock(sock, candy.get());
      // Socks further down the list are not updated in a step in which the candy goes in; a bulb
      // ends just the inner loop.
      return;
    }
    for (Object* element : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(element);
      if (bulb != nullptr && entersSock(sock, bulb)) {
        sendThroughSock(sock, bulb);
        break;
      }
    }
  }
}

// A body moving into the sock's mouth, not travelling, whose box the mouth
// crosses, enters a ready sock.
bool GameScene::entersSock(Sock* sock, BindableGameObject* body) const {
  // A body with a targetSock is waiting for teleport; without this test it would be sent again in
  // the meantime.
  if (body == nullptr || body->targetSock != nullptr || sock->state != Sock::READY) return false;
  const ConstraintedPoint& point = *body->matPoint;
  // In the sock's frame the mouth faces up (-y), the way teleport throws bodies out. A negative y
  // is therefore leaving and is refused; standing still counts as entering.
  const Vector movement = vectRotate(point.posDelta, -sock->rotation * kRadians);
  if (movement.y < 0) return false;
  const float r = kSockBox * scale();
  const Vector p = point.pos;
  return lineInRect(sock->t1.x, sock->t1.y, sock->t2.x, sock->t2.y, p.x - r, p.y - r, 2 * r,
                    2 * r) ||
         lineInRect(sock->b1.x, sock->b1.y, sock->b2.x, sock->b2.y, p.x - r, p.y - r, 2 * r, 2 * r);
}

// The body goes into the sock and comes out of its partner 0.1 s later; a
// sock without a partner swallows nothing.
void GameScene::sendThroughSock(Sock* sock, BindableGameObject* body) {
  Sock* partner = nullptr;
  for (Object* object : *socks) {
    auto* other = dynamic_cast<Sock*>(object);
    if (other != nullptr && other != sock && other->group == sock->group) {
      partner = other;
      break;
    }
  }
  if (partner == nullptr) return;
  partner->state = Sock::RESTING;
  partner->idleTimeout = kSockRest;
  if (body == candy.get()) {
    releaseAllRopes(false);
  } else {
    releaseAllRopesForObject(body);
  }
  AchievementReporter::sockUsed();
  // Only the length is kept, as the partner's rotation gives the new direction. A speed of 100 is
  // stored as 90, or as 126 with the retina values.
  body->savedSockSpeed = vectLength(body->matPoint->v) * sockSpeedFactor();
  body->targetSock = partner;
  if (sock->light) {
    sock->light->playTimeline(0);
    sock->light->visible = true;
  }
  KVBSoundMgr::sharedPlaySound(kTeleportSound);
  dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::teleport), body,
                                        kTeleportDelay);
}

void GameScene::teleport(Object* traveller) {
  auto* body = dynamic_cast<BindableGameObject*>(traveller);
  if (body == nullptr || body->targetSock == nullptr) return;
  Sock* sock = body->targetSock;
  if (sock->light) {
    sock->light->playTimeline(0);
    sock->light->visible = true;
  }
  const double turn = sock->rotation * kRadians;
  ConstraintedPoint& point = *body->matPoint;
  point.pos = vectAdd(sock->position(), vectRotate(Vector{0, -kSockMouth * scale()}, turn));
  point.v = vectMult(vectRotate(Vector{0, -1}, turn), body->savedSockSpeed);
  // posDelta and prevPos are rebuilt to fit the new speed: 90 a second makes a move of 1.5. An old
  // prevPos would hand stepSpikes a move that began at the entrance.
  point.posDelta = vectMult(point.v, 1 / kStepsPerSecond);
  point.prevPos = vectSub(point.pos, point.posDelta);
  body->targetSock = nullptr;
}

// --- Spikes
// ------------------------------------------------------------------------------------------

void GameScene::stepSpikes(float delta) {
  // A loop of its own, so that the bars keep moving while the candy sits in a lantern and is not
  // tested.
  for (Object* object : *spikes) {
    if (auto* bar = dynamic_cast<Spikes*>(object)) bar->update(delta);
  }
  if (isCandyInLantern) return;
  const float size = kSpikeBox * scale();
  for (Object* object : *spikes) {
    auto* bar = dynamic_cast<Spikes*>(object);
    if (bar == nullptr || (bar->electro && !bar->electroOn)) continue;
    auto touches = [bar, size](const BindableGameObject* body) {
      return bar->isHittingRectWithCenterSize(body->matPoint->pos, size);
    };
    // Halves are tested where they are now; for the whole candy the test below also takes the
    // previous position.
    const bool left = halfInPlay(true) && touches(candyL.get());
    const bool right = halfInPlay(false) && touches(candyR.get());
    if ((activeSuperPower & kBounceBooster) == 0) {
      const ConstraintedPoint& point = *candy->matPoint;
      const bool whole =
          candyInPlay() && bar->isHittingRectWithPosPrevPosSize(point.pos, point.prevPos, size);
      if (whole || left || right) breakOnSpikes(whole, left, right);
      continue;
    }
    bool thrown = false;
    if (candyInPlay() && touches(candy.get())) {
      handleSpikeSuperpowerBounce(bar, candy->matPoint.get(), delta);
      thrown = true;
    }
    for (bool half : {true, false}) {
      if (!(half ? left : right)) continue;
      handleSpikeSuperpowerBounce(bar, (half ? candyL : candyR)->matPoint.get(), delta);
      thrown = true;
    }
    // Cleared when nothing in play touched the bar, so the next contact starts as a new bounce.
    if (!thrown) bar->skip = false;
  }
}

void GameScene::breakOnSpikes(bool whole, bool leftHalf, bool rightHalf) {
  if (whole && candyBubble != nullptr) popBubble(candyBubble);
  if (leftHalf && candyBubbleL != nullptr) popBubble(candyBubbleL);
  if (rightHalf && candyBubbleR != nullptr) popBubble(candyBubbleR);
  if (whole) noCandy = true;
  if (leftHalf) noCandyL = true;
  if (rightHalf) noCandyR = true;
  // One burst where the candy broke: the right half's place when both
  // halves break at once.
  if (whole) {
    shatterAt(candy->matPoint->pos);
  } else {
    shatterAt((rightHalf ? candyR : candyL)->position());
  }
  KVBSoundMgr::sharedPlaySound(kCandyBreakSound);
  releaseAllRopes(leftHalf);
  // With restartState at 0 the candy still breaks, but no loss is reported or scheduled. Otherwise
  // one broken half is enough to lose.
  if (restartState != 0) {
    postGameEventToAnalyticsAndAdditionalParams("LEVSCR_LEVEL_LOST", {});
    dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::gameLost), nullptr,
                                          kSpikeLossDelay);
  }
  boxGaps->releaseCandy();
}

void GameScene::shatterAt(Vector place) {
  constexpr int kShards = 5;
  Ref<Image> grid = Image::createWithResID(CANDY_RESOURCE);
  // Without the image there is no burst, while breakOnSpikes still goes on to the sound, the ropes
  // and the loss.
  if (!grid) return;
  Ref<CandyBreak> shards = create<CandyBreak>(kShards, grid.get());
  // Thrown away from the level's gravity, and falling with it.
  if (gravityButton && !gravityNormal) {
    shards->gravity.y = -shards->gravity.y;
    shards->angle = 90;
  }
  shards->x = place.x;
  shards->y = place.y;
  shards->setParticlesDelegate(aniPool.get());
  shards->startSystem(kShards);
  aniPool->addChild(shards);
}

// --- Bouncers
// ----------------------------------------------------------------------------------------

int GameScene::bouncerSweepHit(Bouncer* bouncer, Vector point, int samples, Vector step) {
  const float r = kBouncerBox * scale();
  // Both edges are shifted by i steps and tested in order, so the first sample that meets the box
  // is returned. Sample 0 uses the edges unshifted, which is why a miss is -1.
  for (int i = 0; i < samples; ++i) {
    const Vector o = vectMult(step, static_cast<float>(i));
    const Vector t1 = vectAdd(bouncer->t1, o);
    const Vector t2 = vectAdd(bouncer->t2, o);
    const Vector b1 = vectAdd(bouncer->b1, o);
    const Vector b2 = vectAdd(bouncer->b2, o);
    if (lineInRect(t1.x, t1.y, t2.x, t2.y, point.x - r, point.y - r, 2 * r, 2 * r) ||
        lineInRect(b1.x, b1.y, b2.x, b2.y, point.x - r, point.y - r, 2 * r, 2 * r)) {
      return i;
    }
  }
  return -1;
}

// A moving bouncer sweeps the way it went in this step, so that it does not
// pass through the candy; what it hits is carried along and thrown.
void GameScene::stepBouncers(float delta) {
  for (Object* object : *bouncers) {
    auto* bouncer = dynamic_cast<Bouncer*>(object);
    if (bouncer == nullptr) continue;
    bouncer->update(delta);
    const Vector m = vectSub(bouncer->position(), bouncer->prevPosition2());
    // A sample a level unit of the retina phone apart.
    const float length = vectLength(m) / static_cast<float>(levelMagnification());
    // A move of 7.5 units gives 7 samples m / 7 apart, at offsets 0 to 6. A move under 1 gives one
    // sample and a zero step.
    const int samples = length >= 1 ? static_cast<int>(std::trunc(length)) : 1;
    const Vector step = length >= 1 ? vectMult(m, 1 / static_cast<float>(samples)) : Vector{};
    auto carryAndThrow = [&](ConstraintedPoint& point, int sample) {
      // What is left of the move after the hit: sample 3 of 7 leaves 4/7 of m. pos and prevPos
      // shift together, so carrying leaves the distance between them, and with it the point's own
      // move, unchanged.
      const Vector move = vectSub(m, vectMult(step, static_cast<float>(sample)));
      point.pos = vectAdd(point.pos, move);
      point.prevPos = vectAdd(point.prevPos, move);
      handleBounce(bouncer, &point, delta);
    };
    int found = -1;
    bool thrown = false;
    if (twoParts == 2) {
      found = bouncerSweepHit(bouncer, candy->matPoint->pos, samples, step);
      if (found >= 0 && !noCandy) {
        carryAndThrow(*candy->matPoint, found);
        thrown = true;
      }
    } else {
      for (bool left : {true, false}) {
        BindableGameObject* half = (left ? candyL : candyR).get();
        // A bouncer throws one half per step; the left is tried first, and a throw ends the
        // search.
        if (half == nullptr || thrown) continue;
        const int hit = bouncerSweepHit(bouncer, half->matPoint->pos, samples, step);
        if (hit >= 0) found = hit;
        if (hit >= 0 && halfInPlay(left)) {
          carryAndThrow(*half->matPoint, hit);
          thrown = true;
        }
      }
    }
    if (!thrown) bouncer->skip = 0;
    for (Object* element : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(element);
      if (bulb == nullptr) continue;
      if (bouncerSweepHit(bouncer, bulb->matPoint->pos, samples, step) < 0) {
        bouncer->skip = 0;
        continue;
      }
      carryAndThrow(*bulb->matPoint, found < 0 ? 0 : found);
    }
    // Stored after the tests, because the next step measures its sweep from here; without it m
    // would span several steps.
    bouncer->setPrevPosition2(bouncer->position());
  }
}
