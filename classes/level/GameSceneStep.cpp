/*
 * Advances the level by one fixed STEP per update and feeds a played hint into it. A frame hands
 * over the touches queued by the frame before, runs the simulation, then overwrites or stores the
 * candy and bulb positions and queues the touches now due. Through the step, twoParts decides
 * which bodies are live: 0 for two separate halves, 1 for halves being pulled together, 2 for the
 * whole candy. Hooks run before the candy, halves and bulbs move, and isHandledRotation tells the
 * free spin which bodies a rope has already turned.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "classes/level/FingerCut.h"
#include "classes/level/GameScene.h"
#include "classes/level/LevelHintRecords.h"
#include "classes/level/ReplayEventRecord.h"
#include "classes/level/TouchRecord.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/widgets/Curtains.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

// The frame entry and the level's fixed step: the order of its groups and
// the first of them (clock, trails, camera, hooks and ropes, the candy and
// its halves, light bulbs). The other groups are in the GameSceneStep*.cpp
// files, the win and loss in GameSceneOutcome.cpp.

namespace {

constexpr int kRopeTakenSound = 66;
constexpr int kHalvesJoinedSound = 82;
constexpr int kBeeGrabSound = 87;

// Trails fade 10 times a second; the "ropes at once" window closes at 1 per second.
constexpr float kTrailFade = 10;
constexpr float kAtOnceFade = 1;

// The opening flight (plain / retina): the slowest speed and the distance
// at which touches come back, its acceleration, top speed and hurried speed.
constexpr float kFlightSlowest[2] = {50, 100};
constexpr float kFlightAcceleration[2] = {200, 400};
constexpr float kFlightTop[2] = {300, 600};
constexpr float kFlightHurriedTop[2] = {2700, 5400};
constexpr float kFlightHurry = 1.5f;
constexpr float kFollowSpeed = 7;

// The auto-grab reaches this much beyond the hook's radius (times the scale).
constexpr float kGrabReach = 15;
// A ghost's hook fading out takes nothing.
constexpr int kGhostHookFade = 11;

// Free spin: at most this many degrees a step, slowing by this factor.
constexpr float kSpinLimit = 5;
// Applied once a step, so about half of a spin is left after 34 steps.
constexpr float kSpinDamping = 0.98f;

// The halves are pulled together at 200 (times the scale) per second; the
// joining constraint and a light bulb's constraints are relaxed this often.
constexpr float kJoinSpeed = 200;
constexpr int kJoinPasses = 30;
constexpr int kBulbPasses = 30;
constexpr int kPuffResource = GameScene::CANDY_FX_RESOURCE;
constexpr float kPuffFrame = 0.05f;
constexpr int kPuffLastFrame = 4;

constexpr double kDegrees = 180.0 / std::numbers::pi;

float scale() { return static_cast<float>(deviceScale()); }

}  // namespace

// --- Frame entry ---------------------------------------------------------------------------------

void GameScene::update(float /*delta*/) {
  if (drawings) {
    for (Object* object : *drawings) {
      if (auto* element = dynamic_cast<BaseElement*>(object)) element->update(STEP);
    }
  }
  hintCurtains->update(STEP);
  // A popped-up drawing freezes the level: drawings and curtains above still animate, but the
  // clock, the replay and the recording stand still.
  if (drawingPoppedUp != nullptr) return;
  const bool playing =
      gameController != nullptr && !gameController->recordHint() && gameController->playHint();
  // Touches recorded before the first step were made before it: they are
  // due now, not after it. While the screen fades out to a rebuild, they
  // wait for the new level.
  const bool fadingOut = restartState == 0;
  if (playing && !fadingOut && frameNumber == 0) queueReplayTouchesUntil(0);
  // Returns before the queued touches are handed over and before the simulation, so both wait for
  // as long as the hint fingers hold the replay.
  if (pauseReplay) {
    replayUpdate(STEP);
    return;
  }
  if (playing) {
    // The order matters: a touch that begins and ends within the same step must be handled as
    // begun before it is moved or ended.
    const std::array<std::pair<DynamicArray*, void (GameSceneOwner::*)(DynamicArray*)>, 4> sets{{
        {replayTouchesBegan_.get(), &GameSceneOwner::processTouchesBegan},
        {replayTouchesMoved_.get(), &GameSceneOwner::processTouchesMoved},
        {replayTouchesEnded_.get(), &GameSceneOwner::processTouchesEnded},
        {replayTouchesCanceled_.get(), &GameSceneOwner::processTouchesCanceled},
    }};
    for (const auto& [touches, handle] : sets) {
      if (touches == nullptr || touches->count() == 0) continue;
      (gameController->*handle)(touches);
      // Emptied once handled, or the same touches would be handed over again next frame.
      touches->removeAllObjects();
    }
  }
  // This call can turn restartState from 0 to 1 when the level is rebuilt, so the test after it
  // uses the value taken before the step.
  simulationUpdate(STEP);
  if (fadingOut) return;  // the old level's steps, or the new level unstepped
  replayHintRecords();
  recordHintRecords();
  if (playing) queueReplayTouchesUntil(levelTime);
}

