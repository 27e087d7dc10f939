/*
 * Runs the parts of a level step in which the candy meets things it can pick up or ride in. The
 * candy is one body or two halves: twoParts at 2 selects the whole candy, other values the halves,
 * and noCandy and halfInPlay tell whether a body still counts. A typical group updates an object,
 * tests distance or overlap, then changes shared scene state such as starsCollected,
 * isCandyInLantern or special. A bubble caught in stepBubbles is stored on the body, where
 * stepBubbleLift finds it and pushes the body along.
 */
#include <cmath>
#include <vector>

#include "classes/level/GameObjectSpecial.h"
#include "classes/level/GameScene.h"
#include "classes/level/TutorialText.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/HiddenElement.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Rocket.h"
#include "classes/level/objects/Star.h"
#include "classes/level/objects/StarsMagnitMover.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// The step's groups where the candy meets what collects or carries it:
// stars, bubbles, lanterns, rockets, box gaps, the hidden blue star,
// weights, the bubble lift and the tutorial steps these advance.

namespace {

constexpr int kBubbleSound = 56;
constexpr int kFirstStarSound = 66;  // plus the stars taken: 67, 68, 69
constexpr int kStarVanishResource = 215;
constexpr float kStarVanishFrame = 0.05f;
constexpr int kStarVanishLastFrame = 12;
constexpr int kHudStarTaken = 0;
constexpr int kCandyStarFlash = 1;
constexpr int kCreatureIdle = 0;
constexpr int kCreatureGlad = 3;

// Candy magnet: reach (times the scale), the star's speed, and the squared
// distance (times the scale) at which a pulled star is taken; the speed and
// the distance grow with the level's magnification.
constexpr float kMagnetReach = 85;
constexpr int kMagnetSpeed = 500;
constexpr float kMagnetTakeSq = 100;

// A bubble takes a point within this half-side (times the scale).
constexpr float kBubbleHalf = 30;
// A bubble on a disc loses its shadow within the disc's size plus nothing.
// Lanterns swallow the candy within this distance (times the scale).
constexpr float kLanternReach = 32;
constexpr float kLanternCaptureDelay = 0.05f;

// The blue star is collected within this distance (times the scale).
constexpr float kBlueStarReach = 25;
// Serves twice: as the blue star's slot in hudStar, and as the bound that keeps ordinary stars in
// slots 0 to 2.
constexpr int kBlueStar = 3;
// A weight adds this much to the candy.
constexpr float kWeightGain = 3;

// The bubble lift (plain / retina): upward push and damping divisor.
constexpr float kLift[2] = {-18, -35};
// A larger divisor damps less: a speed of 140 meets a counter-push of 7 at 20, but of 10 at 14.
constexpr float kLiftDamping[2] = {20, 14};

// Tutorial steps.
constexpr int kBubbleTutorial = 1;
constexpr int kLanternTutorial = 3;
constexpr int kBoxGapTutorial = 4;
constexpr float kBubbleTutorialTop = 100;
constexpr float kBubbleTutorialLeft = 200;
constexpr float kTallShift = 88;

float scale() { return static_cast<float>(deviceScale()); }

}  // namespace

// --- Stars
// -------------------------------------------------------------------------------------------

void GameScene::stepStars(float delta) {
  if (camera->type == Camera2D::CAMERA_SPEED_CONSTANT && ignoreTouches) return;
  // Bodies that can attract a star. With the whole candy gone and twoParts at 2 the list stays
  // empty, so no new pull starts, though one already under way can still end in takesStar.
  std::vector<BindableGameObject*> candidates;
  if (!noCandy) {
    candidates.push_back(candy.get());
  } else if (twoParts != 2) {
    for (BindableGameObject* half : {candyL.get(), candyR.get()}) {
      if (half != nullptr) candidates.push_back(half);
    }
  }
  for (int i = 0; i < stars->count(); ++i) {
    Ref<Star> star = stars->objectAs<Star>(i);
    if (!star) continue;
    star->update(delta);
    calculateTopLeft(star.get());
    // A star is hooked once: isMagnetForCandy bars later steps from building another mover. The
    // reach is 170 at a scale of 2, and a star at exactly that distance is still out.
    if (powerUpCandyMagnetActivate && !star->isMagnetForCandy && !isCandyInLantern) {
      for (BindableGameObject* body : candidates) {
        if (vectDistance(body->position(), star->position()) >= kMagnetReach * scale()) continue;
        // A star already on a mover starts its pull from the mover's position. When both halves
        // are in reach, the second pass replaces the first mover, so the right half wins.
        const Vector from = star->mover ? star->mover->pos : star->position();
        star->mover = nullptr;
        star->setMover(
            create<StarsMagnitMover>(body, from, kMagnetSpeed * levelMagnification()).get());
        star->isMagnetForCandy = true;
      }
    }
    // A timeout of 0 marks a star that does not expire.
    if (star->timeout > 0 && star->time == 0) {
      star->getTimeline(Star::VANISH_TIMELINE)->setDelegate(aniPool.get());
      aniPool->addChild(star);
      stars->removeObjectAtIndex(i);
      removeObjectFromTransporters(star.get());
      if (star->timedAnim) star->timedAnim->playTimeline(Star::VANISH_TIMELINE);
      star->playTimeline(Star::VANISH_TIMELINE);
      // Removal shifts the later indexes, so the walk stops here. Stars further on wait for the
      // next step, and at most one star leaves per step.
      return;
    }
    if (takesStar(star.get())) {
      collectStar(star.get());
      stars->removeObjectAtIndex(i);
      return;
    }
  }
}

