#include <string>
#include <vector>

#include "classes/level/GameScene.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/HiddenElement.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Spikes.h"
#include "classes/level/objects/Star.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "kiln/MaterialPoint.h"
#include "platform/Random.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/BlackoutElement.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/Timeline.h"

// The superpower booster in the level: switching it on and off, the look of
// the level while it is on, the button handler (gravity switch and booster
// button), the forced tutorial of its level and the candy magnet.

namespace {

constexpr int kBothPowers = 5;        // the field (1) and the finger force (4)
constexpr int kSuperpowerButton = 2;  // onButtonPressed ids
constexpr int kGravityButton = 0;
constexpr float kEdgeMargin = 15;  // times the device scale
constexpr int kGravityOffSound = 80;
constexpr int kGravityOnSound = 81;
constexpr int kFieldSound = 92;
constexpr int kBeamTipPower = 4;
constexpr StringID kTipText = 0x35008F;
constexpr StringID kTutorialText = 0x35008E;
constexpr Vector kTutorialHole{30, 60};
constexpr int kTutorialPack = 0;
constexpr int kTutorialLevel = 13;
constexpr int kManySpikes = 10;
constexpr int kFewSpikesGlow = 3;
constexpr int kManySpikesGlow = 1;
constexpr int kDisableTries = 3;
constexpr float kDimFade = 0.3f;
constexpr RGBAColor kDim{45.0f / 255, 2.0f / 255, 43.0f / 255, 0.2f};
constexpr RGBAColor kClear{0, 0, 0, 0};

float scale() { return static_cast<float>(deviceScale()); }

template <class T>
void forEach(const DynamicArray* list, auto&& visit) {
  if (list == nullptr) return;
  for (Object* object : *list) {
    if (auto* item = dynamic_cast<T*>(object)) visit(*item);
  }
}

// The spike elements of the level document (all layers).
int countSpikeElements(XMLNode* map) {
  if (map == nullptr) {
    reportAssertion("map not found");
    return 0;
  }
  int count = 0;
  for (const char* name : {"spike1", "spike2", "spike3", "spike4", "electro"}) {
    forEach<XMLNode>(map->childs.get(), [&](XMLNode& layer) {
      forEach<XMLNode>(layer.childs.get(), [&](XMLNode& element) {
        if (element.name == name) ++count;
      });
    });
  }
  return count;
}

// The map's dim: in over 0.3 s (timeline 0), out and hidden (timeline 1).
Ref<RectangleElement> makeDim(float width, float height) {
  Ref<RectangleElement> dim = create<RectangleElement>();
  dim->setName("dim");
  dim->width = width;
  dim->height = height;
  dim->blendingMode = BLENDING_ALPHA;
  dim->color = kDim;
  Ref<Timeline> in = Timeline::createWithMaxKeyFramesOnTrack(2);
  in->addKeyFrame(KeyFrame::makeColor(0, kClear, FRAME_TRANSITION_IMMEDIATE));
  in->addKeyFrame(KeyFrame::makeColor(kDimFade, kDim, FRAME_TRANSITION_LINEAR));
  Ref<Timeline> out = Timeline::createWithMaxKeyFramesOnTrack(2);
  out->addKeyFrame(KeyFrame::makeColor(0, kDim, FRAME_TRANSITION_IMMEDIATE));
  out->addKeyFrame(KeyFrame::makeColor(kDimFade, kClear, FRAME_TRANSITION_LINEAR));
  out->addKeyFrame(makeSingleAction(kDimFade, dim.get(), ACTION_SET_VISIBLE, 0, 0));
  dim->addTimelineWithID(in, 0);
  dim->addTimelineWithID(out, 1);
  return dim;
}

}  // namespace

// --- Switching ---------------------------------------------------------------------------------

bool GameScene::toggleSuperpowers() {
  if (activeSuperPower != 0) {
    activeSuperPower = 0;
    deactivateSuperpowers();
    return true;
  }
  if (!mayUseSuperpowers()) return false;
  activeSuperPower = kBothPowers;
  activateSuperpowers();
  return true;
}