// The played hint's touches of this step wait in the replay sets for the
// next frame; a gesture that starts among them is shown by hint fingers and
// holds the replay until the player repeats it. The range starts where the
// last one ended, so that a touch is never due twice.
void GameScene::queueReplayTouchesUntil(float end) {
  const float start = replayQueuedUntil_;
  // After a rebuild the first range runs from minus infinity to 0, and the next from 0 to the
  // levelTime reached by the first step.
  replayQueuedUntil_ = end;
  const LevelHintRecords* hint = gameController->levelHint();
  if (hint == nullptr) return;
  const std::array<DynamicArray*, 4> sets{replayTouchesBegan_.get(), replayTouchesMoved_.get(),
                                          replayTouchesEnded_.get(), replayTouchesCanceled_.get()};
  for (TouchRecord* touch : hint->touchesInRange(start, end)) {
    // The type serves as the index into the sets, so their order must match the numbering of the
    // touch types; a type outside it is skipped.
    if (touch->type < 0 || touch->type >= static_cast<int>(sets.size())) continue;
    DynamicArray* set = sets[static_cast<size_t>(touch->type)];
    if (set != nullptr) set->addObject(touch);
    if (touch->type != TOUCH_RECORD_BEGAN) continue;
    for (ReplayEventRecord* gesture : hint->eventsAtTime(touch->time)) showHintFingers(gesture);
  }
}

void GameScene::showHintFingers(ReplayEventRecord* gesture) {
  pauseReplay = true;
  // The old finger loses its delegate before it is replaced, so that it can't call the scene back
  // if something else still holds it.
  if (hintFinger1) hintFinger1->setDelegate(nullptr);
  hintFinger1 = create<TouchableHint>(gesture, true);
  hintFinger1->setDelegate(this);
  if (!gesture->multitouch) return;
  if (hintFinger2) hintFinger2->setDelegate(nullptr);
  hintFinger2 = create<TouchableHint>(gesture, false);
  hintFinger2->setDelegate(this);
}

// A played hint puts the candy where it was recorded; a step without a
// record leaves it where the simulation put it.
void GameScene::replayHintRecords() {
  if (gameController == nullptr || !gameController->playHint()) return;
  const LevelHintRecords* hint = gameController->levelHint();
  if (hint == nullptr) return;
  if (hint->candyRecorded()) {
    // stepClock has already raised frameNumber, so the first step reads the record of frame 1.
    // recordHintRecords stores under the same number, and both must stay after the simulation to
    // agree.
    if (const CandyRecord* record = hint->candyRecord(frameNumber)) {
      if (!record->twoCandies) {
        // Only pos is written. The move of a point is pos minus prevPos, so a correction here also
        // changes the move it carries into the next step.
        if (candy) candy->matPoint->pos = record->candyPosition;
      } else {
        if (candyL) candyL->matPoint->pos = record->candyLPosition;
        if (candyR) candyR->matPoint->pos = record->candyRPosition;
      }
    }
  }
  // Only the first bulb of the list is replayed, just as only the first is recorded.
  auto* bulb = lightBulbs ? lightBulbs->objectAs<LightBulb>(0) : nullptr;
  if (hint->lampRecorded() && bulb != nullptr) {
    if (const CandyRecord* record = hint->lampRecord(frameNumber)) {
      bulb->matPoint->pos = record->candyPosition;
    }
  }
}

