/*
 * Turns finger presses, moves and lifts into actions on the level. An object that takes a press
 * usually stores the finger's index, as in touchIndex, wheelOperating or moverDragging; touchMove
 * looks for that index to drive the object, and touchUp sets the holds of the gravity switch,
 * spike bars and hooks back to -1. A finger with dragging set is cutting instead, and startPos
 * then holds the last end of its trail in screen coordinates. A paused replay sends the touch to
 * the hint fingers alone, and an open drawing is asked before the level is.
 */
#include <cmath>

#include "classes/level/FingerCut.h"
#include "classes/level/GameScene.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/SteamTube.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bungee.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Pump.h"
#include "classes/level/objects/Spikes.h"
#include "classes/progress/AchievementReporter.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Timeline.h"

// Touches of the level: each touch-down is offered to the level's objects in
// a fixed order; a finger no object claims cuts ropes along its trail. Screen
// points come in; the level point adds the camera's position.

namespace {

// A square of that side centred on c holds p: left and top edges inside,
// right and bottom edges outside.
bool inCentredSquare(Vector p, Vector c, float side) {
  const float half = side / 2;
  // With c.x at 100 and a side of 60, x counts from 70 up to but not including 130, so two squares
  // that share an edge cannot both hold the same point.
  return p.x >= c.x - half && p.x < c.x + half && p.y >= c.y - half && p.y < c.y + half;
}

float distance(Vector a, Vector b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The squares about a hook whose touches work it: a wheel's and a kickable
// hook's, a slider's and a helicopter's.
float smallHookSquare() { return levelValue(90, 180); }
// At a device scale of 2 the side is 120, which reaches 60 to each side of the hook.
float largeHookSquare() { return 60.0f * static_cast<float>(deviceScale()); }

// A button's touch zone lies where it was last drawn: a level stepped
// without drawing, or a bar moved since, places the button where its holder
// stands now before it is asked.
void placeForTouch(BaseElement* holder, BaseElement* button) {
  calculateTopLeft(holder);
  calculateTopLeft(button);
}

constexpr int kBeamBit = 4;
constexpr float kPumpPressSeconds = 0.05f;

}  // namespace

// The per-finger arrays dragging, startPos, prevStartPos and fingerCuts are indexed without
// further checks, so this test has to come before they are used.
bool GameScene::validFinger(int index) { return index >= 0 && index < FINGERS; }

// With the camera at (0, 200), the screen point (50, 30) becomes (50, 230); without a camera the
// point stays as it is.
Vector GameScene::levelPoint(float x, float y) const {
  return camera ? Vector{x + camera->pos.x, y + camera->pos.y} : Vector{x, y};
}

bool GameScene::hintFingersTakeTouch(bool (TouchableHint::*handle)(Vector), Vector point) {
  // Both hints are asked before the results are combined, so the second one sees the touch even
  // when the first has taken it.
  const bool first = hintFinger1 && (hintFinger1.get()->*handle)(point);
  const bool second = hintFinger2 && (hintFinger2.get()->*handle)(point);
  // One accepted touch is enough to drop both hints and resume play. The cut trails are cleared
  // with them, so no segment from before the pause goes on cutting.
  if (first || second) {
    hintFinger1 = nullptr;
    hintFinger2 = nullptr;
    pauseReplay = false;
    clearFingerCuts();
  }
  // True even when neither hint reacted, which keeps touches made during the pause away from the
  // level.
  return true;
}

bool GameScene::touchDown(float x, float y, int index) {
  if (pauseReplay) return hintFingersTakeTouch(&TouchableHint::handleTouchDown, Vector{x, y});
  if (drawingPoppedUp != nullptr &&
      drawingPoppedUp->onTouchDownXY(x + sceneOffset_.x, y + sceneOffset_.y))
    return true;
  if (ignoreTouches) {
    // Ignored touches still have one effect: with a camera of type 0 a press sets fastenCamera,
    // and the finger's trail is reset so that it does not cut later from a stale start.
    if (camera && camera->type == 0) {
      fastenCamera = true;
      if (validFinger(index)) {
        dragging[index] = false;
        startPos[index] = Vector{};
        prevStartPos[index] = Vector{};
      }
    }
    return true;
  }
  if (!validFinger(index)) return true;
  const Vector p = levelPoint(x, y);
  // A belt's claim lets the walk go on to the objects over it.
  const bool beltTook = touchDownOnBelts(p, index);
  // From here the order decides which of several overlapping objects gets the finger. Each helper
  // answers true once it has claimed the touch, and that ends the walk.
  if (touchDownOnSwitchOrCandy(x, y, p, index)) return true;
  if (touchDownOnSpikesOrPump(x, y, p, index)) return true;
  if (handleSteamTubeTouch(x, y, index)) {
    // The tube's press is measured from here: releasePressIfDragged cancels it once the finger has
    // moved too far from startPos.
    startPos[index] = Vector{x, y};
    return true;
  }
  if (handleLanternTouch(x, y)) return true;
  // The belt's claim counts only now, so candy, bubbles, spikes, pumps, tubes and lanterns win
  // over the belt, while drawings, discs, hooks, ghosts and rope cutting lose to it.
  if (beltTook) return true;
  if (touchDownOnDrawing(p, index)) return true;
  if (touchDownOnDisc(p, index)) return true;
  if (touchDownOnHook(p, index)) return true;
  if (touchDownOnGhost(p)) return true;
  // Only the first finger works the beam, and only with a touch nothing above has claimed. There
  // is no return here, so the same finger also starts a cutting trail.
  if (index == 0 && (activeSuperPower & kBeamBit) != 0) antimagnetTime = 0;
  if (!dragging[index]) {
    dragging[index] = true;
    startPos[index] = Vector{x, y};
    prevStartPos[index] = Vector{x, y};
  }
  return true;
}

bool GameScene::touchDownOnSwitchOrCandy(float x, float y, Vector p, int index) {
  if (gravityButton) {
    // The switch has one child for each state, and the one for the current state is the button
    // that is tested. The press only notes the finger; touchUp does the toggling.
    auto* shown =
        dynamic_cast<GenericButton*>(gravityButton->getChild(gravityButton->on() ? 1 : 0));
    if (shown != nullptr) placeForTouch(gravityButton.get(), shown);
    if (shown != nullptr && shown->isInTouchZoneXYForTouchDown(p.x, p.y, true)) {
      gravityTouchDown = index;
      return true;
    }
  }
  if (candy && candy->matPoint) {
    ConstraintedPoint* point = candy->matPoint.get();
    // Each tap takes 3 off a weight above 1: a candy of weight 7 goes to 4, then to 1, where its
    // colour turns plain white. At 1 the candy no longer claims the tap, which passes on to the
    // bubbles and the rest.
    if (inCentredSquare(p, point->pos, levelValue(60, 120)) && point->weight() > 1) {
      point->setWeight(point->weight() - 3);
      if (point->weight() == 1) candy->color = RGBAColor{1, 1, 1, 1};
      return true;
    }
  }
  if (handleBoxGapTouch(x, y)) return true;
  // Read after handleBoxGapTouch has declined the touch: while the gaps hold the candy, its bubble
  // cannot be popped by a tap.
  const bool gapHolds = boxGaps && boxGaps->isHoldingCandy();
  if (candyBubble && !gapHolds && handleBubbleTouch(candy.get(), x, y)) return true;
  // The halves' bubbles are asked only while twoParts is not 2; the whole candy's bubble above
  // does not depend on it.
  if (twoParts != 2) {
    if (candyBubbleL && handleBubbleTouch(candyL.get(), x, y)) return true;
    if (candyBubbleR && handleBubbleTouch(candyR.get(), x, y)) return true;
  }
  if (lightBulbs) {
    for (Object* object : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(object);
      if (bulb != nullptr && bulb->bubble() != nullptr && handleBubbleTouch(bulb, x, y))
        return true;
    }
  }
  return false;
}

bool GameScene::touchDownOnSpikesOrPump(float x, float y, Vector p, int index) {
  if (spikes) {
    for (Object* object : *spikes) {
      auto* bar = dynamic_cast<Spikes*>(object);
      // A bar already held by a finger is passed over, so a second finger cannot take over its
      // button or overwrite touchIndex.
      if (bar == nullptr || !bar->rotateButton || bar->touchIndex != -1) continue;
      placeForTouch(bar, bar->rotateButton.get());
      if (bar->rotateButton->onTouchDownXY(p.x, p.y)) {
        bar->touchIndex = index;
        return true;
      }
    }
  }
  if (pumps) {
    for (Object* object : *pumps) {
      auto* pump = dynamic_cast<Pump*>(object);
      if (pump == nullptr) continue;
      calculateTopLeft(pump);  // its box where it stands now, drawn or not
      if (pointInGameObject(pump, p.x, p.y)) {
        // The press starts as a short timer instead of acting at once, which leaves
        // releasePressIfDragged time to cancel it. startPos is set for that distance check, while
        // dragging stays unset so the finger cuts no ropes.
        pump->pumpTouchTimer = kPumpPressSeconds;
        pump->pumpTouch = index;
        startPos[index] = Vector{x, y};
        return true;
      }
    }
  }
  return false;
}

// A tap on a hidden drawing opens it (one at a time): it then takes every
// touch until it has closed.
bool GameScene::touchDownOnDrawing(Vector p, int index) {
  if (drawingPoppedUp != nullptr || !drawings) return false;
  for (Object* object : *drawings) {
    auto* drawing = dynamic_cast<Drawing*>(object);
    if (drawing == nullptr) continue;
    calculateTopLeft(drawing);
    if (p.x < drawing->drawX || p.x >= drawing->drawX + drawing->width || p.y < drawing->drawY ||
        p.y >= drawing->drawY + drawing->height) {
      continue;
    }
    drawingPoppedUp = drawing;
    drawing->showDrawing();
    // The tap that opens the drawing must not go on as a cutting trail.
    dragging[index] = false;
    // A popup that cannot open (its pictures missing) must not hold the
    // level still for ever.
    if (!drawing->drawingVisible) drawingPoppedUp = nullptr;
    return true;
  }
  return false;
}

bool GameScene::touchDownOnHook(Vector p, int index) {
  if (!bungees) return false;
  const float smallBox = smallHookSquare();
  const float largeBox = largeHookSquare();
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab == nullptr) continue;
    const Vector at{grab->x, grab->y};
    // The wheel is tested before the other kinds of hook and ends the walk, so a hook that has a
    // wheel and also slides is turned, not moved, inside the small square.
    if (grab->wheel && inCentredSquare(p, at, smallBox)) {
      grab->handleWheelTouch(p);
      grab->wheelOperating = index;
      return true;
    }
    // The anchor is the first part of the rope, so a hook without a rope, or with an empty one,
    // cannot be kicked.
    if (grab->kickable && grab->zovi && !grab->zovi->parts.empty()) {
      ConstraintedPoint* anchor = grab->zovi->parts[0].get();
      if (!grab->kicked && inCentredSquare(p, at, smallBox)) {
        anchor->setPin(Vector{-1, -1});
        anchor->setWeight(0.1f);
        grab->kicked = true;
      } else if (grab->kicked) {
        // The anchor is pinned at its present position, not back at the hook's own.
        anchor->setPin(anchor->pos);
        grab->kicked = false;
        anchor->setWeight(0.02f);
      }
    }
    if (grab->moveLength > 0 && inCentredSquare(p, at, largeBox)) {
      grab->moverDragging = index;
      return true;
    }
    // Unlike the wheel and the slider, this does not claim the touch, so later objects are still
    // asked and a trail may begin. The finger does not cut while it holds the hook, because
    // touchMove tries moveHeldHook before cutAlongTrail.
    if (grab->helicopter && inCentredSquare(p, at, largeBox)) grab->heliTouched = index;
  }
  return false;
}