bool GameScene::takesStar(GameObject* object) const {
  auto* star = static_cast<Star*>(object);
  // On a night level a star must be lit by a bulb before it can be taken; an active super power
  // lifts that condition.
  if (nightLevel && !star->isLitByLightBulb() && activeSuperPower == 0) return false;
  if (twoParts == 2 && !noCandy && objectsIntersect(candy.get(), star)) return true;
  for (bool left : {true, false}) {
    if (halfInPlay(left) && objectsIntersect((left ? candyL : candyR).get(), star)) return true;
  }
  const bool noCandidate = noCandy && twoParts == 2;
  if (star->isMagnetForCandy && noCandidate && candy && star->mover) {
    // Reached when the candy has gone while a star was still flying to it. Both sides are squared:
    // at scale 1 and magnification 1 the limit of 100 means 10 units, at 2 and 2 it is 400, or 20
    // units.
    return vectLengthSq(vectSub(star->mover->pos, candy->position())) <
           kMagnetTakeSq * scale() * static_cast<float>(levelMagnification());
  }
  return false;
}

void GameScene::collectStar(GameObject* star) {
  removeObjectFromTransporters(dynamic_cast<TransporterBindableObject*>(star));
  if (candyBlink) candyBlink->playTimeline(kCandyStarFlash);
  starsCollected += 1;
  // The count is raised first, so the first star gives slot 0 and, below, sound 66 + 1 = 67. From
  // the fourth star on no slot is played.
  const int hud = starsCollected - 1;
  if (hud < kBlueStar && hudStar[static_cast<size_t>(hud)]) {
    hudStar[static_cast<size_t>(hud)]->playTimeline(kHudStarTaken);
  }
  Ref<Animation> vanish = Image::createWithResID<Animation>(kStarVanishResource);
  if (vanish) {
    vanish->doRestoreCutTransparency();
    vanish->anchor = CENTER;
    vanish->setPosition(star->position());
    vanish->addAnimationWithIDDelayLoopFirstLast(0, kStarVanishFrame, TIMELINE_NO_LOOP, 0,
                                                 kStarVanishLastFrame);
    vanish->getTimeline(0)->setDelegate(aniPool.get());
    vanish->playTimeline(0);
    aniPool->addChild(vanish);
  }
  KVBSoundMgr::sharedPlaySound(kFirstStarSound + starsCollected);
  // A creature busy with another animation is not interrupted.
  if (target && target->getCurrentTimelineIndex() == kCreatureIdle) {
    target->playTimeline(kCreatureGlad);
  }
}

// --- Bubbles
// -----------------------------------------------------------------------------------------