void GameScene::recordHintRecords() {
  if (gameController == nullptr || !gameController->recordHint()) return;
  LevelHintRecords* hint = gameController->levelHint();
  if (hint == nullptr) return;
  if (hint->candyRecorded() && candy) {
    CandyRecord record;
    if (twoParts == 2) {
      record.candyPosition = candy->matPoint->pos;
    } else {
      record.twoCandies = true;
      // A half out of play leaves its position in the record at the default.
      if (candyL && !noCandyL) record.candyLPosition = candyL->matPoint->pos;
      if (candyR && !noCandyR) record.candyRPosition = candyR->matPoint->pos;
    }
    hint->addCandyRecordForFrame(record, frameNumber);
  }
  auto* bulb = lightBulbs ? lightBulbs->objectAs<LightBulb>(0) : nullptr;
  if (hint->lampRecorded() && bulb != nullptr) {
    CandyRecord record;
    record.candyPosition = bulb->matPoint->pos;
    hint->addLampRecordForFrame(record, frameNumber);
  }
}

// --- The step
// --------------------------------------------------------------------------------------

void GameScene::simulationUpdate(float delta) {
  // Without a built level and a candy nothing below may run: later steps use the candy without
  // testing it.
  if (!levelBuilt_ || !candy) return;
  stepClock(delta);
  stepTrails(delta);
  stepCamera(delta);
  stepHooks(delta);
  stepCandy(delta);
  stepLightBulbs(delta);
  stepCreature(delta);
  stepNightLight();
  stepStars(delta);
  stepBubbles(delta);
  for (const Ref<DynamicArray>& list : {ghosts, tutorials, tutorialImages, tutorialImages2}) {
    for (Object* object : *list) {
      if (auto* element = dynamic_cast<BaseElement*>(object)) element->update(delta);
    }
  }
  stepPumps(delta);
  stepSteamTubes(delta);
  stepLanterns(delta);
  stepDiscs(delta);
  stepRockets(delta);
  stepBelts(delta);
  stepSocks(delta);
  stepSpikes(delta);
  stepBouncers(delta);
  stepBoxGaps(delta);
  stepHiddenElements(delta);
  stepWeights();
  stepBubbleLift();
  if (!noCandy) stepMouth(delta);
  // A win skips the loss check, so the rest of the step still runs; gameWon has just set noCandy.
  // A loss ends the step before the restart fade and the effects.
  const bool won = !noCandy && stepWin();
  if (!won && stepLoss()) return;
  stepBubbleTutorial();
  // A level built again stands as an opened one before its first step.
  if (stepRestartFade(delta)) return;
  stepBoundsBounce();
  stepTelekinesis(delta);
  stepEffects(delta);
  stepSleepingCreature(delta);
}

void GameScene::stepClock(float delta) {
  // Time and frame advance first, so everything later in the step sees the new values. Delayed
  // calls, such as the restart after a loss, fire from dd below, before any body has moved.
  levelTime += delta;
  frameNumber += 1;
  BaseElement::update(delta);
  dd->update(delta);
  decalsLayer->update(delta);
  if (pollenDrawer) pollenDrawer->update(delta);
}

void GameScene::stepTrails(float delta) {
  for (const Ref<DynamicArray>& cuts : fingerCuts) {
    // The index moves on only when nothing was removed, since a removal shifts the next cut into
    // the same place. A cut with a life of 1 is gone after 0.1 s.
    for (int i = 0; i < cuts->count();) {
      auto* cut = cuts->objectAs<FingerCut>(i);
      if (cut != nullptr && moveVariableToTarget(&cut->life, 0, kTrailFade, delta)) {
        cuts->removeObjectAtIndex(i);
      } else {
        ++i;
      }
    }
  }
  if (earthAnims) {
    for (Object* object : *earthAnims) {
      if (auto* earth = dynamic_cast<BaseElement*>(object)) earth->update(delta);
    }
  }
  moveVariableToTarget(&zoviAtOnceTimer, 0, kAtOnceFade, delta);
}