// Answers whether a press at p falls in a square that works this hook, without changing anything.
// The squares must stay the same as those in touchDownOnHook, or the two will disagree about the
// same touch.
bool GameScene::hookOwnsTouch(const Grab& grab, Vector p) {
  const Vector at{grab.x, grab.y};
  if ((grab.wheel || grab.kickable) && inCentredSquare(p, at, smallHookSquare())) return true;
  return (grab.moveLength > 0 || grab.helicopter) && inCentredSquare(p, at, largeHookSquare());
}

bool GameScene::touchMove(float x, float y, int index) {
  if (pauseReplay) return hintFingersTakeTouch(&TouchableHint::handleTouchMove, Vector{x, y});
  if (drawingPoppedUp != nullptr &&
      drawingPoppedUp->onTouchMoveXY(x + sceneOffset_.x, y + sceneOffset_.y))
    return true;
  if (!validFinger(index) || ignoreTouches) return true;
  slastTouch = Vector{x, y};
  const Vector p = levelPoint(x, y);
  if (spikes) {
    for (Object* object : *spikes) {
      auto* bar = dynamic_cast<Spikes*>(object);
      if (bar == nullptr || bar->touchIndex != index || !bar->rotateButton) continue;
      placeForTouch(bar, bar->rotateButton.get());
      if (bar->rotateButton->onTouchMoveXY(p.x, p.y)) return true;
      // The button has let go of the finger, so the bar forgets it as well; otherwise lifting it
      // would still reach the button through releaseSpikeButtons. The move then goes on to the
      // other objects.
      bar->touchIndex = -1;
    }
  }
  // Has to run before cutAlongTrail, which moves startPos up to the current point and would leave
  // no distance to measure.
  releasePressIfDragged(x, y, index);
  if (touchMoveOnBelts(p, index)) return true;
  if (turnHeldDisc(p, index)) return true;
  if (moveHeldHook(p, index)) return true;
  if (dragging[index]) cutAlongTrail(x, y, index);
  return true;
}

