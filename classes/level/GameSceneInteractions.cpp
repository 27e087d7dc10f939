#include <algorithm>
#include <cmath>
#include <numbers>

#include "classes/level/GameScene.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/PumpDirt.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Spikes.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

// What the level's mechanisms do to the candy's points: a pump's blast, a
// bouncer, the booster's bounces off the map bounds and the spikes, bubbles
// popping, two round bodies meeting; and the creature's mouth rules.

namespace {

constexpr int kPumpSound = 71;  // 71 to 74 at random
constexpr int kPumpSounds = 4;
constexpr int kPopSound = 55;
constexpr int kBounceSound = 84;
constexpr int kSpikeBounceSound = 91;
constexpr int kPopResource = 217;
constexpr float kPopFrame = 0.05f;
constexpr int kPopLastFrame = 11;

// A pump reaches this far (plain / retina, whatever the device scale).
constexpr float kPumpRange[2] = {200, 390};
constexpr float kPumpStep = 0.016f;

// The least strength of a bounce, plain and retina; a bounce throws at 40
// times the speed of the point.
constexpr float kBounceFactor = 40;
constexpr float kBouncerLeast[2] = {300, 600};
constexpr float kSpikeLeast[2] = {300, 600};

// The booster's bounds (times the scale): margin, least speed per step,
// least speed after a top or bottom bounce, and the flash's distance.
constexpr float kBoundsMargin = 15;
constexpr float kBoundsLeastSpeed = 3;
constexpr float kBoundsCornerSpeed = 5;
constexpr float kSpikeFlashDistance = 15;
constexpr int kFingerForce = 4;

// A tap pops a bubble within this half-side of its body (times the scale).
constexpr float kBubbleTapHalf = 30;
// The mouth opens within this distance (times the scale).
constexpr float kMouthDistance = 100;

// Two bodies exchange their velocities when they overlap by more than this
// over their summed speeds (an area a second: the square of the level's
// magnification over).
constexpr double kExchangeFactor = 2 * 1000.0;
constexpr float kStepsPerSecond = 60;

constexpr double kRadians = std::numbers::pi / 180.0;

float scale() { return static_cast<float>(deviceScale()); }

// The bounce shared by bouncers and spikes: the velocity across the bar is
// dropped, the velocity along it kept, and the point thrown back to the side
// it came from. Answers that side (-1: the side of smaller local y).
int throwOffBar(ConstraintedPoint& q, Vector centre, double angle, float least, float delta) {
  const Vector v = vectSub(q.prevPos, q.pos);
  const float y0 = vectRotateAround(q.prevPos, -angle, centre).y;
  const float strength = std::max(kBounceFactor * vectLength(v), least);
  Vector pos = vectRotateAround(q.pos, -angle, centre);
  Vector prev = vectRotateAround(q.prevPos, -angle, centre);
  prev.y = pos.y;
  q.pos = vectRotateAround(pos, angle, centre);
  q.prevPos = vectRotateAround(prev, angle, centre);
  const int k = y0 < centre.y ? -1 : 1;
  const auto sa = static_cast<float>(std::sin(angle));
  const auto ca = static_cast<float>(std::cos(angle));
  q.applyImpulseDelta(Vector{-k * strength * sa, k * strength * ca}, delta);
  return k;
}

}  // namespace

// --- Pumps
// -------------------------------------------------------------------------------------------

void GameScene::operatePump(Pump* pump) {
  pump->playTimeline(0);
  KVBSoundMgr::sharedPlaySound(kPumpSound + Random::shared().nextInt(kPumpSounds));
  puffFromPump(pump);
  if (!noCandy) handlePumpFlow(pump, candy->matPoint.get(), candy.get());
  if (twoParts != 2) {
    if (!noCandyL && candyL) handlePumpFlow(pump, candyL->matPoint.get(), candyL.get());
    if (!noCandyR && candyR) handlePumpFlow(pump, candyR->matPoint.get(), candyR.get());
  }
  for (Object* object : *lightBulbs) {
    if (auto* bulb = dynamic_cast<LightBulb*>(object)) {
      handlePumpFlow(pump, bulb->matPoint.get(), bulb);
    }
  }
}