// The camera follows the candy; during the opening flight it speeds up in
// its first half and slows down towards the candy, and play time stands still.
void GameScene::stepCamera(float delta) {
  const ConstraintedPoint* point = candyPoint();
  const Vector p = point != nullptr ? point->pos : Vector{};
  const float w = SCREEN_WIDTH;
  const float h = SCREEN_HEIGHT;
  // A candy thrown out of the numbers (a degenerate level piles objects on
  // one point) leaves the camera where it is: the map's tiles are placed
  // from its position.
  const bool lost = !std::isfinite(p.x) || !std::isfinite(p.y);
  // The goal centres the candy but keeps the view on the map: with a screen 320 wide, a map of 480
  // and the candy at 400, min(240, 160) gives 160. The limit of 0 comes last, so a map narrower
  // than the screen sits at 0 and not at a negative place.
  const Vector goal = lost ? camera->pos
                           : Vector{std::max(std::min(p.x - w / 2, mapWidth - w), 0.0f),
                                    std::max(std::min(p.y - h / 2, mapHeight - h), 0.0f)};
  camera->moveToXYImmediate(goal.x, goal.y, false);
  // The freeze holds only a camera that already follows the candy; an opening flight still runs to
  // its end.
  if (freezeCamera && camera->type == Camera2D::CAMERA_SPEED_DELAY) {
    time += delta;
    return;
  }
  camera->update(delta);
  // calculateScore takes time away from the 30 s of the bonus, so the seconds of the opening
  // flight, which are not added, cost no points.
  if (camera->type != Camera2D::CAMERA_SPEED_CONSTANT) {
    time += delta;
    return;
  }
  const float slowest = levelValue(kFlightSlowest[0], kFlightSlowest[1]);
  const float distance = vectDistance(camera->pos, goal);
  if (distance < slowest) ignoreTouches = false;
  if (!fastenCamera) {
    const float a = levelValue(kFlightAcceleration[0], kFlightAcceleration[1]) * delta;
    // With 800 to fly, the speed rises until 400 is left and then falls, but never below the
    // slowest speed, so the camera can't stall short of the goal.
    camera->speed = distance <= initialCameraToStarDistance / 2
                        ? std::max(camera->speed - a, slowest)
                        : std::min(camera->speed + a, levelValue(kFlightTop[0], kFlightTop[1]));
  } else if (camera->speed < levelValue(kFlightHurriedTop[0], kFlightHurriedTop[1])) {
    // Multiplied once a step and tested before, so it can pass the limit: on the plain screen 300
    // becomes 450, 675, 1012.5, 1518.75, 2278.1 and then 3417.2, where it stays. A hurried flight
    // doesn't brake.
    camera->speed *= kFlightHurry;
  }
  const bool arrived =
      std::fabs(camera->pos.x - goal.x) < 1 && std::fabs(camera->pos.y - goal.y) < 1;
  // The flight also ends when touches are already allowed and the goal is farther than the slowest
  // speed's figure again, as when the candy moves away or a fast camera flies past it.
  if (arrived || (distance > slowest && !ignoreTouches)) {
    camera->type = Camera2D::CAMERA_SPEED_DELAY;
    camera->speed = kFollowSpeed;
  }
}

// --- Hooks and ropes
// -------------------------------------------------------------------------------

bool GameScene::halfInPlay(bool left) const {
  if (twoParts == 2) return false;
  return left ? (candyL && !noCandyL) : (candyR && !noCandyR);
}