void GameScene::releasePressIfDragged(float x, float y, int index) {
  const float slack = 9.0f * static_cast<float>(deviceScale());
  // At a device scale of 2 the slack is 18: a press survives a wobble of exactly 18 and is
  // cancelled beyond it. Both points are screen points, so a moving camera does not count as a
  // drag.
  if (distance(Vector{x, y}, startPos[index]) <= slack) return;
  if (pumps) {
    for (Object* object : *pumps) {
      auto* pump = dynamic_cast<Pump*>(object);
      if (pump != nullptr && pump->pumpTouch == index && pump->pumpTouchTimer > 0) {
        // Only a timer still running is zeroed; a press whose time has run out is left alone.
        pump->pumpTouchTimer = 0;
      }
    }
  }
  if (tubes) {
    for (Object* object : *tubes) {
      auto* tube = dynamic_cast<SteamTube*>(object);
      if (tube != nullptr && tube->touch == index && tube->touchTimer > 0) tube->touchTimer = 0;
    }
  }
}

bool GameScene::moveHeldHook(Vector p, int index) {
  if (!bungees) return false;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab == nullptr) continue;
    ConstraintedPoint* anchor =
        grab->zovi && !grab->zovi->parts.empty() ? grab->zovi->parts[0].get() : nullptr;
    if (grab->wheel && grab->wheelOperating == index) {
      grab->handleWheelRotate(p);
      return true;
    }
    if (grab->helicopter && grab->heliTouched == index) {
      grab->setPosition(p);
      if (anchor != nullptr) {
        // Position and pin move together with the hook, so that the rope's first part follows it
        // instead of staying pinned at the old place.
        anchor->pos = p;
        anchor->setPin(p);
      }
      return true;
    }
    if (grab->moveLength > 0 && grab->moverDragging == index) {
      float& along = grab->moveVertical ? grab->y : grab->x;
      // The slider follows the finger along one axis within its limits: between 100 and 200, a
      // finger at 250 puts it at 200 and one at 50 puts it at 100.
      along = std::max(std::min(grab->moveVertical ? p.y : p.x, grab->maxMoveValue),
                       grab->minMoveValue);
      if (anchor != nullptr) {
        anchor->pos = Vector{grab->x, grab->y};
        anchor->setPin(anchor->pos);
      }
      // The circle was laid out around the old place; a radius of -1 skips this step.
      if (grab->radius != -1) grab->reCalcCircle();
      return true;
    }
  }
  return false;
}

