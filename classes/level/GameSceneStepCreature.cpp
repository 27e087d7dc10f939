/*
 * Advances the creature, light, booster and effect parts of a level by one step, with the stages
 * passing results through the scene's members. stepNightLight sets isLitByLightBulb, and stepMouth
 * ends in stepSleep, which reads it, so running those two the other way round would judge sleep by
 * the previous step's light. stepSleepingCreature animates only while the sleep flag is set. A
 * nonzero activeSuperPower suspends the light, sleep and breathing stages, while its bits turn on
 * the bounce and the finger force. stepEffects puts the flash's pulse at the finger, and
 * stepTelekinesis measures the candy's distance from that pulse.
 */
#include <algorithm>
#include <array>

#include "classes/level/GameScene.h"
#include "classes/level/GameSceneMath.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Star.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"

// The step's groups for the creature (its mouth, sleep in the dark, the
// sleeping animation), the night light with the light bulbs' collisions, and
// the booster's effects in the level.

namespace {

constexpr int kMouthCloseSound = 59;
constexpr int kMouthOpenSound = 60;
constexpr int kFirstSleepSound = 105;  // 105 to 107 at random
constexpr int kSleepSounds = 3;
constexpr int kCreatureSleeping = 11;
constexpr int kCreatureWaking = 12;
constexpr int kBoosterMouth = 4;
constexpr int kBoosterCasting = 2;

constexpr float kBulbDiameter = 34;  // times the scale
constexpr float kMouthRetry = 1;
constexpr float kSleepSoundPause = 4;

// Booster flags: bounce off the bounds and spikes, the finger force.
constexpr int kBounceBooster = 1;
// Tested with &, so an activeSuperPower of 5 (1 + 4) turns on both the bounce and this force.
constexpr int kFingerForce = 4;
// The finger force (times the scale): its strength, reach and the candy's
// largest move per step while a finger drags; it pushes at full strength
// once the finger has been down for 0.3 s.
constexpr float kForce = 70;
constexpr float kForceReach = 200;
constexpr float kForceStart = 0.3f;
constexpr float kDraggedMove = 3;

// A step of a looping animation of scale, skew, rotation and alpha.
struct AnimatedState {
  int next;
  bool visible;
  float (*ease)(float, float, float, float);
  float duration;
  // Each pair is a start value and a change, not an end value: {1.0, -0.011} runs from 1.0 to
  // 0.989, where the next breath state starts.
  std::array<std::array<float, 2>, 6> tracks;  // scale x, scale y, skew x, skew y, rotation, alpha
};

// The sleeping creature breathes.
constexpr std::array<AnimatedState, 2> kCreatureBreath{{
    {1,
     true,
     easeInOutQuad,
     0.9f,
     {{{1.0f, -0.011f}, {0.96f, 0.06f}, {0, 0.03f}, {0, 0}, {0, 0}, {1, 0}}}},
    {0,
     true,
     easeInOutQuad,
     0.9f,
     {{{0.989f, 0.011f}, {1.02f, -0.06f}, {0.03f, -0.03f}, {0, 0}, {0, 0}, {1, 0}}}},
}};

// Its letters float up, turn and fade, then pause.
constexpr std::array<AnimatedState, 5> kLetterFloat{{
    {1,
     true,
     easeLinear,
     0.4f,
     {{{0.61f, 0.19f}, {0.61f, 0.19f}, {0, 0}, {0, 0}, {29, -20}, {0, 1}}}},
    {2, true, easeLinear, 0.3f, {{{0.8f, 0.09f}, {0.8f, 0.09f}, {0, 0}, {0, 0}, {9, -11}, {1, 0}}}},
    {3,
     true,
     easeLinear,
     0.2f,
     {{{0.89f, 0.09f}, {0.89f, 0.09f}, {0, 0}, {0, 0}, {-2, -11}, {1, 0}}}},
    {4,
     true,
     easeLinear,
     0.5f,
     {{{0.98f, -0.39f}, {0.98f, -0.39f}, {0, 0}, {0, 0}, {-13, -20}, {1, -1}}}},
    {0, false, easeLinear, 0.4f, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
}};

// The creature's breathing goes on across levels for the whole run.
struct Breathing {
  int state = 0;
  // Equal to the first state's duration, so the first advance moves straight on to state 1.
  float time = 0.9f;
};
Breathing& breathing() {
  static Breathing shared;
  return shared;
}

float scale() { return static_cast<float>(deviceScale()); }

void applyAnimatedState(BaseElement* element, const AnimatedState& state, float t) {
  element->visible = state.visible;
  // A hidden state leaves scale, skew, rotation and alpha as they were; the next visible state
  // sets them all again.
  if (!state.visible) return;
  auto value = [&](int track) {
    const auto& [b, c] = state.tracks[static_cast<size_t>(track)];
    return state.ease(t, b, c, state.duration);
  };
  element->scaleX = value(0);
  element->scaleY = value(1);
  element->skewX = value(2);
  element->skewY = value(3);
  element->rotation = value(4);
  element->color.a = value(5);
}

// Moves the state's clock; answers whether the state changed.
template <size_t N>
bool advance(const std::array<AnimatedState, N>& table, int& state, float& time, float delta) {
  time += delta;
  const AnimatedState& now = table[static_cast<size_t>(state) % N];
  if (time < now.duration) return false;
  // Subtracting the duration keeps the overshoot, so the loop does not drift: 0.89 + 0.02 against
  // 0.9 leaves 0.01 for the next state. At most one state changes per call, and a longer remainder
  // carries over.
  time -= now.duration;
  state = now.next;
  return true;
}

}  // namespace

void GameScene::stepCreature(float delta) {
  if (target) {
    target->update(delta);
    calculateTopLeft(target.get());
  }
  if (targetex) targetex->update(delta);
}

// On a dark level the bulbs light the creature and the stars, and knock
// against the candy and each other.
void GameScene::stepNightLight() {
  // While a booster is on, isLitByLightBulb keeps its last value and the bulbs do not knock.
  if (!nightLevel || activeSuperPower != 0) return;
  auto lit = [this](Vector p) {
    for (Object* object : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(object);
      if (bulb != nullptr && vectDistance(p, bulb->matPoint->pos) < bulb->litRadius) return true;
    }
    return false;
  };
  isLitByLightBulb = target && lit(getTargetPos());
  for (Object* object : *stars) {
    if (auto* star = dynamic_cast<Star*>(object)) star->setIsLitByLightBulb(lit(star->position()));
  }
  const float diameter = kBulbDiameter * scale();
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    // A bulb or candy piece with a targetSock takes no part in collisions; knock makes the same
    // test for the other body and also accepts null.
    if (bulb == nullptr || bulb->targetSock != nullptr) continue;
    auto knock = [&](BindableGameObject* other) {
      if (other != nullptr && other->targetSock == nullptr) {
        handleBallCollisions(bulb->matPoint.get(), other->matPoint.get(), diameter);
      }
    };
    if (candyInPlay()) {
      knock(candy.get());
    } else if (twoParts != 2) {
      if (halfInPlay(true)) knock(candyL.get());
      if (halfInPlay(false)) knock(candyR.get());
    }
    // Two free bulbs are handled twice a step, once from each side.
    for (Object* element : *lightBulbs) {
      auto* other = dynamic_cast<LightBulb*>(element);
      if (other != bulb) knock(other);
    }
  }
}