// The puff leaves the nozzle, in front of the pump along its blowing direction.
void GameScene::puffFromPump(const Pump* pump) {
  constexpr int kFlakes = 5;
  Ref<Image> grid = Image::createWithResID(Pump::RESOURCE);
  if (!grid) return;
  Ref<PumpDirt> puff = create<PumpDirt>(kFlakes, pump->rotation - 90, grid.get());
  const float reach = IS_RETINA ? 40.0f : 25.0f;
  const Vector at = vectRotateAround(Vector{pump->x + reach, pump->y},
                                     pump->angle - std::numbers::pi / 2, Vector{pump->x, pump->y});
  puff->x = at.x;
  puff->y = at.y;
  puff->setParticlesDelegate(aniPool.get());
  puff->startSystem(kFlakes);
  aniPool->addChild(puff);
}

// The blast pushes what lies in the pump's channel, hardest at the pump and
// nothing at its range.
void GameScene::handlePumpFlow(Pump* pump, ConstraintedPoint* point, GameObject* skin) {
  const float range = levelValue(kPumpRange[0], kPumpRange[1]);
  const Vector p{pump->x, pump->y};
  if (!objectIntersectsRect(skin, p.x - range, p.y - range, p.x + range, p.y + range)) return;
  Vector c{skin->x, skin->y};
  if (pump->angle != 0) c = vectRotateAround(c, -pump->angle, p);
  const float halfW = skin->bb.w / 2;
  const float halfH = skin->bb.h / 2;
  const float channel = pump->bb.w / 2;
  const bool inChannel = c.x - halfW <= p.x + channel && c.x + halfW >= p.x - channel &&
                         c.y - halfH <= p.y && c.y + halfH >= p.y - range;
  if (!(c.y < p.y) || !inChannel) return;
  const float m = -2 * (range - (p.y - c.y));
  point->applyImpulseDelta(vectRotate(Vector{0, m}, pump->angle), kPumpStep);
}

// --- Bounces
// -----------------------------------------------------------------------------------------

void GameScene::handleBounce(Bouncer* bouncer, ConstraintedPoint* point, float delta) {
  if (bouncer->skip != 0) return;
  bouncer->skip = 1;
  throwOffBar(*point, Vector{bouncer->x, bouncer->y}, bouncer->angle,
              levelValue(kBouncerLeast[0], kBouncerLeast[1]), delta);
  bouncer->playTimeline(0);
  KVBSoundMgr::sharedPlaySound(kBounceSound);
}

void GameScene::handleSpikeSuperpowerBounce(Spikes* bar, ConstraintedPoint* point, float delta) {
  const int k = throwOffBar(*point, Vector{bar->x, bar->y}, bar->angle,
                            levelValue(kSpikeLeast[0], kSpikeLeast[1]), delta);
  const double degrees = bar->angle / kRadians;
  const auto flashAngle = static_cast<float>((k == -1 ? 90 : 270) - degrees);
  const Vector offset = vectRotate(Vector{kSpikeFlashDistance * scale(), 0},
                                   -static_cast<double>(flashAngle) * kRadians);
  KVBSoundMgr::sharedPlaySound(kSpikeBounceSound);
  if (bounceFlash) bounceFlash->flashAtPosAndAngle(vectAdd(point->pos, offset), flashAngle);
}

// The booster keeps the point inside the map: it leaves an edge at least at
// the least speed, and a top or bottom bounce at the corner speed.
void GameScene::handleBoundsSuperpowerBounce(ConstraintedPoint* point) {
  const float s = scale();
  const float m = kBoundsMargin * s;
  ConstraintedPoint& q = *point;
  const bool hitX = q.pos.x < m || q.pos.x > mapWidth - m;
  const bool hitY = q.pos.y < m || q.pos.y > mapHeight - m;
  if (!hitX && !hitY) return;
  float dx = q.pos.x - q.prevPos.x;
  float dy = q.pos.y - q.prevPos.y;
  q.prevPos = q.pos;
  const float least = kBoundsLeastSpeed * s;
  auto atLeast = [least](float value, float sign) {
    return sign * std::max(std::fabs(value), least);
  };
  Vector flash{};
  float flashAngle = 0;
  if (hitX) {
    const bool left = q.pos.x < m;
    dx = atLeast(dx, left ? 1.0f : -1.0f);
    flash = Vector{left ? m : mapWidth - m, q.pos.y};
    flashAngle = left ? 0 : 180;
  }
  if (hitY) {
    const bool top = q.pos.y < m;
    dy = atLeast(dy, top ? 1.0f : -1.0f);
    flash = Vector{q.pos.x, top ? m : mapHeight - m};
    flashAngle = top ? -90 : 90;
    const float speed = vectLength(Vector{dx, dy});
    const float corner = kBoundsCornerSpeed * s;
    if (speed < corner && speed > 0) {
      dx *= corner / speed;
      dy *= corner / speed;
    }
  }
  q.pos = vectAdd(q.pos, Vector{dx, dy});
  if ((activeSuperPower & kFingerForce) != 0) {
    q.pos.x = std::clamp(q.pos.x, m, std::max(m, mapWidth - m));
    q.pos.y = std::clamp(q.pos.y, m, std::max(m, mapHeight - m));
  }
  if (bounceFlash) bounceFlash->flashAtPosAndAngle(flash, flashAngle);
}