// The candy is there, the player has a superpower, and every piece lies at
// least 15 (times the scale) inside the map.
bool GameScene::mayUseSuperpowers() const {
  std::vector<const BindableGameObject*> pieces;
  if (twoParts == 2) {
    if (noCandy || !candy) return false;
    pieces.push_back(candy.get());
  } else {
    if (noCandyL || noCandyR || !candyL || !candyR) return false;
    pieces = {candyL.get(), candyR.get()};
  }
  if (KVBPreferences::getSuperpowersCount() <= 0 &&
      !KVBPreferences::isUnlimitedSuperpowersEnabled()) {
    return false;
  }
  const float m = kEdgeMargin * scale();
  for (const BindableGameObject* piece : pieces) {
    const Vector p = piece->matPoint->pos;
    if (!(p.x >= m && p.x <= mapWidth - m && p.y >= m && p.y <= mapHeight - m)) return false;
  }
  return true;
}

void GameScene::tryToToggleSuperpowers() {
  if (toggleSuperpowers()) return;
  if (auto* button = superpowerButton()) button->toggle();
}

ToggleButton* GameScene::superpowerButton() const {
  return gameSceneDelegate_ != nullptr
             ? dynamic_cast<ToggleButton*>(gameSceneDelegate_->getSuperpowerButton())
             : nullptr;
}

void GameScene::disableSuperpowerButton() {
  ToggleButton* button = superpowerButton();
  if (button == nullptr) return;
  button->toggle();
  onButtonPressed(kSuperpowerButton);
}

// The button switches the booster off the way the player would; without a
// button (or when it did not help) the booster is switched off here, so a
// level never ends with it on.
void GameScene::disableAllSuperpowers() {
  stopTargetExAnims();
  for (int i = 0; i < kDisableTries && activeSuperPower != 0; ++i) disableSuperpowerButton();
  if (activeSuperPower == 0) return;
  activeSuperPower = 0;
  deactivateSuperpowers();
}

// --- The look of the two states ----------------------------------------------------------------

void GameScene::activateSuperpowers() {
  if (activeSuperPower != 0) showSuperpowerLook();
  superpowerUsed = true;
  showBoundsAnimation();
  const int glow = countSpikeElements(GameRoot::current().getMap()) < kManySpikes ? kFewSpikesGlow
                                                                                  : kManySpikesGlow;
  forEach<Spikes>(spikes.get(), [glow](Spikes& bar) {
    if (!bar.electro || bar.electroOn) bar.playBoundsAnim(glow);
  });
  showAntimagnetAnimation();
  if (!KVBPreferences::setTipShownFlagForPower(kBeamTipPower)) {
    showSuperpowerTip(KVBResourceMgr::sharedGetString(kTipText));
  }
  forEach<Grab>(bungees.get(), [](Grab& grab) { grab.spiderActive = grab.hasSpider = false; });
  if (boxGaps && boxGaps->isHoldingCandy()) boxGaps->releaseCandy();
  KVBSoundMgr::sharedPlaySound(kFieldSound);
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->activateSuperpowers();
}

// The dim over the map, the blue star near the candy, the casting
// creature; in a dark level everything counts as lit.
void GameScene::showSuperpowerLook() {
  BaseElement* dim = decalsLayer->getChildWithName("dim");
  if (dim == nullptr) {
    Ref<RectangleElement> made = makeDim(mapWidth, mapHeight);
    decalsLayer->addChild(made);
    dim = made.get();
  }
  dim->visible = true;
  dim->playTimeline(0);
  if (ConstraintedPoint* point = candyPoint()) {
    forEach<HiddenElement>(hiddenElements.get(), [point](HiddenElement& flower) {
      if (vectDistance(flower.position(), point->pos) <= flower.radius) flower.showBlueStar();
    });
  }
  if (target && targetex) {
    target->visible = false;
    targetex->visible = true;
    targetex->playTimeline(0);
  }
  if (!nightLevel) return;
  for (Image* letter : {zz1.get(), zz2.get()}) {
    if (letter != nullptr) letter->visible = false;
  }
  forEach<LightBulb>(lightBulbs.get(), [](LightBulb& bulb) {
    if (bulb.light) bulb.light->visible = false;
  });
  forEach<Star>(stars.get(), [](Star& star) { star.setStateWithEffect(Star::LIT, true); });
}

