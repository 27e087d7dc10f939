/*
 * Cuts every rope a swipe crosses and plays out what becomes of the spiders on them. A cut rope
 * drops a spider that is active or about to be, while a spider that gets the candy detaches the
 * candy's remaining ropes, knocks other active spiders off and carries the candy away. Both
 * endings replace the hook's spider with a separate image, animated by a timeline and held in
 * aniPool, so it moves independently of the hook. Clearing hasSpider is what keeps a hook's spider
 * from being dropped twice.
 */
#include <cmath>

#include "classes/level/GameScene.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/level/objects/Grab.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// Cutting ropes along a line, and the spiders that walk down them.

namespace {

// The cut sound rises with the rope's tension (0 slack to 3 taut).
constexpr int kCutSound = 62;
constexpr int kSpiderFallsSound = 76;
constexpr int kSpiderWinsSound = 77;

// A swipe over a wheel's square (side 60 times the scale) or a slider's knob
// (side 15, or 30 on retina) cuts nothing of that hook's rope.
constexpr float kWheelSquare = 60;
constexpr float kSliderSquare[2] = {15, 30};
// The corner is a whole number rather than exactly half the side, so the square sits slightly off
// centre: with 7 and 15, a hook at x = 100 guards 93 to 108.
constexpr float kSliderCorner[2] = {7, 14};

// The spider's pictures: falling off, and carrying the candy away.
constexpr int kFallingSpiderQuad = 11;
constexpr int kCarryingSpiderQuad = 12;
// The spider jumps up, then falls out of the screen (plain / retina).
constexpr float kJumpTime = 0.3f;
constexpr float kFallTime = 1.0f;
constexpr float kFallJump[2] = {50, 100};
constexpr float kCarryLift = 10;
constexpr float kCarryStart[2] = {10, 20};
constexpr float kCarryJump[2] = {70, 140};
constexpr float kCandyOnSpider = -5;
constexpr int kFallTurn = 120;
constexpr float kSpiderLossDelay = 2.0f;

// The hook's spider in level coordinates.
Vector spiderPosition(const Grab& grab) {
  // The spider's own position is relative to its hook, so the two are added. Callers check that
  // grab.spider is set first.
  return Vector{grab.x + grab.spider->x, grab.y + grab.spider->y};
}

}  // namespace

// Returns how many ropes were cut, 0 when there are none. One line can cut several ropes, but each
// rope at one segment only.
int GameScene::cutWithLine(Vector a, Vector b, bool immediate) {
  if (!bungees) return 0;
  const float s = static_cast<float>(deviceScale());
  const float knobCorner = levelValue(kSliderCorner[0], kSliderCorner[1]);
  const float knobSquare = levelValue(kSliderSquare[0], kSliderSquare[1]);
  int count = 0;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    Bungee* rope = grab != nullptr ? grab->zovi.get() : nullptr;
    // A cut of -1 marks a whole rope; any other value is the segment already cut, so a rope is
    // never counted twice. Fewer than two parts leave no segment to cross.
    if (rope == nullptr || rope->cut != -1 || rope->parts.size() < 2) continue;
    const float wheel = kWheelSquare * s;
    const bool overWheel = grab->wheel && lineInRect(a.x, a.y, b.x, b.y, grab->x - wheel / 2,
                                                     grab->y - wheel / 2, wheel, wheel);
    const bool overKnob =
        grab->moveLength > 0 && lineInRect(a.x, a.y, b.x, b.y, grab->x - knobCorner,
                                           grab->y - knobCorner, knobSquare, knobSquare);
    if (overWheel || overKnob) continue;
    const int i = rope->segmentCrossedBy(a, b);
    if (i < 0) continue;
    ++count;
    // A spider that is neither walking nor due to start stays on its hook when the rope is cut.
    if (grab->hasSpider && (grab->spiderActive || grab->shouldActivate)) spiderBusted(grab);
    // The four sounds are consecutive, so a relaxed value of 2 plays sound 64.
    KVBSoundMgr::sharedPlaySound(kCutSound + rope->relaxed);
    rope->setCut(i);
    if (immediate) {
      rope->cutTime = 0;
      rope->removePart(i);
    }
  }
  return count;
}