// A ghost that changes form here (its bubble given up for another) takes
// its fading bubble out of the list and may add a new one: the step walks
// the bubbles it started with, skipping those taken out meanwhile.
void GameScene::stepBubbles(float delta) {
  // At scale 1 a bubble at x 100 takes a body from 70 up to, but not including, 130; the same
  // holds for y.
  const float h = kBubbleHalf * scale();
  // The Refs keep a bubble alive until the walk ends, even when it is taken out of the list on the
  // way.
  std::vector<Ref<Bubble>> walked;
  for (Object* object : *bubbles) {
    if (auto* bubble = dynamic_cast<Bubble*>(object)) walked.emplace_back(bubble);
  }
  for (const Ref<Bubble>& held : walked) {
    Bubble* bubble = held.get();
    if (bubbles->getObjectIndex(bubble) == -1) continue;
    bubble->update(delta);
    auto inside = [bubble, h](const GameObject* body) {
      return bubble->x - h <= body->x && body->x < bubble->x + h && bubble->y - h <= body->y &&
             body->y < bubble->y + h;
    };
    if (twoParts == 2) {
      // popped also covers a bubble that already carries something: catchInBubble sets it, which
      // keeps one bubble from taking a second body.
      if (!noCandy && !bubble->popped && inside(candy.get())) {
        catchInBubble(candy.get(), candyBubble, bubble);
        unbindObectFromTransporters(bubble);
      }
    } else {
      // With both halves inside, the left one gets the bubble, and popped then turns the right one
      // away.
      for (bool left : {true, false}) {
        BindableGameObject* half = (left ? candyL : candyR).get();
        if (halfInPlay(left) && !bubble->popped && inside(half)) {
          catchInBubble(half, left ? candyBubbleL : candyBubbleR, bubble);
          unbindObectFromTransporters(bubble);
        }
      }
    }
    // A bulb's bubble stays on its belt: the belt goes on carrying it.
    for (Object* element : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(element);
      if (bulb == nullptr || bubble->popped || !inside(bulb)) continue;
      Bubble* held = bulb->bubble();
      catchInBubble(bulb, held, bubble);
    }
    if (!bubble->withoutShadow) {
      for (Object* element : *rotatedCircles) {
        auto* disc = dynamic_cast<RotatedCircle*>(element);
        if (disc != nullptr &&
            vectDistance(disc->position(), bubble->position()) < disc->sizeInPixels) {
          bubble->withoutShadow = true;
        }
      }
    }
  }
}

// The body leaves the bubble it had (popped at the new one) and takes this one.
void GameScene::catchInBubble(BindableGameObject* body, Bubble*& held, Bubble* bubble) {
  // The old bubble is let go before the new one is stored; in the opposite order
  // setBubble(nullptr) would drop the new one.
  if (Bubble* old = body->bubble()) {
    popBubbleAt(bubble->x, bubble->y);
    body->setBubble(nullptr);
    for (Object* object : *ghosts) {
      auto* ghost = dynamic_cast<Ghost*>(object);
      if (ghost != nullptr && ghost->bubble == old) {
        ghost->setCyclingEnabled(true);
        ghost->resetToState(Ghost::GHOST);
      }
    }
  }
  // A ghost that supplied the new bubble stops changing form while the body rides in it.
  for (Object* object : *ghosts) {
    auto* ghost = dynamic_cast<Ghost*>(object);
    if (ghost != nullptr && ghost->bubble == bubble) ghost->setCyclingEnabled(false);
  }
  // held is the caller's slot, such as candyBubble. Slot and body must name the same bubble, since
  // stepLanterns pops through the slot while stepBubbleLift asks the body.
  held = bubble;
  body->setBubble(bubble);
  KVBSoundMgr::sharedPlaySound(kBubbleSound);
  bubble->popped = true;
  if (bubble->childsCount() > 0) bubble->removeChild(bubble->getChild(0));
}

// --- Lanterns, rockets, box gaps, the blue star, weights -----------------------------------------

void GameScene::stepLanterns(float delta) {
  DynamicArray* lanterns = Lantern::getAllLanterns();
  for (int i = 0; i < lanterns->count(); ++i) {
    Ref<Lantern> lantern = lanterns->objectAs<Lantern>(i);
    if (!lantern) continue;
    lantern->update(delta);
    // Tested for each lantern in turn: after one has caught the candy, the rest are still updated
    // but cannot catch it as well.
    if (isCandyInLantern || noCandy || lantern->lanternState != Lantern::IDLE) continue;
    if (vectDistance(candy->matPoint->pos, lantern->position()) >= kLanternReach * scale()) {
      continue;
    }
    isCandyInLantern = true;
    playCandyIntoTimeline(lantern->position());
    releaseAllRopes(false);
    if (candyBubble != nullptr) popBubble(candyBubble);
    // The lantern takes the point 0.05 s later, after the ropes and the bubble have been told to
    // let go.
    dd->callObjectSelectorParamAfterDelay(lantern.get(), Selector::of(&Lantern::captureCandyPoint),
                                          candy->matPoint.get(), kLanternCaptureDelay);
    finishTutorialStep(kLanternTutorial);
  }
}

