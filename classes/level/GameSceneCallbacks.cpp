#include "classes/level/FingerCut.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Drawing.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/Spikes.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// What the level controller and the hint replay ask of the scene, and the
// scene's answers to the delegates of its objects.

namespace {

// The position getTargetPos answers without a creature.
constexpr float kNoTarget = 2147483648.0f;

// The HUD stars: three of the level, then the blue star.
constexpr int kBlueStar = 3;
constexpr float kHudStarFrame = 0.05f;
constexpr float kHudStarSpacing = -2;
constexpr float kHudStarsMargin = 70;
constexpr float kHudSlideWait = 0.1f;
constexpr float kHudSlide = 0.5f;

// A hint finger's trail segment.
constexpr float kHintCutSize = 5;

}  // namespace

Ref<HBox> GameScene::createHudStars() {
  const float s = byDeviceScale(1);
  starsBox = create<HBox>(kHudStarSpacing * s, TOP, 0.0f);
  for (int i = 0; i < static_cast<int>(hudStar.size()); ++i) {
    Ref<Animation> star = Image::createWithResID<Animation>(HUD_STAR_RESOURCE);
    if (!star) continue;
    star->doRestoreCutTransparency();
    const bool blue = i == kBlueStar;
    star->addAnimationWithIDDelayLoopFirstLast(0, kHudStarFrame, TIMELINE_NO_LOOP, blue ? 3 : 0,
                                               10);
    star->setPauseAtIndexForAnimation(blue ? 7 : 10, 0);
    if (blue) star->visible = false;
    hudStar[static_cast<size_t>(i)] = star;
    starsBox->addChild(star);
  }
  placeHudStars();
  starsBox->anchor = TOP | HCENTER;
  // The row slides in by an eighth of its width after a moment.
  const float x = static_cast<float>(static_cast<int>(starsBox->x));
  const float y = static_cast<float>(static_cast<int>(starsBox->y));
  const float slidTo = static_cast<float>(static_cast<int>(starsBox->x - starsBox->width / 8));
  Ref<Timeline> slide = Timeline::createWithMaxKeyFramesOnTrack(2);
  slide->addKeyFrame(KeyFrame::makePosition(kHudSlideWait, x, y, FRAME_TRANSITION_LINEAR));
  slide->addKeyFrame(KeyFrame::makePosition(kHudSlide, slidTo, y, FRAME_TRANSITION_EASE_OUT));
  starsBox->addTimelineWithID(slide, 0);
  starsBox->blendingMode = BLENDING_PREMULTIPLIED;
  return starsBox;
}

// Between the booster buttons and the HUD's buttons on the right, an eighth
// of the row's width to the right of the middle (it slides in from there).
void GameScene::placeHudStars() {
  const float s = byDeviceScale(1);
  setElementPositionWithQuadOffset(starsBox.get(), HUD_STAR_RESOURCE, 0);
  const float left = kHudStarsMargin * s + getQuadOffset(MAGNET_BUTTON_RESOURCE, 0).x +
                     getQuadSize(MAGNET_BUTTON_RESOURCE, 0).x;
  const float right = getQuadOffset(HUD_BUTTONS_RESOURCE, 0).x;
  starsBox->x = left + (right - left) / 2 + starsBox->width / 8;
}

Vector GameScene::getTargetPos() const {
  if (!target) return Vector{kNoTarget, kNoTarget};
  return Vector{target->x, target->y};
}

void GameScene::setMainGulpoVisible(bool shown) {
  if (target) target->visible = shown;
  if (support) support->visible = shown;
}

// --- Hint fingers ------------------------------------------------------------------------------

void GameScene::onHintMovedFromToIndex(Vector from, Vector to, int index) {
  if (index < 0 || index >= static_cast<int>(hintFingerCutColor.size())) return;
  Ref<FingerCut> cut = create<FingerCut>();
  cut->start = vectAdd(from, camera->pos);
  cut->end = vectAdd(to, camera->pos);
  cut->startSize = cut->endSize = kHintCutSize;
  cut->life = 1;
  cut->c = RGBAColor{};
  fingerCuts[static_cast<size_t>(index)]->addObject(cut.get());
  hintFingerCutColor[static_cast<size_t>(index)] = RGBAColor{};
}

void GameScene::onAlphaChangedIndex(float alpha, int index) {
  if (index < 0 || index >= static_cast<int>(hintFingerCutColor.size())) return;
  hintFingerCutColor[static_cast<size_t>(index)] = RGBAColor{1, 1, 1, alpha < 0 ? 0 : alpha};
}

// A two-finger gesture starts again once both fingers have shown it.
void GameScene::hintFinishMove(TouchableHint* /*hint*/) {
  if (hintFinger1 && hintFinger2 && hintFinger1->isHintFinishedMoving() &&
      hintFinger2->isHintFinishedMoving()) {
    hintFinger1->restartHintMove();
    hintFinger2->restartHintMove();
  }
  clearFingerCuts();
}

// --- Delegates of the level objects ------------------------------------------------------------

void GameScene::rotateAllSpikesWithID(int toggledID) {
  if (!spikes) return;
  for (Object* object : *spikes) {
    auto* bar = dynamic_cast<Spikes*>(object);
    if (bar != nullptr && bar->getToggled() == toggledID) bar->rotateSpikes();
  }
}

void GameScene::destroyRopesForCandyExcept(int candyNumber, Grab* except) {
  if (!bungees) return;
  for (Object* object : *bungees) {
    auto* grab = dynamic_cast<Grab*>(object);
    if (grab != nullptr && grab != except && grab->candyNumber == candyNumber) grab->marrowBell();
  }
}

// The found drawing leaves the level once its pop-up has closed: it is
// stored as found, counted as new for the album, and reported.
void GameScene::drawingHidden(Drawing* drawing) {
  Ref<Drawing> keep = drawing;
  drawingPoppedUp = nullptr;
  if (drawings) drawings->removeObject(drawing);
  if (drawing == nullptr || drawing->dg < 0) return;
  KVBPreferences::setDrawingUnlocked(drawing->dg, 1);
  KVBPreferences::increaseNewDrawingsCounter();
  int found = 0;
  for (int picture = 0; picture < KVBPreferences::DRAWINGS_COUNT; ++picture) {
    if (KVBPreferences::getDrawingUnlocked(picture) != 0) ++found;
  }
  postGameEventToAnalyticsAndAdditionalParams(
      "LEVSCR_DRAWING_FOUND",
      {{"drawing_id", std::to_string(drawing->dg)}, {"found_total", found}});
  // The cloud copy of the progress learns of the find.
  CloudSupport::updateInBackground();
}