void GameScene::cutAlongTrail(float x, float y, int index) {
  const Vector offset = camera ? camera->pos : Vector{};
  Ref<FingerCut> cut = create<FingerCut>();
  // Both ends get the camera's present offset, so the segment is stored in level coordinates and
  // stays over the same spot when the camera moves on. With the camera at (0, 100), a move from
  // (10, 10) to (20, 10) cuts from (10, 110) to (20, 110).
  cut->start = Vector{startPos[index].x + offset.x, startPos[index].y + offset.y};
  cut->end = Vector{x + offset.x, y + offset.y};
  cut->startSize = 5;
  cut->endSize = 5;
  cut->c = RGBAColor{1, 1, 1, 1};
  cut->life = 1;
  if (!fingerCuts[index]) fingerCuts[index] = create<DynamicArray>();
  fingerCuts[index]->addObject(cut);
  // Older segments still on screen keep cutting ropes that swing into them.
  int cutCount = 0;
  for (Object* object : *fingerCuts[index]) {
    if (auto* segment = dynamic_cast<FingerCut*>(object)) {
      cutCount += cutWithLine(segment->start, segment->end);
    }
  }
  if (cutCount > 0) countCuts(cutCount);
  prevStartPos[index] = startPos[index];
  // The next segment starts where this one ended, so the trail has no gaps between moves.
  startPos[index] = Vector{x, y};
}