// --- Bubbles
// -----------------------------------------------------------------------------------------

void GameScene::popBubble(Bubble* bubble) {
  if (bubble == nullptr) return;
  Bubble* secondGhostBubble = nullptr;
  if (candyBubble == bubble && shouldRestoreSecondGhost) secondGhostBubble = candyBubbleR;
  for (Object* object : *ghosts) {
    auto* ghost = dynamic_cast<Ghost*>(object);
    if (ghost == nullptr) continue;
    if (ghost->bubble == bubble || (secondGhostBubble && ghost->bubble == secondGhostBubble)) {
      ghost->setCyclingEnabled(true);
      ghost->resetToState(Ghost::GHOST);
    }
  }
  if (secondGhostBubble != nullptr) {
    candyBubbleR = nullptr;
    shouldRestoreSecondGhost = false;
  }
  auto release = [this, bubble](Bubble*& held, BindableGameObject* body) {
    if (held != bubble || body == nullptr) return;
    held = nullptr;
    body->setBubble(nullptr);
    popBubbleAt(body->matPoint->pos.x, body->matPoint->pos.y);
  };
  if (twoParts == 2) {
    release(candyBubble, candy.get());
  } else {
    release(candyBubbleL, candyL.get());
    release(candyBubbleR, candyR.get());
  }
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    if (bulb != nullptr && bulb->bubble() == bubble) {
      bulb->setBubble(nullptr);
      popBubbleAt(bulb->matPoint->pos.x, bulb->matPoint->pos.y);
      break;
    }
  }
}

void GameScene::popBubbleAt(float x, float y) {
  KVBSoundMgr::sharedPlaySound(kPopSound);
  Ref<Animation> pop = Image::createWithResID<Animation>(kPopResource);
  if (!pop) return;
  pop->doRestoreCutTransparency();
  pop->anchor = CENTER;
  pop->setPosition(Vector{x, y});
  pop->addAnimationWithIDDelayLoopFirstLast(0, kPopFrame, TIMELINE_NO_LOOP, 0, kPopLastFrame);
  pop->getTimeline(0)->setDelegate(aniPool.get());
  pop->playTimeline(0);
  aniPool->addChild(pop);
}

bool GameScene::handleBubbleTouch(BindableGameObject* object, float x, float y) {
  if (object == nullptr || object->bubble() == nullptr) return false;
  const Vector tap{camera->pos.x + x, camera->pos.y + y};
  const float half = kBubbleTapHalf * scale();
  const Vector p = object->matPoint->pos;
  const float left = p.x - half;
  const float top = p.y - half;
  if (!(left <= tap.x && tap.x < left + 2 * half && top <= tap.y && tap.y < top + 2 * half)) {
    return false;
  }
  popBubble(object->bubble());
  AchievementReporter::bubblePopped();
  return true;
}

// --- The mouth
// ---------------------------------------------------------------------------------------

bool GameScene::canOpenMouth() const {
  if (isCandyInLantern || !target || !candy) return false;
  if (nightLevel && !isLitByLightBulb && activeSuperPower == 0) return false;
  return vectDistance(candy->matPoint->pos, getTargetPos()) < kMouthDistance * scale();
}

bool GameScene::canCloseMouth() const {
  if (isCandyInLantern || !target || !candy) return true;
  if (nightLevel && !isLitByLightBulb && activeSuperPower == 0) return true;
  return vectDistance(candy->matPoint->pos, getTargetPos()) > kMouthDistance * scale();
}