void GameScene::stepRockets(float delta) {
  constexpr double kRadians = 3.14159265358979323846 / 180.0;
  for (Object* object : *rockets) {
    auto* rocket = dynamic_cast<Rocket*>(object);
    if (rocket == nullptr) continue;
    rocket->update(delta);
    calculateTopLeft(rocket);  // its box where it stands, drawn or not
    ConstraintedPoint& point = *candy->matPoint;
    const float turn = candyMain ? candyMain->rotation - rocket->startCandyRotation : 0;
    if (rocket->state == Rocket::FLYING) {
      // {0, -1} points up. angle is in radians and turn in degrees, so just the second is
      // converted. With an angle of 0, a candy that has turned 90 degrees since launch is pushed
      // sideways.
      const Vector direction = vectRotate(Vector{0, -1}, rocket->angle + turn * kRadians);
      point.applyImpulseDelta(vectMult(direction, rocket->impulse), delta);
      point.disableGravity = true;
      // A time of -1 burns without a countdown. Any other runs down by 1 a second, and gravity
      // returns when it reaches 0.
      if (rocket->time != -1 && moveVariableToTarget(&rocket->time, 0, 1, delta)) {
        rocket->state = Rocket::SPENT;
        point.disableGravity = false;
      }
    } else if (rocket->state == Rocket::WAITING && !noCandy &&
               objectsIntersect(rocket, candy.get())) {
      // One rocket drives at a time. Those in flight are set to SPENT directly, not through the
      // branch above, so gravity is not switched back on under the new one.
      for (Object* other : *rockets) {
        auto* flying = dynamic_cast<Rocket*>(other);
        if (flying != nullptr && flying->state == Rocket::FLYING) flying->state = Rocket::SPENT;
      }
      point.disableGravity = true;
      // Halves the last move kept in the point: with prevPos at 0 and pos at 10, prevPos becomes
      // 5.
      point.prevPos = vectMult(vectAdd(point.prevPos, point.pos), 0.5f);
      rocket->state = Rocket::FLYING;
      rocket->startCandyRotation = candyMain ? candyMain->rotation : 0;
    }
  }
}

void GameScene::stepBoxGaps(float delta) {
  boxGaps->update(delta);
  if (boxGaps->isHoldingCandy() || activeSuperPower != 0 ||
      !boxGaps->canCatchCandy(candy->matPoint.get())) {
    return;
  }
  boxGaps->catchCandy(candy->matPoint.get());
  releaseAllRopes(true);
  candy->lastRotateDelta = 0;
  finishTutorialStep(kBoxGapTutorial);
}

void GameScene::stepHiddenElements(float delta) {
  for (Object* object : *hiddenElements) {
    auto* element = dynamic_cast<HiddenElement*>(object);
    if (element == nullptr) continue;
    element->update(delta);
    // Once the blue star is taken, the elements go on being updated but no longer react to the
    // candy.
    if (blueStarCollected) continue;
    std::vector<BindableGameObject*> candidates;
    if (twoParts == 2) {
      candidates.push_back(candy.get());
    } else {
      if (halfInPlay(true)) candidates.push_back(candyL.get());
      if (halfInPlay(false)) candidates.push_back(candyR.get());
    }
    for (BindableGameObject* body : candidates) {
      const float distance = vectDistance(body->matPoint->pos, element->position());
      // Collecting is tested before showing, because this small circle can lie inside the
      // element's radius; in the opposite order the star would be shown there and not taken.
      if (activeSuperPower != 0 && distance <= kBlueStarReach * scale()) {
        if (hudStar[kBlueStar]) {
          hudStar[kBlueStar]->visible = true;
          hudStar[kBlueStar]->playTimeline(0);
        }
        if (starsBox) starsBox->playTimeline(0);
        element->collectBlueStar();
        blueStarCollected = true;
        KVBPreferences::incTotalBlueStars();
        postGameEventToAnalyticsAndAdditionalParams("LEVSCR_BLUE_STAR_COLLECTED", {});
        return;
      }
      if (activeSuperPower != 0 && distance <= element->radius) {
        element->showBlueStar();
      } else {
        element->hideBlueStar();
      }
    }
  }
}

