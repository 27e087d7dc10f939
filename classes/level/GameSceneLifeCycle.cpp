/*
 * Replaces one level with another, keeping the level in play until a new one has been accepted.
 * reload() and loadNextMap() only start a load; xmlLoaderFinishedWithFromWithSuccess() takes the
 * answer, and either rolls GameRoot back or stores the map there and restarts through hide() and
 * show(), or starts the restart dim. pendingAdvance_ ties the two halves together: it holds the
 * level and map name to return to while an advance is unsettled. levelBuilt_ makes hide() harmless
 * to repeat. The timeline callbacks pass the picture between target and targetex, depending on
 * whether a booster is active.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "classes/level/FingerCut.h"
#include "classes/level/GameScene.h"
#include "classes/level/LevelFile.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/BoundsAnimations.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/Lantern.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/Curtains.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/net/URLUtils.h"
#include "tillerkit/visual/ActionData.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// How a level enters and leaves the scene: tear-down, restart, reload, the
// next level and the loader's answer; the opening camera; the creature's
// timeline callbacks; and the small presentation operations.

namespace {

// White at zero alpha, so that a fade from kWhite changes the opacity and not the hue.
constexpr RGBAColor kTransparent{1, 1, 1, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};

constexpr int kMagnetIdleSound = 112;
// Index of the last level of a box: it has no next one.
constexpr int kLastLevel = LevelFile::LEVELS_PER_PACK - 1;

// The opening flight flies at constant speed.
constexpr float kFlightSpeed = 10;

// The earth pictures of the gravity box: where they stand, how they turn.
constexpr int kEarthQuad = 88;
// This quad lends only its offset as a position; the picture drawn is kEarthQuad of STAR_RESOURCE.
constexpr int kEarthPlaceResource = 298;
constexpr int kEarthPlaceQuad = 3;
// Seconds for a half turn.
constexpr float kEarthTurn = 0.3f;

// Languages the tutorials are written in; any other player reads English.
constexpr std::array<std::string_view, 12> kTutorialLanguages = {
    "en", "ru", "de", "fr", "br", "ja", "ko", "zh", "es", "it", "nl", "tr"};

// The creature's booster form: quad shown while it casts.
constexpr int kCastingQuad = 16;
// A timeline of targetex, while kCreatureSleeping is one of target: the two elements number their
// timelines separately.
constexpr int kCreatureCasting = 5;
constexpr int kCreatureSleeping = 11;
constexpr int kSleepLetterPause = 4;

// Trails fade at this rate while a hint gesture is shown.
constexpr float kReplayTrailFade = 7;
constexpr float kRestartDim = 0.15f;
constexpr float kInfoPopupDelay = 0.3f;

// Compares by identity. A null list answers false, so a timeline callback may ask after
// releaseLevel() has dropped the list.
bool isOneOf(const DynamicArray* list, const Object* object) {
  return list != nullptr && object != nullptr && list->getObjectIndex(object) >= 0;
}

}  // namespace

// --- Tear-down and rebuilding ------------------------------------------------------------------

void GameScene::hide() {
  // A second call does nothing: the counts below are reported once per built level, and restart()
  // works even when no level stands.
  if (!levelBuilt_) return;
  KVBSoundMgr::sharedStopSound(kMagnetIdleSound);
  if (gravityButton) removeChild(gravityButton.get());
  if (blackView) {
    forceSpUsing = false;
    removeChild(blackView.get());
    blackView = nullptr;
  }
  if (ropesCutFromLevelStart >= 1) {
    postGameEventToAnalyticsAndAdditionalParams("LEVSCR_ROPES_CUT",
                                                {{"ropes_cut", ropesCutFromLevelStart}});
  }
  if (starsCollected >= 1) {
    postGameEventToAnalyticsAndAdditionalParams("LEVSCR_STARS_COLLECTED",
                                                {{"stars_collected", starsCollected}});
  }
  // Must come before releaseLevel(), while the boosters' effects and the candy still exist.
  disableAllSuperpowers();
  releaseLevel();
  levelBuilt_ = false;
}

// Everything a level made goes; the lists first, so that ropes let go of the
// candy before it goes.
void GameScene::releaseLevel() {
  // These lists are emptied while the candy is still held; the lists themselves are dropped
  // further down.
  for (const Ref<DynamicArray>& list :
       {stars, bubbles, bouncers, bungees, pumps, socks, tubes, lightBulbs}) {
    if (list) list->removeAllObjects();
  }
  pollenDrawer = nullptr;
  // The layer outlives the level and only loses its children; showBoundsAnimation() uses it
  // without a null check.
  decalsLayer->removeAllChilds();
  earthAnims = nullptr;
  magnetEffect = nullptr;
  candy = candyL = candyR = nullptr;
  candyMain = candyTop = nullptr;
  candyBlink = nullptr;
  // Pointers, because a braced list holds copies: nulling a copied Ref would leave the member
  // holding its list.
  for (Ref<DynamicArray>* list :
       {&razors,         &spikes,         &bungees,         &stars,          &bubbles,
        &pumps,          &rockets,        &socks,           &bouncers,       &loads,
        &rotatedCircles, &ghosts,         &transporters,    &hiddenElements, &tubes,
        &lightBulbs,     &tutorialImages, &tutorialImages2, &tutorials,      &drawings}) {
    *list = nullptr;
  }
  // Lanterns sit in a list belonging to their class, not to the scene, so dropping the scene's
  // members would leave them for the next level's touches to find.
  Lantern::removeAllLanterns();
  boxGaps = nullptr;
  transporterObjects.clear();
  antimagnetFlash = nullptr;
  bounceFlash = nullptr;
  superpowerTip = nullptr;
  target = targetex = nullptr;
  blink = nullptr;
  zz1 = zz2 = nullptr;
  support = nullptr;
  gravityButton = nullptr;
  // Plain pointers that keep nothing alive; left set, they could point at bubbles that went with
  // the list above.
  candyBubble = candyBubbleL = candyBubbleR = nullptr;
  drawingPoppedUp = nullptr;
}

void GameScene::restart() {
  hide();
  show();
}

void GameScene::reload() {
  // Delayed calls still waiting, such as revealCandyFromLantern() or offerSuperpowersInfo(), would
  // otherwise strike the reloaded level.
  dd->cancelAllDispatches();
  levelTime = 0;
  frameNumber = 0;
  // Below any finite time, whereas 0 would equal the levelTime just reset.
  replayQueuedUntil_ = -std::numeric_limits<float>::infinity();
  pauseReplay = false;
  // Both fingers go: a second finger left behind would stay on the screen.
  for (Ref<TouchableHint>* finger : {&hintFinger1, &hintFinger2}) {
    // Cleared before the reference goes, so a finger still held elsewhere cannot call back into
    // the scene.
    if (*finger) (*finger)->setDelegate(nullptr);
    *finger = nullptr;
  }
  // No advance is recorded here, because the level and map name do not change.
  const GameRoot& root = GameRoot::current();
  if (root.isPicker()) {
    loadFromPickerServer(root.getMapName());
  } else {
    loadMapNamed(LevelFile::nameForPackLevel(root.getPack(), root.getLevel()));
  }
}

// GameRoot moves on before the load is answered, so the old level and name are captured first and
// restored by undoAdvance() if the load fails.
void GameScene::loadNextMap() {
  dd->cancelAllDispatches();
  // No real distance is negative, so -1 marks it as unset; startCamera() writes a real one only
  // for a map larger than the screen.
  initialCameraToStarDistance = -1;
  // Sends the loader's answer straight to restart() instead of through the dim.
  animateRestartDim = false;
  levelTime = 0;
  frameNumber = 0;
  replayQueuedUntil_ = -std::numeric_limits<float>::infinity();
  GameRoot& root = GameRoot::current();
  const Advance before{root.getLevel(), root.getMapName()};
  if (!root.isPicker()) {
    // Levels count from 0: in a pack of 10, index 9 would already be the last.
    if (root.getLevel() >= kLastLevel) {
      reportAssertion("The last level of a box has no next level");
      return;
    }
    const std::string name = LevelFile::nameForPackLevel(root.getPack(), root.getLevel() + 1);
    // Leaves before anything is recorded or changed in GameRoot, so there is nothing to undo.
    if (name.empty()) return;
    // Set before the load starts, so that even an immediate refusal finds what to restore.
    pendingAdvance_ = before;
    root.setLevel(root.getLevel() + 1);
    root.setMapName(name);
    loadMapNamed(name);
    return;
  }
  // The development list: the name after the current one, or the current
  // one again at the end of the list.
  const std::vector<std::string> list = root.getMapsList();
  // With a list of a, b, c: b leads to c, c loads c again, and a name missing from the list also
  // loads itself again. The list is a local copy, so changing GameRoot leaves the iterators valid.
  auto current = std::find(list.begin(), list.end(), before.mapName);
  pendingAdvance_ = before;
  if (current != list.end() && current + 1 != list.end()) root.setMapName(*(current + 1));
  loadFromPickerServer(root.getMapName());
}

// Returns before the level is there: the outcome arrives in
// xmlLoaderFinishedWithFromWithSuccess().
void GameScene::loadMapNamed(const std::string& name) {
  if (name.empty()) {
    undoAdvance();
    return;
  }
  tempLoader->loadFromBundle(name);
}

// Levels of the development list come from the picker server named in the
// configuration, over https only; without one nothing is loaded.
void GameScene::loadFromPickerServer(const std::string& name) {
  // Filled in by pickerServerURL(); an empty address means refusal, and this text says why.
  std::string refusal;
  const std::string url = LevelFile::pickerServerURL(name, refusal);
  if (url.empty()) {
    reportAssertion("No level loaded from the picker: " + refusal);
    undoAdvance();
    return;
  }
  tempLoader->loadAuthUserPass(url, "", "");
}

// Both the bundle and the picker route end here. An empty refusal reason means the file is
// accepted, and nothing of the current level is touched before that is known.
void GameScene::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                                     bool success) {
  const std::string refusal = LevelFile::refusalReason(root, success);
  if (!refusal.empty()) {
    // The level being played stays.
    LevelFile::reportRefused("Level file \"" + urlForLog(url) + "\" refused: " + refusal);
    undoAdvance();
    return;
  }
  // The advance is now final. Left pending, it would let a later failed reload throw the player
  // back a level.
  pendingAdvance_.reset();
  GameRoot& gameRoot = GameRoot::current();
  gameRoot.setMap(root);
  // The check gets the bytes as received, not the parsed tree; a loader without data passes an
  // empty string.
  gameRoot.checkLevelFile(tempLoader->receivedData ? *tempLoader->receivedData : std::string());
  if (animateRestartDim) {
    animateLevelRestart();
  } else {
    restart();
  }
}

// Does nothing without a pending advance, so each failure path may call it, including those
// reached from reload().
void GameScene::undoAdvance() {
  if (!pendingAdvance_) return;
  GameRoot& root = GameRoot::current();
  root.setLevel(pendingAdvance_->level);
  root.setMapName(pendingAdvance_->mapName);
  pendingAdvance_.reset();
}

// Only sets the dim going; the old level still stands when this returns.
void GameScene::animateLevelRestart() {
  restartState = 0;
  dimTime = kRestartDim;
  if (gameSceneDelegate_ != nullptr) {
    dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::offerSuperpowersInfo),
                                          nullptr, kInfoPopupDelay);
  }
}

void GameScene::offerSuperpowersInfo() {
  // Asked again because the delegate may have been cleared during the delay.
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->showSuperpowersInfoPopup();
}

void GameScene::postGameEventToAnalyticsAndAdditionalParams(const std::string& event,
                                                            const PlistValue::Dictionary& extra) {
  const GameRoot& root = GameRoot::current();
  PlistValue::Dictionary parameters{
      {"level", std::to_string(pack) + "-" + std::to_string(root.getLevel())},
      {"superpowers_enabled", superpowerUsed}};
  // Added last, so an extra parameter with the same key replaces the standard one.
  for (const auto& [key, value] : extra) parameters[key] = value;
  AnalyticsEvents::current().logEvent(event, parameters);
}

// --- Camera ----------------------------------------------------------------------------------

void GameScene::startCamera() {
  const float w = SCREEN_WIDTH;
  const float h = SCREEN_HEIGHT;
  // A map that fits both ways needs no flight: touches work at once and
  // initialCameraToStarDistance is left as it was.
  if (mapWidth <= w && mapHeight <= h) {
    ignoreTouches = false;
    camera->moveToXYImmediate(0, 0, true);
    return;
  }
  ignoreTouches = true;
  fastenCamera = false;
  camera->type = Camera2D::CAMERA_SPEED_CONSTANT;
  camera->speed = kFlightSpeed;
  cameraMoveMode = 0;
  const ConstraintedPoint* point = candyPoint();
  // Without a candy point the flight aims as if the candy lay at the origin.
  const Vector p = point != nullptr ? point->pos : Vector{};
  // The flight starts at the far side of the map from the candy.
  Vector start{0, 0};
  if (mapWidth > w) {
    // On a map 960 wide and a screen 320 wide, a candy at 700 is past the middle (480), so the
    // flight starts at 0; a candy at 200 starts it at 640. When both sides exceed the screen only
    // x is chosen and y starts at 0.
    start.x = static_cast<double>(p.x) > static_cast<double>(mapWidth) / 2 ? 0 : mapWidth - w;
  } else {
    start.y = static_cast<double>(p.y) > static_cast<double>(mapHeight) / 2 ? 0 : mapHeight - h;
  }
  // Centres the candy, then keeps the view inside the map: 700 gives min(540, 640) = 540. The
  // outer max must win, since a map narrower than the screen makes mapWidth - w negative, and the
  // goal is then 0.
  const Vector goal{std::max(0.0f, std::min(p.x - w / 2, mapWidth - w)),
                    std::max(0.0f, std::min(p.y - h / 2, mapHeight - h))};
  camera->moveToXYImmediate(start.x, start.y, true);
  // Reads camera->pos, so it has to follow the jump to the start.
  initialCameraToStarDistance = vectDistance(camera->pos, goal);
}

// --- Presentation ----------------------------------------------------------------------------

void GameScene::updateHintCurtains() {
  if (gameController != nullptr && gameController->playHint()) {
    hintCurtains->show();
  } else {
    hintCurtains->hide(true);
  }
}

void GameScene::replayUpdate(float delta) {
  for (const Ref<DynamicArray>& cuts : fingerCuts) {
    for (int i = 0; i < cuts->count();) {
      auto* cut = cuts->objectAs<FingerCut>(i);
      // True once the life has reached 0. The index then stays put, because the next cut slides
      // into the freed place and would otherwise be skipped.
      if (cut != nullptr && moveVariableToTarget(&cut->life, 0, kReplayTrailFade, delta)) {
        cuts->removeObjectAtIndex(i);
      } else {
        ++i;
      }
    }
  }
  for (const Ref<TouchableHint>& finger : {hintFinger1, hintFinger2}) {
    if (finger) finger->update(delta);
  }
}

void GameScene::showGreeting() {
  // A greeting would replace the sleeping timeline started by goTargetSleep().
  if (!sleep && target) target->playTimeline(CREATURE_GREETING);
}

void GameScene::doCandyBlink() {
  if (candyBlink) candyBlink->playTimeline(0);
}

void GameScene::goTargetSleep() {
  sleep = true;
  if (target) target->playTimeline(kCreatureSleeping);
  for (Image* letter : {zz1.get(), zz2.get()}) {
    if (letter != nullptr) letter->visible = true;
  }
  // The letters start in different states, 0 and 4, with both clocks at 0, so they do not move in
  // step.
  zz_state1 = 0;
  zz_state2 = kSleepLetterPause;
  zz_time1 = zz_time2 = 0;
  currentTimeToPlaySleepSound = 0;
}

// Layers of the map's glowing frame pulse one after another, each once a second.
void GameScene::showBoundsAnimation() {
  Ref<BaseElement> bounds = create<BaseElement>();
  // The name is the only handle kept: hideBoundsAnimation() finds the frame by it.
  bounds->setName("bounds");
  bounds->width = SCREEN_WIDTH;
  bounds->height = SCREEN_HEIGHT;
  decalsLayer->addChild(bounds);
  const int layers = IS_IPAD || IS_RETINA ? 6 : 4;
  for (int i = 0; i < layers; ++i) {
    Ref<BaseElement> layer = BoundsAnimations::createWithWidthHeight(static_cast<int>(mapWidth),
                                                                     static_cast<int>(mapHeight));
    layer->blendingMode = BLENDING_ADDITIVE;
    // Keeps a layer unseen while it waits for its first pulse.
    layer->color = kTransparent;
    Ref<Timeline> pulse = Timeline::createWithMaxKeyFramesOnTrack(2);
    pulse->setTimelineLoopType(TIMELINE_REPLAY);
    // Over one second a layer fades from opaque to clear while shrinking from 1.1 to 0.89 of its
    // size, then jumps back and repeats.
    pulse->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_IMMEDIATE));
    pulse->addKeyFrame(KeyFrame::makeColor(1, kTransparent, FRAME_TRANSITION_LINEAR));
    pulse->addKeyFrame(KeyFrame::makeScale(0, 1.1f, 1.1f, FRAME_TRANSITION_IMMEDIATE));
    pulse->addKeyFrame(KeyFrame::makeScale(1, 0.89f, 0.89f, FRAME_TRANSITION_LINEAR));
    Ref<Timeline> delay = Timeline::createWithMaxKeyFramesOnTrack(1);
    // Spreads the starts evenly over the one-second pulse: four layers begin at 0, 0.25, 0.5 and
    // 0.75. Timeline 1 is only this wait; its action starts the repeating timeline 0 on the same
    // layer.
    delay->addKeyFrame(makeSingleAction(static_cast<float>(i) / static_cast<float>(layers),
                                        layer.get(), ACTION_PLAY_TIMELINE, 0, 0));
    layer->addTimelineWithID(pulse, 0);
    layer->addTimelineWithID(delay, 1);
    layer->playTimeline(1);
    bounds->addChild(layer);
  }
}

void GameScene::hideBoundsAnimation() {
  if (decalsLayer->getChildWithName("bounds") != nullptr)
    decalsLayer->removeChildWithName("bounds");
}

void GameScene::hideAntimagnetAnimation() {
  if (antimagnetFlash) antimagnetFlash->setIsActive(false);
}

void GameScene::stopTargetExAnims() {
  // A visible target means the booster form is not standing in for it, so there is nothing to
  // stop.
  if (!target || target->visible) return;
  target->visible = true;
  if (!targetex) return;
  targetex->visible = false;
  if (targetex->getCurrentTimeline() != nullptr) targetex->stopCurrentTimeline();
}

void GameScene::createEarthImageWithOffsetXY(float dx, float dy) {
  Ref<Image> earth = Image::createWithResIDQuad(STAR_RESOURCE, kEarthQuad);
  if (!earth || !earthAnims) return;
  earth->doRestoreCutTransparency();  // turned about its whole frame's centre
  earth->anchor = CENTER;
  // Timeline 0 turns the earth from upside down to upright, timeline 1 the other way. Neither is
  // started here.
  Ref<Timeline> back = Timeline::createWithMaxKeyFramesOnTrack(2);
  back->addKeyFrame(KeyFrame::makeRotation(0, 180, FRAME_TRANSITION_EASE_OUT));
  back->addKeyFrame(KeyFrame::makeRotation(kEarthTurn, 0, FRAME_TRANSITION_EASE_OUT));
  Ref<Timeline> over = Timeline::createWithMaxKeyFramesOnTrack(2);
  over->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_EASE_OUT));
  over->addKeyFrame(KeyFrame::makeRotation(kEarthTurn, 180, FRAME_TRANSITION_EASE_OUT));
  earth->addTimelineWithID(back, 0);
  earth->addTimelineWithID(over, 1);
  setElementPositionWithQuadOffset(earth.get(), kEarthPlaceResource, kEarthPlaceQuad);
  // Added after the quad's offset has been applied, since the shift is relative to that place.
  earth->x += dx;
  earth->y += dy;
  earthAnims->addObject(earth.get());
}

// Keeps an element only if its locale is the one the player reads; an element with no locale is
// skipped.
bool GameScene::shouldSkipTutorialElement(XMLNode* element) {
  if (element == nullptr) return true;
  const std::string language = currentLocale();
  auto locale = element->attributes.find("locale");
  if (locale == element->attributes.end()) return true;
  const bool written = std::find(kTutorialLanguages.begin(), kTutorialLanguages.end(), language) !=
                       kTutorialLanguages.end();
  // A player in "fr" keeps "fr" elements alone; one in "pl", which is not in the table, keeps the
  // "en" ones.
  return locale->second != (written ? language : std::string("en"));
}

// --- Timeline callbacks ----------------------------------------------------------------------

void GameScene::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* /*keyFrame*/,
                                                 int index) {
  // Events of rotating circles must not count as passages of the creature's blink and idle timers.
  if (timeline == nullptr || isOneOf(rotatedCircles.get(), timeline->element)) return;
  if (!target || !targetex) return;
  if (activeSuperPower != 0) {
    if (timeline == target->getTimeline(CREATURE_MOUTH_CLOSING) && index == 3 &&
        !targetex->visible) {
      // Late in the closing of the mouth the booster form takes over, unless it is already
      // showing.
      target->visible = false;
      targetex->visible = true;
      targetex->playTimeline(kCreatureCasting);
    } else if (index == 1 && timeline == targetex->getTimeline(1) && dragging[0]) {
      // A drag by the first finger moves the booster form on from timeline 1 to timeline 2.
      target->visible = false;
      targetex->visible = true;
      targetex->playTimeline(2);
    }
    // While a booster is active the blink and idle counters stand still.
    return;
  }
  if (index == 1) blinkOrIdle();
}