void GameScene::countCuts(int cutCount) {
  freezeCamera = false;
  // Cuts made while the timer runs add up to one combo, and each new cut restarts it. Two ropes
  // cut together report 2; a third cut before the timer runs out reports 3, while one cut after it
  // reports 1.
  if (ropesCutAtOnce < 1 || zoviAtOnceTimer <= 0) {
    ropesCutAtOnce = cutCount;
  } else {
    ropesCutAtOnce += cutCount;
  }
  zoviAtOnceTimer = 0.03f;
  ++ropesCutFromLevelStart;
  AchievementReporter::ropeCut(ropesCutAtOnce);
}

bool GameScene::touchUp(float x, float y, int index) {
  if (pauseReplay) return hintFingersTakeTouch(&TouchableHint::handleTouchUp, Vector{x, y});
  if (drawingPoppedUp != nullptr &&
      drawingPoppedUp->onTouchUpXY(x + sceneOffset_.x, y + sceneOffset_.y))
    return true;
  if (ignoreTouches || !validFinger(index)) return true;
  dragging[index] = false;
  const Vector p = levelPoint(x, y);
  if (touchUpOnBelts(p, index)) return true;
  if (gravityTouchDown == index) {
    auto* shown =
        gravityButton
            ? dynamic_cast<GenericButton*>(gravityButton->getChild(gravityButton->on() ? 1 : 0))
            : nullptr;
    if (shown != nullptr) placeForTouch(gravityButton.get(), shown);
    // The toggle needs the lift to fall on the button too; sliding off before lifting cancels the
    // press. The hold is dropped in both cases.
    if (shown != nullptr && shown->isInTouchZoneXYForTouchDown(p.x, p.y, false)) {
      gravityButton->toggle();
      onButtonPressed(0);
    }
    gravityTouchDown = -1;
  }
  if (releaseSpikeButtons(p, index)) return true;
  releaseDiscs(index);
  if (bungees) {
    for (Object* object : *bungees) {
      auto* grab = dynamic_cast<Grab*>(object);
      if (grab == nullptr) continue;
      if (grab->heliTouched == index) grab->heliTouched = -1;
      if (grab->wheelOperating == index) grab->wheelOperating = -1;
      if (grab->moverDragging == index) grab->moverDragging = -1;
    }
  }
  if (index == 0 && (activeSuperPower & kBeamBit) != 0) endBeam();
  return true;
}

// The first finger lifted: the casting creature stops pulling and the beam
// goes out.
void GameScene::endBeam() {
  Timeline* casting = targetex ? targetex->getCurrentTimeline() : nullptr;
  // The creature changes animation only if timeline 2 is still playing, so a lift after the
  // casting has ended does not restart timeline 1. The flash is switched off regardless.
  if (casting != nullptr && targetex->getCurrentTimelineIndex() == 2 &&
      casting->state == TIMELINE_PLAYING) {
    if (target) target->visible = false;
    targetex->visible = true;
    targetex->playTimeline(1);
  }
  if (antimagnetFlash) antimagnetFlash->setIsActive(false);
}

bool GameScene::releaseSpikeButtons(Vector p, int index) {
  if (!spikes) return false;
  for (Object* object : *spikes) {
    auto* bar = dynamic_cast<Spikes*>(object);
    if (bar == nullptr || bar->touchIndex != index) continue;
    // Cleared before the button is asked, so the bar is free for another finger whatever the
    // button answers, even when it has no button.
    bar->touchIndex = -1;
    if (!bar->rotateButton) continue;
    placeForTouch(bar, bar->rotateButton.get());
    if (bar->rotateButton->onTouchUpXY(p.x, p.y)) return true;
  }
  return false;
}