void GameScene::stepHooks(float delta) {
  if (bungees->count() == 0) return;
  if (twoParts == 2) {
    // Cleared before the ropes run: the first taut rope to turn the candy or a half sets the flag,
    // which keeps a second rope from turning it in the same step.
    candy->isHandledRotation = false;
  } else {
    for (BindableGameObject* half : {candyL.get(), candyR.get()}) {
      if (half != nullptr) half->isHandledRotation = false;
    }
  }
  for (Object* object : *lightBulbs) {
    if (auto* bulb = dynamic_cast<LightBulb*>(object)) bulb->isHandledRotation = false;
  }
  // The count is taken once, so a hook added during the loop waits for the next step. The Ref
  // keeps each hook alive while it is stepped, even if the list lets go of it.
  const int hooks = bungees->count();
  for (int i = 0; i < hooks; ++i) {
    Ref<Grab> grab = bungees->objectAs<Grab>(i);
    if (grab && !stepHook(grab.get(), delta)) break;
  }
  freeSpin();
}

// Returns false only after spiderWon, which makes stepHooks leave out the remaining hooks of this
// step; every other exit returns true.
bool GameScene::stepHook(Grab* grab, float delta) {
  grab->update(delta);
  if (grab->zovi && grab->zovi->cut == -1 && boxGaps->isHoldingCandy()) {
    releaseAllRopes(true);
    return true;
  }
  if (grab->mover) {
    if (grab->zovi) {
      grab->zovi->bungeeAnchor->pos = Vector{grab->x, grab->y};
      // The pin moves along with the anchor, otherwise the anchor would stay tied to the place the
      // hook has left.
      grab->zovi->bungeeAnchor->setPin(Vector{grab->x, grab->y});
    }
    if (grab->radius != -1) grab->reCalcCircle();
  }
  // The rope held before autoGrab. One taken there is first updated and followed in the next step,
  // and the Ref keeps this one alive if the hook lets go of it meanwhile.
  const Ref<Bungee> rope = grab->zovi;
  if (rope) {
    // A cut rope lives on until its cutTime is 0. That is also how a rope dropped without fading
    // goes: dropRope only sets its cut, and it is destroyed here.
    if (rope->cut != -1 && rope->cutTime == 0) {
      grab->destroyZovi();
      return true;
    }
    rope->update(zoviPhysicsSpeed * delta);
    if (grab->hasSpider) {
      // The spider waits during the opening flight until the player's touches count again.
      const bool flying = camera->type == Camera2D::CAMERA_SPEED_CONSTANT && ignoreTouches;
      if (!flying) grab->updateSpider(delta);
      if (grab->spiderPos == -1) {
        spiderWon(grab);
        return false;
      }
    }
  }
  autoGrab(grab);
  if (rope) followRope(rope.get());
  return true;
}

void GameScene::autoGrab(Grab* grab) {
  if (grab->radius == -1 || grab->zovi || grab->hasTimeline(kGhostHookFade)) return;
  // A radius of 60 at scale 2 reaches 60 + 30 = 90. takeWithRope gives the new rope the same sum,
  // so a body is never farther away than that figure when it is taken; change both together.
  const float reach = grab->radius + kGrabReach * scale();
  const Vector hook{grab->x, grab->y};
  auto inReach = [&](BindableGameObject* object) {
    return object != nullptr && vectDistance(object->matPoint->pos, hook) <= reach;
  };
  if (twoParts == 2) {
    if (inReach(candy.get())) takeWithRope(grab, candy.get());
  } else {
    // A hook takes one body at most: the left half goes first, then the right one, then the bulbs
    // in list order, each tried only while the hook is still without a rope.
    if (!noCandyL && inReach(candyL.get())) takeWithRope(grab, candyL.get());
    if (!grab->zovi && !noCandyR && inReach(candyR.get())) takeWithRope(grab, candyR.get());
  }
  for (Object* object : *lightBulbs) {
    if (grab->zovi) break;
    auto* bulb = dynamic_cast<LightBulb*>(object);
    if (inReach(bulb)) takeWithRope(grab, bulb);
  }
}