void GameScene::stepMouth(float delta) {
  if (target) {
    if (!mouthOpen && canOpenMouth()) {
      mouthOpen = true;
      target->visible = true;
      if (targetex) targetex->visible = false;
      target->playTimeline(CREATURE_MOUTH_OPENING);
      // With a booster on, the second figure hidden just above is shown again with its own mouth
      // timeline, so both figures are visible while the mouth opens.
      if (activeSuperPower != 0 && targetex) {
        targetex->visible = true;
        targetex->playTimeline(kBoosterMouth);
      }
      KVBSoundMgr::sharedPlaySound(kMouthOpenSound);
      mouthCloseTimer = kMouthRetry;
    } else if (mouthOpen && mouthCloseTimer > 0) {
      mouthCloseTimer -= delta;
      // The mouth closes only when the timer runs out and closing is allowed; otherwise it stays
      // open and asks again after another kMouthRetry.
      if (mouthCloseTimer <= 0 && !canCloseMouth()) {
        mouthCloseTimer = kMouthRetry;
      } else if (mouthCloseTimer <= 0) {
        mouthOpen = false;
        target->visible = true;
        if (targetex) targetex->visible = false;
        target->playTimeline(CREATURE_MOUTH_CLOSING);
        KVBSoundMgr::sharedPlaySound(kMouthCloseSound);
        // Gets the count before this bite: with emptyBites at 0 it passes 0, and the count then
        // becomes 1.
        AchievementReporter::mouthClosedEmpty(emptyBites);
        emptyBites += 1;
      }
    }
  }
  stepSleep();
}

void GameScene::stepSleep() {
  if (!nightLevel || activeSuperPower != 0 || !target) return;
  if (!sleep && !isLitByLightBulb) {
    goTargetSleep();
  } else if (sleep && !isLitByLightBulb && !noLightBulbs &&
             target->getCurrentTimelineIndex() != kCreatureSleeping) {
    goTargetSleep();
  } else if (sleep && isLitByLightBulb) {
    goTargetWakeUp();
  }
}

void GameScene::goTargetWakeUp() {
  sleep = false;
  if (target) {
    target->playTimeline(kCreatureWaking);
    // Breathing may have stopped halfway, leaving the body stretched and skewed. Rotation and
    // alpha need no reset, because the breath table holds them at 0 and 1.
    target->setScale(1);
    target->skewX = target->skewY = 0;
  }
  for (Image* letter : {zz1.get(), zz2.get()}) {
    if (letter != nullptr) letter->visible = false;
  }
}

void GameScene::stepBoundsBounce() {
  if ((activeSuperPower & kBounceBooster) == 0) return;
  for (BindableGameObject* body : {candyL.get(), candyR.get(), candy.get()}) {
    if (body != nullptr) handleBoundsSuperpowerBounce(body->matPoint.get());
  }
}