// The creature blinks every third passage and now and then plays an idle.
void GameScene::blinkOrIdle() {
  const int current = target->getCurrentTimelineIndex();
  const int casting = targetex->getCurrentTimelineIndex();
  const bool mayBlink = current != CREATURE_MOUTH_OPENING && current != CREATURE_MOUTH_CLOSING &&
                        casting != 4 && casting != kCreatureCasting;
  // Counts 3, 2, 1 and acts on reaching 0. A blink withheld because of the mouth or a cast is not
  // made up: the count starts again. Both counters must start at 1 or more, since a value already
  // at 0 would step past the test.
  if (--blinkTimer == 0) {
    if (mayBlink && blink) {
      blink->visible = true;
      blink->playTimeline(0);
    }
    blinkTimer = 3;
  }
  if (--idlesTimer == 0) {
    const bool odd = (Random::shared().nextUInt32() & 1u) != 0;
    target->playTimeline(odd ? CREATURE_IDLE_B : CREATURE_IDLE_A);
    // The next idle comes after 5 to 20 passages.
    idlesTimer = 5 + Random::shared().nextInt(16);
  }
}

void GameScene::timelineFinished(Timeline* timeline) {
  if (timeline == nullptr) return;
  BaseElement* element = timeline->element;
  if (isOneOf(rotatedCircles.get(), element)) {
    // Only marked here, so that rotatedCircles is not altered in the middle of a callback from one
    // of its own elements.
    if (auto* circle = dynamic_cast<RotatedCircle*>(element)) circle->removeOnNextUpdate = true;
    return;
  }
  if (!target || !targetex) return;
  if (element == targetex.get()) {
    // The end of this timeline hands the picture back to target, but not once the candy is gone.
    if (!noCandy && timeline == targetex->getTimeline(3)) {
      target->visible = true;
      targetex->visible = false;
      target->playTimeline(CREATURE_IDLE);
    }
  } else if (element == target.get() && timeline == target->getTimeline(CREATURE_MOUTH_CLOSING)) {
    const bool boosted = activeSuperPower != 0;
    // Exactly one of the two is left visible, whatever the key frames did before.
    target->visible = !boosted;
    targetex->visible = boosted;
    if (boosted) {
      targetex->setDrawQuad(kCastingQuad);
      // Timeline 1 is the one whose key frame 1 looks for a drag; with the antimagnet already
      // active, timeline 2 starts directly.
      targetex->playTimeline(antimagnetFlash && antimagnetFlash->isActive() ? 2 : 1);
    }
  }
}