void GameScene::takeWithRope(Grab* grab, BindableGameObject* object) {
  ConstraintedPoint* point = object->matPoint.get();
  Ref<Bungee> rope = create<Bungee>(nullptr, grab->x, grab->y, point, point->pos.x, point->pos.y,
                                    grab->radius + kGrabReach * scale());
  rope->bungeeAnchor->setPin(rope->bungeeAnchor->pos);
  grab->hideRadius = true;
  grab->setZovi(rope.get());
  KVBSoundMgr::sharedPlaySound(kRopeTakenSound);
  if (grab->mover) KVBSoundMgr::sharedPlaySound(kBeeGrabSound);
}

// A taut rope turns what it holds so that it keeps its angle to the rope.
void GameScene::followRope(Bungee* rope) {
  if (rope->parts.empty()) return;
  const Vector anchor = rope->bungeeAnchor->pos;
  const ConstraintedPoint* tail = rope->parts.back().get();
  // The direction from the held end to the anchor, in degrees: an anchor at (100, 50) and an end
  // at (100, 150) give -90.
  const auto angle =
      static_cast<float>(std::atan2(anchor.y - tail->pos.y, anchor.x - tail->pos.x) * kDegrees);
  // body carries the spin and the handled flag, while turned is the element whose rotation
  // changes. They differ only for the whole candy, where candyMain turns; a half or a bulb is
  // both.
  BindableGameObject* body = nullptr;
  GameObject* turned = nullptr;
  bool bulb = false;
  if (twoParts == 2 && candy->matPoint.get() == tail) {
    body = candy.get();
    turned = candyMain.get();
  } else {
    for (BindableGameObject* half : {candyL.get(), candyR.get()}) {
      if (twoParts != 2 && half != nullptr && half->matPoint.get() == tail) {
        body = half;
        turned = half;
      }
    }
    for (Object* object : *lightBulbs) {
      auto* light = dynamic_cast<LightBulb*>(object);
      if (light != nullptr && light->matPoint.get() == tail) {
        body = light;
        turned = light;
        bulb = true;
      }
    }
  }
  if (body == nullptr && twoParts == 2 && rope->relaxed != 0 && rope->cut == -1) {
    reportAssertion("A rope turns a body that is neither the candy nor a light bulb");
  }
  // Means something only when a body was found, which mayTurn tests as well. A bulb counts as in
  // play whenever it is held.
  const bool inPlay =
      body == candy.get() ? !noCandy : (bulb || (body == candyL.get() ? !noCandyL : !noCandyR));
  const bool mayTurn = rope->relaxed != 0 && rope->cut == -1 && body != nullptr && turned &&
                       (bulb || (inPlay && !body->isHandledRotation));
  if (!mayTurn) {
    // Forgetting the hold makes the next taut step measure the angle anew; with the old one kept,
    // the body would jump to where it stood before the rope went slack.
    rope->chosenOne = false;
    return;
  }
  const bool fresh = !rope->chosenOne;
  // A body at 10 degrees on a rope at -90 stores 100. When the rope swings to -80 the body is set
  // to 20, and lastRotateDelta becomes 10. On the first taut step the rotation comes out unchanged
  // and the delta is 0.
  if (fresh) rope->initialCandleAngle = turned->rotation - angle;
  if (bulb && !fresh) return;  // a bulb spins freely once held
  const float before = turned->rotation;
  turned->rotation = angle + rope->initialCandleAngle;
  body->lastRotateDelta = turned->rotation - before;
  body->isHandledRotation = true;
  rope->chosenOne = true;
}

void GameScene::freeSpin() {
  auto spin = [](BindableGameObject* body, GameObject* turned) {
    if (body == nullptr || turned == nullptr || body->isHandledRotation) return;
    // The limit cuts the turn, not the stored spin: a delta of 8 turns the body by 5 and leaves
    // 7.84 for the next step.
    turned->rotation += std::min(body->lastRotateDelta, kSpinLimit);
    body->lastRotateDelta *= kSpinDamping;
  };
  if (candyInPlay()) spin(candy.get(), candyMain.get());
  for (bool left : {true, false}) {
    if (halfInPlay(left)) spin((left ? candyL : candyR).get(), (left ? candyL : candyR).get());
  }
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    spin(bulb, bulb);
  }
}