void GameScene::stepWeights() {
  for (int i = 0; i < loads->count(); ++i) {
    auto* weight = loads->objectAs<GameObject>(i);
    if (weight == nullptr || noCandy) continue;
    calculateTopLeft(weight);  // its box where it stands, drawn or not
    if (!objectsIntersect(weight, candy.get())) continue;
    // Removal shifts the indexes, so the walk ends after one weight; a second one touched at the
    // same moment is left for the next step.
    loads->removeObjectAtIndex(i);
    // Gains add up: a weight of 1 becomes 4, then 7. Steam lifts a heavier candy less, as
    // blowWithSteam divides its lift by the weight.
    candy->matPoint->setWeight(candy->matPoint->weight() + kWeightGain);
    candy->color = RGBAColor{1, 0, 0, 1};
    return;
  }
}

// --- Bubble lift and the bubble tutorial
// -------------------------------------------------------------

void GameScene::stepBubbleLift() {
  if (twoParts == 0) {
    for (BindableGameObject* half : {candyL.get(), candyR.get()}) {
      if (half != nullptr && half->bubble() != nullptr) liftInBubble(half->matPoint.get());
    }
  } else if (twoParts == 1) {
    // At 1 the halves move as a pair, so a bubble on either one pushes both; at 0, above, a half
    // rises by its own bubble.
    if ((candyL && candyL->bubble()) || (candyR && candyR->bubble())) {
      liftInBubble(candyL->matPoint.get());
      liftInBubble(candyR->matPoint.get());
    }
  } else if (candy->bubble() != nullptr && !boxGaps->isHoldingCandy()) {
    liftInBubble(candy->matPoint.get());
  }
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    if (bulb != nullptr && bulb->bubble() != nullptr) liftInBubble(bulb->matPoint.get());
  }
}

// A bubble pushes its point up, against its velocity; down while the
// gravity switch has turned gravity upside down.
void GameScene::liftInBubble(ConstraintedPoint* point) const {
  // The damping divides the velocity: a ratio, the same at any size.
  const float k = kLiftDamping[levelTakesRetinaValues() ? 1 : 0];
  const bool upsideDown = gravityButton && !gravityNormal;
  const float lift = levelValue(kLift[0], kLift[1]) * (upsideDown ? -1.0f : 1.0f);
  // The push shrinks as the rise gets faster. With a lift of -18 and a divisor of 20 it is zero at
  // v.y = -360, since -18 + 360 / 20 = 0; beyond that it brakes. Sideways there is damping alone.
  point->applyImpulseDelta(Vector{-point->v.x / k, lift - point->v.y / k}, STEP);
}

void GameScene::stepBubbleTutorial() {
  if (special != kBubbleTutorial || noCandy || candy->bubble() == nullptr) return;
  // y grows downwards, so the candy has to rise above this line. At scale 2 on a tall screen it
  // lies at 100 * 2 + 88 = 288, the shift being added unscaled.
  const float top = kBubbleTutorialTop * scale() + (IS_TALL_SCREEN ? kTallShift : 0);
  if (candy->y < top && candy->x > kBubbleTutorialLeft * scale()) {
    special = 0;
    for (const Ref<DynamicArray>& list : {tutorials, tutorialImages}) {
      for (Object* object : *list) {
        auto* text = dynamic_cast<TutorialText*>(object);
        auto* image = dynamic_cast<GameObjectSpecial*>(object);
        const int step = text ? text->special : image ? image->special : -1;
        // A match means one of the two casts succeeded, which the static_cast relies on; an object
        // of neither type has -1 and is passed over.
        if (step == kBubbleTutorial) static_cast<BaseElement*>(object)->playTimeline(0);
      }
    }
  }
}

// The tutorial waiting for this step: its elements show, the others fade out.
void GameScene::finishTutorialStep(int step) {
  // Lanterns and box gaps call this on every catch; the check lets it act for the awaited step
  // and, with special cleared below, not again.
  if (special != step) return;
  special = 0;
  for (const Ref<DynamicArray>& list : {tutorials, tutorialImages}) {
    for (Object* object : *list) {
      auto* text = dynamic_cast<TutorialText*>(object);
      auto* image = dynamic_cast<GameObjectSpecial*>(object);
      auto* element = text ? static_cast<BaseElement*>(text) : image;
      if (element == nullptr) continue;
      const int own = text ? text->special : image->special;
      if (own == step) {
        element->playTimeline(0);
      } else if (Timeline* current = element->getCurrentTimeline()) {
        current->jumpToTrackKeyFrame(TRACK_COLOR, 2);
      }
    }
  }
}