// The finger force pushes the candy away from the dragging finger, and the
// candy moves at most 3 (times the scale) a step meanwhile.
void GameScene::stepTelekinesis(float delta) {
  if ((activeSuperPower & kFingerForce) == 0) return;
  // Runs on every step while the power is on, with or without a finger down.
  antimagnetTime += delta;
  if (!dragging[0]) return;
  if (antimagnetFlash && !antimagnetFlash->isActive()) {
    const int current = target ? target->getCurrentTimelineIndex() : -1;
    // A mouth that is opening or closing is not interrupted: the casting pose is skipped, yet the
    // flash still becomes active, so the pose is not tried again until the flash is inactive.
    if (target && targetex && current != CREATURE_MOUTH_CLOSING &&
        current != CREATURE_MOUTH_OPENING) {
      target->visible = false;
      targetex->visible = true;
      targetex->playTimeline(kBoosterCasting);
    }
    antimagnetFlash->setIsActive(true);
  }
  std::vector<BindableGameObject*> bodies;
  if (twoParts == 2) {
    bodies.push_back(candy.get());
  } else {
    bodies.push_back(candyL.get());
    bodies.push_back(candyR.get());
  }
  const float s = scale();
  // Adding the camera position turns the touch point into level coordinates, which the candy's
  // point uses.
  const Vector finger = vectAdd(prevStartPos[0], camera->pos);
  for (BindableGameObject* body : bodies) {
    if (body == nullptr) continue;
    ConstraintedPoint& point = *body->matPoint;
    if (antimagnetTime > kForceStart && antimagnetFlash) {
      const float reach = kForceReach * s;
      const float distance = vectDistance(antimagnetFlash->pulsePosition(), point.pos);
      const Vector away = vectSub(point.pos, finger);
      const float length = vectLength(away);
      // A candy exactly under the finger has no direction to be pushed in, and the length test
      // also avoids dividing by zero.
      if (distance <= reach && length > 0) {
        // Falls off in a straight line: at scale 1, a distance of 50 gives 70 * (1 - 50 / 200) =
        // 52.5, and 200 gives 0.
        const float force = kForce * s * (1 - distance / reach);
        point.applyImpulseDelta(vectMult(away, force / length), delta);
      }
    }
    const Vector moved = vectSub(point.pos, point.prevPos);
    const float step = vectLength(moved);
    // Applies on every dragging step, even out of reach or before the force starts. The direction
    // is kept: at scale 1 a move of 12 is multiplied by 3 / 12 and becomes 3.
    if (step > kDraggedMove * s) {
      point.pos = vectAdd(point.prevPos, vectMult(moved, kDraggedMove * s / step));
    }
  }
}

void GameScene::stepEffects(float delta) {
  if (dragging[0] && antimagnetFlash) {
    antimagnetFlash->setPulsePosition(vectAdd(prevStartPos[0], camera->pos));
  }
  for (BaseElement* effect : {static_cast<BaseElement*>(antimagnetFlash.get()),
                              static_cast<BaseElement*>(bounceFlash.get()),
                              static_cast<BaseElement*>(superpowerTip.get())}) {
    if (effect != nullptr) effect->update(delta);
  }
  if (powerUpCandyMagnetActivate && magnetEffect) magnetEffect->update(delta);
}

void GameScene::stepSleepingCreature(float delta) {
  // With the candy in halves, one remaining half is enough.
  const bool candyLeft = twoParts == 2 ? !noCandy : (!noCandyL || !noCandyR);
  if (!nightLevel || !candyLeft || noLightBulbs || !sleep || activeSuperPower != 0 || !target) {
    return;
  }
  Breathing& breath = breathing();
  currentTimeToPlaySleepSound += delta;
  // advance must stay first in this condition: behind the sound test, && would skip it and
  // breathing would stand still until the pause was over. Sounds therefore fall on a breath
  // change: with changes every 0.9 s, a pause of 4 s ends at the fifth, after about 4.5 s.
  if (advance(kCreatureBreath, breath.state, breath.time, delta) &&
      currentTimeToPlaySleepSound >= kSleepSoundPause) {
    currentTimeToPlaySleepSound = 0;
    KVBSoundMgr::sharedPlaySound(kFirstSleepSound + Random::shared().nextInt(kSleepSounds));
  }
  applyAnimatedState(target.get(), kCreatureBreath[static_cast<size_t>(breath.state)], breath.time);
  if (zz1) {
    // Each letter has its own state and clock, so the two can float out of phase while sharing one
    // table.
    advance(kLetterFloat, zz_state1, zz_time1, delta);
    applyAnimatedState(zz1.get(), kLetterFloat[static_cast<size_t>(zz_state1) % 5], zz_time1);
  }
  if (zz2) {
    advance(kLetterFloat, zz_state2, zz_time2, delta);
    applyAnimatedState(zz2.get(), kLetterFloat[static_cast<size_t>(zz_state2) % 5], zz_time2);
  }
}
