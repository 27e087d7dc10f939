#include <cmath>
#include <limits>

#include "classes/level/GameScene.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Bubble.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/GameRoot.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// Win, loss, score and the restart fade; dropping the ropes of a body.

namespace {

constexpr int kChewingSound = 58;
constexpr int kSadSound = 61;
constexpr int kMagnetIdleSound = 112;
constexpr int kCreatureEating = 6;
constexpr int kCreatureSad = 5;

constexpr float kWonReportDelay = 2;
constexpr float kRestartDelay = 1;
constexpr float kRestartDim = 0.15f;
constexpr float kInfoPopupDelay = 0.3f;

// The eaten candy shrinks and fades into the creature's mouth.
constexpr float kEatenTime = 0.1f;
constexpr float kCandyScale = 0.71f;
constexpr float kEatenScale = 0.3f;
constexpr float kMouthDrop[2] = {10, 20};

// A full time bonus for an instant finish, nothing after 30 s.
constexpr float kBonusTime = 30;
constexpr int kStarBonus = 1000;

// The level whose win shows the booster tutorial.
constexpr int kBoosterTutorialPack = 0;
constexpr int kBoosterTutorialLevel = 13;

constexpr RGBAColor kWhite{1, 1, 1, 1};
constexpr RGBAColor kTransparent{1, 1, 1, 0};

}  // namespace

bool GameScene::stepWin() {
  if (restartState == 0 || !target || !objectsIntersect(candy.get(), target.get())) return false;
  if (nightLevel && !isLitByLightBulb && activeSuperPower == 0) return false;
  gameWon();
  return true;
}

// The lights all gone, or the candy fallen off the map, lose the level; the
// step ends there.
bool GameScene::stepLoss() {
  if (activeSuperPower == 0 && lightBulbs->count() > 0) {
    bool allGone = true;
    for (Object* object : *lightBulbs) {
      auto* bulb = dynamic_cast<LightBulb*>(object);
      if (bulb != nullptr && !pointOutOfScreen(bulb->matPoint.get())) allGone = false;
    }
    if (allGone) {
      const bool first = !noLightBulbs;
      noLightBulbs = true;
      if (restartState != 0) {
        const bool candyLeft = twoParts == 2 ? !noCandy : (!noCandyL || !noCandyR);
        if (first && candyLeft) gameLost();
        return true;
      }
    }
  }
  bool gone = false;
  bool reported = false;
  if (candyInPlay() && pointOutOfScreen(candy->matPoint.get())) {
    releaseAllRopes(false);
    noCandy = true;
    gone = true;
  } else if (twoParts != 2) {
    const bool oneOutBefore = noCandyL || noCandyR;
    for (bool left : {true, false}) {
      if (!halfInPlay(left) || !pointOutOfScreen((left ? candyL : candyR)->matPoint.get())) {
        continue;
      }
      (left ? noCandyL : noCandyR) = true;
      gone = true;
    }
    reported = oneOutBefore;
  }
  if (!gone) return false;
  if (restartState != 0) {
    AchievementReporter::candyLost();
    if (!reported) {
      postGameEventToAnalyticsAndAdditionalParams("LEVSCR_LEVEL_LOST",
                                                  {{"reason", "candy out of screen"}});
      gameLost();
    }
  }
  return true;
}

void GameScene::gameWon() {
  dd->cancelAllDispatches();
  stopTargetExAnims();
  disableAllSuperpowers();
  target->playTimeline(kCreatureEating);
  KVBSoundMgr::sharedPlaySound(kChewingSound);
  if (powerUpCandyMagnetActivate) KVBSoundMgr::sharedStopSound(kMagnetIdleSound);
  if (candyBubble != nullptr) popBubble(candyBubble);
  noCandy = true;
  const float drop = levelValue(kMouthDrop[0], kMouthDrop[1]);
  playCandyIntoTimeline(Vector{std::trunc(target->x), std::trunc(target->y + drop)});
  aniPool->addChild(candy);
  dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::tellDelegateWon), nullptr,
                                        kWonReportDelay);
  calculateScore();
  releaseAllRopes(false);
  postGameEventToAnalyticsAndAdditionalParams("LEVSCR_CANDY_EATEN", {});
  boxGaps->levelWon();
  const GameRoot& root = GameRoot::current();
  if (root.getPack() == kBoosterTutorialPack && root.getLevel() == kBoosterTutorialLevel) {
    KVBPreferences::setSuperpowerTutorialShown(true);
  }
}