void GameScene::spiderBusted(Grab* grab) {
  AchievementReporter::spiderBusted();
  KVBSoundMgr::sharedPlaySound(kSpiderFallsSound);
  // Cleared before the early returns, so the spider counts as gone even if no falling picture can
  // be made.
  grab->hasSpider = false;
  if (!grab->spider) return;
  Ref<Image> falling = Image::createWithResIDQuad(Grab::SPIDER_RESOURCE, kFallingSpiderQuad);
  if (!falling) return;
  falling->doRestoreCutTransparency();
  falling->anchor = CENTER;
  const Vector at = spiderPosition(*grab);
  const float x = std::trunc(at.x);
  const float y = std::trunc(at.y);
  // The sign flips jump and fall together under reversed gravity. From y = 200 with a jump of 50,
  // the spider peaks at 150 normally and at 250 when reversed.
  const float down = gravityButton && !gravityNormal ? -1.0f : 1.0f;
  Ref<Timeline> fall = Timeline::createWithMaxKeyFramesOnTrack(3);
  fall->addKeyFrame(KeyFrame::makePosition(0, x, y, FRAME_TRANSITION_EASE_OUT));
  fall->addKeyFrame(KeyFrame::makePosition(
      kJumpTime, x, std::trunc(y - down * levelValue(kFallJump[0], kFallJump[1])),
      FRAME_TRANSITION_EASE_OUT));
  fall->addKeyFrame(KeyFrame::makePosition(kFallTime, x, std::trunc(y + down * SCREEN_HEIGHT),
                                           FRAME_TRANSITION_EASE_IN));
  fall->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_LINEAR));
  // Subtracting 120 centres the random range on zero, so the spider may spin either way.
  const int turn = Random::shared().nextInt(2 * kFallTurn + 1) - kFallTurn;
  fall->addKeyFrame(
      KeyFrame::makeRotation(kFallTime, static_cast<float>(turn), FRAME_TRANSITION_LINEAR));
  fall->setDelegate(aniPool.get());
  falling->addTimelineWithID(fall, 0);
  falling->playTimeline(0);
  aniPool->addChild(falling);
}

// Needs a winner and an existing bungees list, as neither is checked here.
void GameScene::spiderWon(Grab* winner) {
  KVBSoundMgr::sharedPlaySound(kSpiderWinsSound);
  const ConstraintedPoint* point = candy ? candy->matPoint.get() : nullptr;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab == nullptr || !grab->zovi || grab->zovi->tail.get() != point) continue;
    if (grab->zovi->cut != -1) {
      grab->destroyZovi();
    } else {
      // Cuts at the second-to-last part, for example index 8 of 10, since a cut index needs a part
      // after it.
      grab->zovi->setCut(static_cast<int>(grab->zovi->parts.size()) - 2);
      grab->zovi->forceWhite = false;
    }
    if (grab != winner && grab->hasSpider && grab->spiderActive) spiderBusted(grab);
  }
  // The winner keeps its spider object, whose position is still read below for the carrier.
  winner->hasSpider = false;
  spiderTookCandy = true;
  noCandy = true;
  Ref<Image> carrier = Image::createWithResIDQuad(Grab::SPIDER_RESOURCE, kCarryingSpiderQuad);
  if (carrier && winner->spider && candy) {
    carrier->doRestoreCutTransparency();
    carrier->anchor = CENTER;
    const Vector at = spiderPosition(*winner);
    const float x = std::trunc(at.x);
    const float y = std::trunc(at.y);
    const float down = gravityButton && !gravityNormal ? -1.0f : 1.0f;
    carrier->setPosition(Vector{at.x, at.y - kCarryLift});
    // Centred anchors make the candy's position an offset from the carrier's middle, so it travels
    // along as a child.
    candy->anchor = candy->parentAnchor = CENTER;
    candy->setPosition(Vector{0, kCandyOnSpider});
    carrier->addChild(candy);
    Ref<Timeline> away = Timeline::createWithMaxKeyFramesOnTrack(3);
    away->addKeyFrame(KeyFrame::makePosition(0, x, y - levelValue(kCarryStart[0], kCarryStart[1]),
                                             FRAME_TRANSITION_EASE_OUT));
    away->addKeyFrame(KeyFrame::makePosition(
        kJumpTime, x, std::trunc(y - down * levelValue(kCarryJump[0], kCarryJump[1])),
        FRAME_TRANSITION_EASE_OUT));
    away->addKeyFrame(KeyFrame::makePosition(kFallTime, x, std::trunc(y + down * SCREEN_HEIGHT),
                                             FRAME_TRANSITION_EASE_IN));
    away->setDelegate(aniPool.get());
    carrier->addTimelineWithID(away, 0);
    carrier->playTimeline(0);
    aniPool->addChild(carrier);
  }
  // The candy is already marked as taken here; a restartState of 0 only skips the report and the
  // delayed loss.
  if (restartState == 0) return;
  postGameEventToAnalyticsAndAdditionalParams("LEVSCR_LEVEL_LOST",
                                              {{"reason", "spider has got candy"}});
  dd->callObjectSelectorParamAfterDelay(this, Selector::of(&GameScene::gameLost), nullptr,
                                        kSpiderLossDelay);
}
