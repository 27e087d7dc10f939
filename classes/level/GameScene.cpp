/*
 * Sets up what the scene keeps across levels and lets go of it again. The constructor makes the
 * loader, effect pools, camera, replay queues and finger trails, then reads the box index, which
 * picks the background here and later the fall margins. Level objects are not made here, so the
 * destructor tears a level down only if one is still built. The gravity switch and the off-screen
 * test stand apart from that sequence.
 */
#include "classes/level/GameScene.h"

#include "classes/level/LevelFile.h"
#include "classes/level/effects/AntimagnetFlash.h"
#include "classes/level/effects/BounceFlash.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/SuperpowerTip.h"
#include "classes/level/mechanisms/BoxGapContainer.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/objects/BindableGameObject.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/Curtains.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

// Construction and release of the scene, the gravity switch and the
// off-screen test.

namespace {

// White with zero alpha, so a fade to or from kWhite changes only the opacity and never tints the
// picture.
constexpr RGBAColor kTransparent{1, 1, 1, 0};
constexpr RGBAColor kWhite{1, 1, 1, 1};

// The background of the box: one picture per box, a taller one for the last
// box on the tall screen.
constexpr int kBackgroundResource = 284;
constexpr int kTallLastBackgroundResource = 369;
constexpr int kLastPack = 16;

// The booster tutorial's pointing finger: quad, scale, place and wiggle.
constexpr int kTutorialFingerQuad = 9;
constexpr float kTutorialFingerScale = 0.6f;
constexpr Vector kTutorialFingerPlace{73, 48};
constexpr Vector kTutorialFingerWiggle{5, 7};
constexpr int kTutorialFingerRounds = 7;
constexpr float kTutorialFingerStep = 0.25f;
// Room for the longest track: the position track needs 1 + 7 x 4 = 29 key frames. Raising the
// rounds to 9 would need 37 and so a larger number here.
constexpr int kTutorialFingerKeyFrames = 35;

// Fall margins of the off-screen test, times the device scale; the box of
// index 10 has deeper ones.
constexpr float kMarginBelow = 100;
constexpr float kMarginAbove = 75;
constexpr float kDeepMargin = 200;
constexpr int kDeepPack = 10;

// Answers null when the picture cannot be made, so the caller must check before adding it as a
// child.
Ref<Image> tutorialFinger() {
  Ref<Image> finger = Image::createWithResIDQuad(GameScene::TUTORIAL_RESOURCE, kTutorialFingerQuad);
  if (!finger) return nullptr;
  const float s = static_cast<float>(deviceScale());
  finger->setName("spTutorialFinger");
  finger->rotation = 0;
  // It turns about its top-left corner.
  finger->rotationCenterX = -finger->width / 2;
  finger->rotationCenterY = -finger->height / 2;
  finger->setEnabled(false);
  finger->scaleX = finger->scaleY = kTutorialFingerScale;
  finger->x = kTutorialFingerPlace.x * s;
  finger->y = kTutorialFingerPlace.y * s;

  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(kTutorialFingerKeyFrames);
  timeline->setTimelineLoopType(TIMELINE_REPLAY);
  // Key frame times count from the key before. The colour track lasts 0 + 1 + 1 + 4 + 1 = 7
  // seconds and the position track 7 x 4 x 0.25 = 7, so both start over together on replay; change
  // one and the other must follow.
  timeline->addKeyFrame(KeyFrame::makeColor(0, kTransparent, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(1, kTransparent, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(1, kWhite, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(4, kWhite, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(1, kTransparent, FRAME_TRANSITION_LINEAR));
  // The wiggle is centred on whole pixels: a place of 109.5 would become 109.
  const float x = static_cast<float>(static_cast<int>(finger->x));
  const float y = static_cast<float>(static_cast<int>(finger->y));
  const float dx = kTutorialFingerWiggle.x * s;
  const float dy = kTutorialFingerWiggle.y * s;
  timeline->addKeyFrame(KeyFrame::makePosition(0, x, y, FRAME_TRANSITION_LINEAR));
  for (int round = 0; round < kTutorialFingerRounds; ++round) {
    const float t = kTutorialFingerStep;
    // Each round goes up and left, back, down and right, and back. Easing out towards the far
    // points and in towards the centre makes the finger slow at its turns and quick through the
    // middle.
    timeline->addKeyFrame(KeyFrame::makePosition(t, x - dx, y - dy, FRAME_TRANSITION_EASE_OUT));
    timeline->addKeyFrame(KeyFrame::makePosition(t, x, y, FRAME_TRANSITION_EASE_IN));
    timeline->addKeyFrame(KeyFrame::makePosition(t, x + dx, y + dy, FRAME_TRANSITION_EASE_OUT));
    timeline->addKeyFrame(KeyFrame::makePosition(t, x, y, FRAME_TRANSITION_EASE_IN));
  }
  finger->addTimeline(timeline);
  return finger;
}

}  // namespace

GameScene::GameScene()
    : dd(create<DelayedDispatcher>()),
      tempLoader(create<XMLDomLoader>()),
      animHelper(AnimationHelper::createWithAction(0)),
      aniPool(create<AnimationsPool>()),
      staticAniPool(create<AnimationsPool>()),
      decalsLayer(create<BaseElement>()),
      back(create<TileMap>(1, 1)),
      camera(create<Camera2D>(7.0f, Camera2D::CAMERA_SPEED_DELAY)),
      hintCurtains(create<Curtains>()),
      replayTouchesBegan_(create<DynamicArray>()),
      replayTouchesMoved_(create<DynamicArray>()),
      replayTouchesEnded_(create<DynamicArray>()),
      replayTouchesCanceled_(create<DynamicArray>()) {
  // The loader holds a plain pointer to this scene as its delegate, which the destructor has to
  // clear. Replies are capped at the size limit for level files.
  tempLoader->turnOnCache();
  tempLoader->setMaxReplyBytes(LevelFile::MAX_FILE_BYTES);
  tempLoader->delegate = this;
  aniPool->visible = false;
  addChild(aniPool);
  staticAniPool->visible = false;
  addChild(staticAniPool);
  hintCurtains->hide(true);

  // The box index must be read before the background is chosen. The background is a single tile in
  // a 1 x 1 map that repeats once each way.
  pack = GameRoot::current().getPack();
  back->setRepeatHorizontally(1);
  back->setRepeatVertically(1);
  back->addTileQuadWithID(textureForResource(backgroundResourceForPack(pack)).get(), 0, 0);
  back->fillStartAtRowColumnRowsColumnsWithTile(0, 0, 1, 1, 0);

  // The array starts with null references; each finger gets a list of its own so that trails never
  // mix.
  for (Ref<DynamicArray>& cuts : fingerCuts) cuts = create<DynamicArray>();
  spTutorialFinger = tutorialFinger();
  if (spTutorialFinger) addChild(spTutorialFinger);
}

// Box 3 gives 284 + 2 x 3 = 290. Box 16 gives 369 on the tall screen and 316 elsewhere.
int GameScene::backgroundResourceForPack(int pack) {
  return pack == kLastPack && IS_TALL_SCREEN ? kTallLastBackgroundResource
                                             : kBackgroundResource + 2 * pack;
}

GameScene::~GameScene() {
  // The lanterns' class-wide list would outlive the level.
  if (levelBuilt_) releaseLevel();
  // The loader and the hint fingers are reference-counted and may outlive the scene if something
  // else holds them, so their pointers back to it are cleared.
  tempLoader->delegate = nullptr;
  if (hintFinger1) hintFinger1->setDelegate(nullptr);
  if (hintFinger2) hintFinger2->setDelegate(nullptr);
}

// Both looks of a state use the same quad, so only the state changes the picture. Without all four
// images there is no button, and the caller gets null.
Ref<ToggleButton> GameScene::createGravityButtonWithDelegate(ButtonDelegate* delegate) {
  constexpr int kDownQuad = 86;
  constexpr int kUpQuad = 87;
  constexpr float kTouchGrowth = 10;
  Ref<Image> up1 = Image::createWithResIDQuad(STAR_RESOURCE, kDownQuad);
  Ref<Image> down1 = Image::createWithResIDQuad(STAR_RESOURCE, kDownQuad);
  Ref<Image> up2 = Image::createWithResIDQuad(STAR_RESOURCE, kUpQuad);
  Ref<Image> down2 = Image::createWithResIDQuad(STAR_RESOURCE, kUpQuad);
  if (!up1 || !down1 || !up2 || !down2) return nullptr;
  // The stars' picture stores its frames cut: each keeps its whole frame.
  for (Image* look : {up1.get(), down1.get(), up2.get(), down2.get()}) {
    look->doRestoreCutTransparency();
  }
  Ref<ToggleButton> button =
      create<ToggleButton>(up1.get(), down1.get(), up2.get(), down2.get(), 0);
  button->setTouchIncreaseLeftRightTopBottom(kTouchGrowth, kTouchGrowth, kTouchGrowth,
                                             kTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

// At scale 2 a map 960 high loses the point beyond y = 1160 or above y = -150; in box index 10 the
// limits are 1360 and -400. A point exactly on a limit is still in, and a null point never counts
// as out.
bool GameScene::pointOutOfScreen(const MaterialPoint* point) const {
  if (point == nullptr) return false;
  const double s = deviceScale();
  const double below = (pack == kDeepPack ? kDeepMargin : kMarginBelow) * s;
  const double above = (pack == kDeepPack ? kDeepMargin : kMarginAbove) * s;
  const double y = point->pos.y;
  return y > static_cast<double>(mapHeight) + below || y < -above;
}