// The candy shrinks and fades into a place (the creature's mouth, a lantern).
void GameScene::playCandyIntoTimeline(Vector to) {
  candy->passTransformationsToChilds = true;
  candyMain->scaleX = candyMain->scaleY = 1;
  candyTop->scaleX = candyTop->scaleY = 1;
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  timeline->addKeyFrame(KeyFrame::makePosition(0, std::trunc(candy->x), std::trunc(candy->y),
                                               FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makePosition(kEatenTime, to.x, to.y, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeScale(0, kCandyScale, kCandyScale, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(
      KeyFrame::makeScale(kEatenTime, kEatenScale, kEatenScale, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(0, kWhite, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(kEatenTime, kTransparent, FRAME_TRANSITION_LINEAR));
  timeline->setDelegate(aniPool.get());
  if (candy->hasTimeline(0)) candy->removeTimeline(0);
  candy->addTimelineWithID(timeline, 0);
  candy->playTimeline(0);
}

void GameScene::tellDelegateWon() {
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->gameWon();
}

void GameScene::gameLost() {
  dd->cancelAllDispatches();
  if (target) target->playTimeline(kCreatureSad);
  if (nightLevel) {
    for (Image* letter : {zz1.get(), zz2.get()}) {
      if (letter != nullptr) letter->visible = false;
    }
  }
  KVBSoundMgr::sharedPlaySound(kSadSound);
  dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::animateLevelRestart),
                                        nullptr, kRestartDelay);
  if (gameSceneDelegate_ != nullptr) gameSceneDelegate_->gameLost();
}

void GameScene::calculateScore() {
  const float left = kBonusTime - time;
  timeBonus = left < 0 ? 0 : static_cast<int>(left * 100) / 10 * 10;
  starBonus = kStarBonus * starsCollected;
  score = starBonus + timeBonus;
}

// The white veil: fading out, the level built again at its middle, fading in.
// The rebuilt level starts its clock afresh, as an opened level does: the
// steps of the fade-out belonged to the old one, and a hint's touches, kept
// by the clock, must meet the level at the age they were recorded at.
bool GameScene::stepRestartFade(float delta) {
  if (!moveVariableToTarget(&dimTime, 0, 1, delta)) return false;
  if (restartState == 0) {
    restartState = 1;
    dd->cancelAllDispatches();
    hide();
    show();
    levelTime = 0;
    frameNumber = 0;
    replayQueuedUntil_ = -std::numeric_limits<float>::infinity();
    dimTime = kRestartDim;
    // The rebuild drops the old level's pending calls, the controller's
    // offer of help too: it stays due 0.3 s after the fade began.
    if (gameSceneDelegate_ != nullptr) {
      dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::offerSuperpowersInfo),
                                            nullptr, kInfoPopupDelay - kRestartDim);
    }
    return true;
  }
  if (restartState == 1) restartState = -1;
  return false;
}

void GameScene::releaseAllRopes(bool left) {
  const ConstraintedPoint* whole = candy ? candy->matPoint.get() : nullptr;
  const BindableGameObject* half = (left ? candyL : candyR).get();
  const ConstraintedPoint* halfPoint = half != nullptr ? half->matPoint.get() : nullptr;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab == nullptr || !grab->zovi) continue;
    const ConstraintedPoint* tail = grab->zovi->tail.get();
    if (tail == whole || (halfPoint != nullptr && tail == halfPoint)) dropRope(grab, true);
  }
}

void GameScene::releaseAllRopesForObject(BindableGameObject* object) {
  if (object == nullptr) return;
  for (Object* element : *bungees) {
    auto* grab = dynamic_cast<Grab*>(element);
    if (grab != nullptr && grab->zovi && grab->zovi->tail == object->matPoint) {
      dropRope(grab, false);
    }
  }
}

// A whole rope is cut at its last segment (fading, or gone at the next step);
// a cut one hides the piece on the body.
void GameScene::dropRope(Grab* grab, bool fade) {
  Bungee* rope = grab->zovi.get();
  const int last = static_cast<int>(rope->parts.size()) - 2;
  if (rope->cut != -1) {
    rope->hideTailParts = true;
  } else if (fade) {
    rope->setCut(last);
  } else {
    rope->cut = last;
  }
  if (grab->hasSpider && grab->spiderActive) spiderBusted(grab);
}