// --- Round bodies
// ------------------------------------------------------------------------------------

void GameScene::handleBallCollisions(ConstraintedPoint* c1, ConstraintedPoint* c2, float diameter) {
  if (c1 == nullptr || c2 == nullptr || c1 == c2) return;
  const float dist = vectDistance(c1->pos, c2->pos);
  if (dist >= diameter) return;
  const float overlap = diameter - dist;
  const double speeds = static_cast<double>(vectLength(c1->v)) + vectLength(c2->v);
  const double m = levelMagnification();
  const double threshold = speeds == 0 ? INFINITY : kExchangeFactor * m * m / speeds;
  const bool exchange = overlap >= threshold;
  if (exchange) {
    const Vector n = vectMult(vectSub(c2->pos, c1->pos), 1 / diameter);
    const Vector across{-n.y, n.x};
    auto along = [n](Vector v) { return vectDot(v, n); };
    auto side = [n](Vector v) { return n.x * v.y - n.y * v.x; };
    const Vector v1 = c1->v;
    const Vector v2 = c2->v;
    c1->v = vectAdd(vectMult(n, along(v2)), vectMult(across, side(v1)));
    c2->v = vectAdd(vectMult(n, along(v1)), vectMult(across, side(v2)));
  }
  const float h = overlap / 2;
  if (dist == 0) {
    // Bodies at one place have no line of centres: they part along x.
    c2->pos.x += h;
    c1->pos.x -= h;
  } else {
    const Vector u = vectMult(vectSub(c2->pos, c1->pos), 1 / dist);
    auto part = [h](float& a, float& b, float share) {
      if (a > b) {
        a += h * share;
        b -= h * share;
      } else if (b > a) {
        b += h * share;
        a -= h * share;
      }
    };
    part(c2->pos.x, c1->pos.x, std::fabs(u.x));
    part(c2->pos.y, c1->pos.y, std::fabs(u.y));
  }
  if (exchange) {
    for (ConstraintedPoint* c : {c1, c2}) {
      c->posDelta = vectMult(c->v, 1 / kStepsPerSecond);
      c->prevPos = vectSub(c->pos, c->posDelta);
    }
  }
}

bool GameScene::handleLanternTouch(float x, float y) {
  constexpr float kRevealDelay = 0.1f;
  const Vector at = vectAdd(Vector{x, y}, camera->pos);
  DynamicArray* lanterns = Lantern::getAllLanterns();
  for (int i = 0; i < lanterns->count(); ++i) {
    Lantern* lantern = lanterns->objectAs<Lantern>(i);
    if (lantern == nullptr || !lantern->onTouchDownXY(at.x, at.y)) continue;
    dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::revealCandyFromLantern),
                                          nullptr, kRevealDelay);
    return true;
  }
  return false;
}

void GameScene::revealCandyFromLantern() {
  constexpr float kCandyScale = 0.71f;
  isCandyInLantern = false;
  if (!candy) return;
  candy->color = RGBAColor{1, 1, 1, 1};
  candy->passTransformationsToChilds = false;
  for (BaseElement* part :
       {static_cast<BaseElement*>(candy.get()), static_cast<BaseElement*>(candyMain.get()),
        static_cast<BaseElement*>(candyTop.get())}) {
    if (part == nullptr) continue;
    part->scaleX = part->scaleY = kCandyScale;
  }
}

bool GameScene::handleBoxGapTouch(float x, float y) {
  // Level coordinates, so that the mouse answers where it shows on a scrolled map.
  const Vector at = vectAdd(Vector{x, y}, camera->pos);
  return boxGaps && boxGaps->isHoldingCandy() && boxGaps->onTouchDownXY(at.x, at.y);
}

bool GameScene::handleSteamTubeTouch(float x, float y, int finger) {
  constexpr float kTapDelay = 0.15f;
  if (!tubes) return false;  // no level built
  const Vector at = vectAdd(Vector{x, y}, camera->pos);
  for (Object* object : *tubes) {
    auto* tube = dynamic_cast<SteamTube*>(object);
    if (tube == nullptr || !tube->isTouchInside(at)) continue;
    tube->touchTimer = kTapDelay;
    tube->touch = finger;
    return true;
  }
  return false;
}