// --- The candy and its halves
// ----------------------------------------------------------------------

// The element follows its point in the step, not only when drawn, so that
// the overlap tests see the same boxes whether or not frames are drawn.
void GameScene::placeAtPoint(BindableGameObject* object) {
  object->setPosition(object->matPoint->pos);
  calculateTopLeft(object);
}

void GameScene::stepCandy(float delta) {
  if (!noCandy) {
    candy->update(delta);
    // A candy held by a box gap keeps its point still, though its own update above goes on.
    if (!boxGaps->isHoldingCandy()) candy->matPoint->update(zoviPhysicsSpeed * delta);
    // In a lantern, or with a target sock, the candy's element is not set to its point and keeps
    // the position it has.
    if (!isCandyInLantern && !candy->targetSock) placeAtPoint(candy.get());
  }
  // Comes after the whole candy's update, so a candy joined in here is first simulated in the next
  // step; joinHalves places it itself.
  if (twoParts != 2 && candyL && candyR) stepHalves(delta);
}

void GameScene::stepHalves(float delta) {
  for (BindableGameObject* half : {candyL.get(), candyR.get()}) {
    half->update(delta);
    half->matPoint->update(zoviPhysicsSpeed * delta);
  }
  // Only joining halves carry the constraint between them. Relaxing both points in turn, many
  // times over, lets the pair settle near the allowed distance within one step.
  if (twoParts == 1) {
    for (int i = 0; i < kJoinPasses; ++i) {
      satisfyPointConstraints(*candyL->matPoint);
      satisfyPointConstraints(*candyR->matPoint);
    }
  }
  for (BindableGameObject* half : {candyL.get(), candyR.get()}) placeAtPoint(half);
  // partsDist shrinks from the distance at contact: 40 at scale 1 takes 0.2 s. The constraints
  // were relaxed above, so a length set here takes effect in the next step.
  if (partsDist > 0) {
    if (moveVariableToTarget(&partsDist, 0, kJoinSpeed * scale(), delta)) {
      joinHalves();
    } else {
      // Each half holds its own constraint to the other, so both lengths have to shrink together.
      candyL->matPoint->changeRestLengthToFor(partsDist, candyR->matPoint.get());
      candyR->matPoint->changeRestLengthToFor(partsDist, candyL->matPoint.get());
    }
  }
  // Contact only starts the pull, and twoParts leaving 0 keeps the constraints from being added
  // twice. CONSTRAINT_AT_MOST lets the halves come closer but not drift apart.
  if (!noCandyL && !noCandyR && twoParts == 0 && objectsIntersect(candyL.get(), candyR.get())) {
    twoParts = 1;
    partsDist = vectDistance(candyL->matPoint->pos, candyR->matPoint->pos);
    candyL->matPoint->addConstraintWithRestLengthOfType(candyR->matPoint.get(), partsDist,
                                                        CONSTRAINT_AT_MOST);
    candyR->matPoint->addConstraintWithRestLengthOfType(candyL->matPoint.get(), partsDist,
                                                        CONSTRAINT_AT_MOST);
  }
}