void GameScene::deactivateSuperpowers() {
  hideBoundsAnimation();
  forEach<Spikes>(spikes.get(), [](Spikes& bar) { bar.stopBoundsAnim(); });
  hideAntimagnetAnimation();
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->deactivateSuperpowers();
  if (activeSuperPower != 0) return;
  if (BaseElement* dim = decalsLayer->getChildWithName("dim")) dim->playTimeline(1);
  forEach<HiddenElement>(hiddenElements.get(),
                         [](HiddenElement& flower) { flower.hideBlueStar(); });
  if (target && target->getCurrentTimelineIndex() != CREATURE_MOUTH_OPENING) {
    blinkTimer = 3;
    idlesTimer = 5 + Random::shared().nextInt(16);
  }
}

void GameScene::showSuperpowerTip(const std::string& text) {
  if (!superpowerTip) superpowerTip = create<SuperpowerTip>();
  superpowerTip->showWithMessage(text);
}

// --- Buttons -----------------------------------------------------------------------------------

void GameScene::onButtonPressed(int buttonID) {
  if (buttonID == kSuperpowerButton) {
    tryToToggleSuperpowers();
    if (forceSpUsing) unlockForceSPUsingMode();
  } else if (buttonID == kGravityButton) {
    switchGravity();
  }
}

// Only the vertical pull turns over: a wind's sideways push and its share
// of the vertical pull stay as they are, so a windy level's switch turns
// the candy over at the first press too.
void GameScene::switchGravity() {
  globalGravity.y = -globalGravity.y;
  gravityNormal = !gravityNormal;
  KVBSoundMgr::sharedPlaySound(gravityNormal ? kGravityOffSound : kGravityOnSound);
  forEach<BaseElement>(earthAnims.get(),
                       [this](BaseElement& earth) { earth.playTimeline(gravityNormal ? 0 : 1); });
}

// --- The forced tutorial -----------------------------------------------------------------------

// The superpower's level of the first box shows the button under a dark veil
// until it is pressed, once, and hands out the pending free superpowers.
void GameScene::forceSPUsingIfNeeded() {
  const bool due = pack == kTutorialPack && GameRoot::current().getLevel() == kTutorialLevel &&
                   !(gameController != nullptr && gameController->playHint()) &&
                   !KVBPreferences::getSuperpowerTutorialShown() && trigger114Gift();
  if (due) {
    startForcedTutorial();
  } else if (gameSceneDelegate_ != nullptr) {
    gameSceneDelegate_->fadeButtons(false);
  }
  if (spTutorialFinger && spTutorialFinger->isEnabled()) {
    spTutorialFinger->stopCurrentTimeline();
    spTutorialFinger->playTimeline(0);
  }
}

bool GameScene::trigger114Gift() {
  auto* preferences = dynamic_cast<KVBPreferences*>(Application::sharedPreferences());
  return preferences != nullptr && preferences->trigger114Gift();
}

void GameScene::startForcedTutorial() {
  if (gameSceneDelegate_ != nullptr) {
    gameSceneDelegate_->updateSuperpowersCountAnimatedForceShining(true, true);
  }
  forceSpUsing = true;
  if (blackView) removeChild(blackView.get());
  const float s = scale();
  Ref<BlackoutElement> veil =
      BlackoutElement::createWithPosition(Vector{kTutorialHole.x * s, kTutorialHole.y * s});
  blackView = veil.get();
  addChild(blackView);
  if (spTutorialFinger) {
    if (spTutorialFinger->parent != nullptr)
      spTutorialFinger->parent->removeChild(spTutorialFinger);
    addChild(spTutorialFinger);
    spTutorialFinger->setEnabled(true);
  }
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->fadeButtons(true);
  ignoreTouches = true;
  showSuperpowerTip(KVBResourceMgr::sharedGetString(kTutorialText));
  AnalyticsEvents::current().logEvent("TUTORIAL_SUPERPOWER_SHOWN", {});
}

void GameScene::unlockForceSPUsingMode() {
  forceSpUsing = false;
  ignoreTouches = false;
  if (blackView) {
    removeChild(blackView.get());
    blackView = nullptr;
  }
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->fadeButtons(false);
  if (spTutorialFinger) spTutorialFinger->setEnabled(false);
}

// --- The candy magnet --------------------------------------------------------------------------

void GameScene::activateCandyMagnet() {
  powerUpCandyMagnetActivate = true;
  if (magnetEffect) magnetEffect->activate(true);
}