void GameScene::joinHalves() {
  KVBSoundMgr::sharedPlaySound(kHalvesJoinedSound);
  twoParts = 2;
  noCandy = false;
  // The halves are out of play from here on, but their objects stay: their bubbles, points and
  // ropes are read below.
  noCandyL = noCandyR = true;
  AchievementReporter::candiesUnited();
  auto ghostBubble = [this](Bubble* bubble) {
    if (bubble == nullptr) return false;
    for (Object* object : *ghosts) {
      auto* ghost = dynamic_cast<Ghost*>(object);
      if (ghost != nullptr && ghost->bubble == bubble) return true;
    }
    return false;
  };
  Bubble* left = candyL->bubble();
  Bubble* right = candyR->bubble();
  // The candy keeps one bubble: the left one if there is one, unless only the right one belongs to
  // a ghost. When both are ghosts' the left is kept, and the flag records that the second ghost is
  // to be restored.
  Bubble* taken = left != nullptr ? left : right;
  if (ghostBubble(left) && ghostBubble(right)) {
    taken = left;
    shouldRestoreSecondGhost = true;
  } else if (!ghostBubble(left) && ghostBubble(right)) {
    taken = right;
  }
  if (taken != nullptr) {
    candyBubble = taken;
    candy->setBubble(taken);
  }
  candy->lastRotateDelta = candyL->lastRotateDelta = candyR->lastRotateDelta = 0;
  ConstraintedPoint& point = *candy->matPoint;
  const ConstraintedPoint& l = *candyL->matPoint;
  const ConstraintedPoint& r = *candyR->matPoint;
  point.pos = l.pos;
  // The joined candy starts at the left half's place with the mean move of both: if the left moved
  // by 4 and the right by -2, prevPos lies 1 behind pos.
  const Vector meanMove{((l.pos.x - l.prevPos.x) + (r.pos.x - r.prevPos.x)) / 2,
                        ((l.pos.y - l.prevPos.y) + (r.pos.y - r.prevPos.y)) / 2};
  point.prevPos = vectSub(point.pos, meanMove);
  // The whole candy's turn in this step has passed, so it is placed here, or the later overlap
  // tests would meet its old box.
  placeAtPoint(candy.get());
  tieRopesToCandy();
  Ref<Animation> puff = Image::createWithResID<Animation>(kPuffResource);
  // The puff comes last, so a missing image costs only the effect and the candy is joined all the
  // same.
  if (!puff) return;
  puff->doRestoreCutTransparency();
  puff->addAnimationWithIDDelayLoopFirstLast(0, kPuffFrame, TIMELINE_NO_LOOP, 0, kPuffLastFrame);
  puff->anchor = CENTER;
  puff->setPosition(point.pos);
  puff->getTimeline(0)->setDelegate(aniPool.get());
  puff->playTimeline(0);
  aniPool->addChild(puff);
}

// The halves' ropes hold the joined candy, at the length they had.
void GameScene::tieRopesToCandy() {
  ConstraintedPoint* point = candy->matPoint.get();
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    Bungee* rope = grab != nullptr ? grab->zovi.get() : nullptr;
    // The part next to the tail is needed below, so a rope with fewer than two parts is left
    // alone.
    if (rope == nullptr || rope->parts.size() < 2) continue;
    const int count = static_cast<int>(rope->parts.size());
    ConstraintedPoint* tail = rope->tail.get();
    const bool halfTail = tail == candyL->matPoint.get() || tail == candyR->matPoint.get();
    if (!halfTail || rope->cut == count - 3) continue;
    ConstraintedPoint* before = rope->parts[static_cast<size_t>(count - 2)].get();
    // Read before the constraint is removed, since the length goes with it.
    const float rest = levelTrunc(tail->restLengthFor(before));
    tail->removeConstraint(before);
    point->addConstraintWithRestLengthOfType(before, rest, CONSTRAINT_EXACT);
    // Both references must change: releaseAllRopes finds the candy's ropes by tail, while
    // followRope looks at the last part.
    rope->tail = point;
    rope->parts.back() = point;
    rope->initialCandleAngle = 0;
    // The stored angle belonged to the half; clearing the hold makes followRope measure it again
    // for the candy.
    rope->chosenOne = false;
  }
}

void GameScene::stepLightBulbs(float delta) {
  for (Object* object : *lightBulbs) {
    auto* bulb = dynamic_cast<LightBulb*>(object);
    if (bulb == nullptr) continue;
    bulb->update(delta);
    bulb->matPoint->update(zoviPhysicsSpeed * delta);
    // The relaxing comes after the point has moved and before the bulb is placed, so the bulb
    // stands where its ropes allow. With a target sock the bulb is not placed from its point.
    for (int i = 0; i < kBulbPasses; ++i) satisfyPointConstraints(*bulb->matPoint);
    if (!bulb->targetSock) placeAtPoint(bulb);
  }
}
