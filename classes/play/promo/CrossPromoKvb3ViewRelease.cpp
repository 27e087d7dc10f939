// The release level: the portal onto the teaser scene, the magic wand the
// player drags onto the creature, its transformation and the release popup.

#include <cmath>

#include "classes/play/promo/CrossPromoAnimations.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "classes/play/promo/MagicGulpoController.h"
#include "classes/play/promo/MagicWandAnimController.h"
#include "classes/play/promo/PromoFrame.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kSceneArt = 247;
constexpr int kLetterArt = 248;
constexpr int kCreatureArt = 224;
constexpr int kSmallFont = 7;
constexpr int kTextWidthQuad = 9;  // of the popup's art
constexpr int kWandQuad = 26;
constexpr int kPlayButtonQuad = 33;
constexpr int kReleaseTextQuad = 34;
constexpr int kReleaseText = 338;
constexpr int kPlayText = 339;
constexpr int kLetterPopupSound = 44;
constexpr int kMagicWandSound = 46;
constexpr int kTransformSound = 47;
// Key frame times below are counts of this step, each measured from the key frame before it, so 31
// then 10 steps end at 41/42 s.
constexpr float kStep = 1.0f / 42;
constexpr int I = FRAME_TRANSITION_IMMEDIATE;
constexpr int L = FRAME_TRANSITION_LINEAR;

RGBAColor white(float alpha) { return RGBAColor{1, 1, 1, alpha}; }

// Fades a part of the wand to transparent in `seconds`, telling `owner`.
void fadeOut(BaseElement* part, float seconds, TimelineDelegate* owner) {
  // Callers pass the result of getChildWithName straight in, so a part that isn't there is
  // skipped.
  if (part == nullptr) return;
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  timeline->addKeyFrame(KeyFrame::makeColor(0, white(1), I));
  timeline->addKeyFrame(KeyFrame::makeColor(seconds, white(0), L));
  timeline->setDelegate(owner);
  part->playTimeline(part->addTimeline(timeline.get()));
}

// The glide of a wand part from where it is back home in 0.7 s.
void glideHome(BaseElement* part, TimelineDelegate* owner) {
  if (part == nullptr) return;
  const Vector home = MagicWandAnimController::home();
  Ref<Timeline> glide = Timeline::createWithMaxKeyFramesOnTrack(2);
  // The start is cut to whole units, so a part at x 120.8 begins its glide at 120.
  glide->addKeyFrame(KeyFrame::makePosition(0, std::trunc(part->x), std::trunc(part->y), I));
  glide->addKeyFrame(KeyFrame::makePosition(0.7f, home.x, home.y, L));
  glide->setDelegate(owner);
  part->playTimeline(part->addTimeline(glide.get()));
}

// A release popup text's entrance: hidden for 31/42 s, a pop past `rest`.
void popIn(BaseElement* element, float peak, float rest) {
  // The entrance runs 31 + 10 + 55 = 96 steps, about 2.3 s: the peak comes at 0.98 s and the rest
  // of the time eases the scale down to `rest`.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  timeline->addKeyFrame(KeyFrame::makeScale(0, 0, 0, I));
  timeline->addKeyFrame(KeyFrame::makeScale(31 * kStep, 0, 0, I));
  timeline->addKeyFrame(KeyFrame::makeScale(10 * kStep, peak, peak, L));
  timeline->addKeyFrame(KeyFrame::makeScale(55 * kStep, rest, rest, L));
  // The tint is copied before the timeline plays and only its alpha is varied, so set the
  // element's colour before calling this.
  const RGBAColor tint = element->color;
  const auto alpha = [&tint](float a) { return RGBAColor{tint.r, tint.g, tint.b, a}; };
  timeline->addKeyFrame(KeyFrame::makeColor(0, alpha(0), I));
  timeline->addKeyFrame(KeyFrame::makeColor(31 * kStep, alpha(0), I));
  timeline->addKeyFrame(KeyFrame::makeColor(10 * kStep, alpha(1), L));
  timeline->addKeyFrame(KeyFrame::makeColor(55 * kStep, alpha(1), L));
  element->playTimeline(element->addTimeline(timeline.get()));
}

}  // namespace

// The teaser level must be built first, because it makes the controller and creature that the wand
// is pointed at. The light flash of the portal reports to this view under
// PROMO_ANIM_RELEASE_LEVEL: a key frame reveals the scene and the end clears _touchLock, so the
// wand can't be grabbed during the portal.
void CrossPromoKvb3View::createReleasePromoLevel() {
  createTeaserLevel();
  addPortalAnimation();
  _touchLock = true;
  _animId = PROMO_ANIM_RELEASE_LEVEL;
  // The creature is absent when its art couldn't be created; the wand then points at the middle of
  // the screen.
  GameObject* creature = _controller ? _controller->_gulpo : nullptr;
  const Vector at =
      creature != nullptr ? creature->position() : Vector{SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2};
  Ref<MagicWandAnimController> wand = MagicWandAnimController::createPointingAt(at);
  _wand = wand.get();
  addChild(wand.get());
  KVBSoundMgr::sharedPlaySound(kMagicWandSound);
}

// The base class gets the touch first. The wand answers only while the controller is IDLE, so once
// a hit has set WAND_TOUCHED it can't be picked up again.
bool CrossPromoKvb3View::onTouchDownXY(float touchX, float touchY) {
  const bool taken = BaseElement::onTouchDownXY(touchX, touchY);
  if (_touchLock || _wand == nullptr || !_controller ||
      _controller->_animId != GulpoAnimController::IDLE) {
    return taken;
  }
  // A wand still marked as held from an earlier touch has its glides ended before its rectangle is
  // tested.
  if (_wand->_pressed) wandCleadAnimation();
  BaseElement* stick = _wand->_wand;
  // drawX and drawY are read just below, so they are worked out afresh here. The left and top
  // edges count as inside, the right and bottom ones don't.
  calculateTopLeft(stick);
  // The wand's rectangle at its quad's size, whatever its drawn scale.
  _wand->_pressed = stick->drawX <= touchX && touchX < stick->drawX + stick->width &&
                    stick->drawY <= touchY && touchY < stick->drawY + stick->height;
  if (!_wand->_pressed) return taken;
  // Keeps where in the wand the finger landed, as whole units: a touch at x 300.7 on a wand at x
  // 250 stores 50, and a move to 320 then puts the wand at 270. Without it the wand would jump to
  // the finger.
  _wand->_px = static_cast<int>(touchX - stick->x);
  _wand->_py = static_cast<int>(touchY - stick->y);
  wandCleadAnimation();
  _wand->finishEntrance();
  // The dotted path fades out on the first grab and stays gone.
  BaseElement* path = _wand->getChildWithName("wand_path");
  // A path that already has a current timeline is left alone, so a later grab doesn't start the
  // fade again.
  if (path != nullptr && path->getCurrentTimeline() == nullptr) fadeOut(path, 0.4f, _wand);
  // Taken: the level screen sends the moves and the lift of a touch only to
  // the view that took its start.
  return true;
}

bool CrossPromoKvb3View::onTouchMoveXY(float touchX, float touchY) {
  const bool taken = BaseElement::onTouchMoveXY(touchX, touchY);
  if (_touchLock || _wand == nullptr || !_wand->_pressed) return taken;
  const Vector at{touchX - static_cast<float>(_wand->_px), touchY - static_cast<float>(_wand->_py)};
  // The wand and its effect take the same position, which keeps them together during the drag.
  for (BaseElement* part : {_wand->_wand, _wand->_wand_fx}) {
    if (part != nullptr) part->setPosition(at);
  }
  return taken;
}

bool CrossPromoKvb3View::onTouchUpXY(float touchX, float touchY) {
  if (BaseElement::onTouchUpXY(touchX, touchY)) return true;
  if (_touchLock || _wand == nullptr || !_wand->_pressed) return false;
  // The hit is tested where the wand was dropped, before the glide home moves it. On a hit the
  // glides still start, but both parts are hidden by then.
  testWandWithGulpoY(touchX, touchY);
  wandCleadAnimation();
  glideHome(_wand->_wand, _wand);
  glideHome(_wand->_wand_fx, _wand);
  _wand->_pressed = false;
  return false;
}

// Compares two upright boxes, the wand's and the creature's, and ignores the finger's position. An
// overlap hides the wand and starts the transformation; otherwise nothing changes and onTouchUpXY
// sends the wand home.
void CrossPromoKvb3View::testWandWithGulpoY(float x, float y) {
  (void)x;
  (void)y;
  GameObject* creature = _controller ? _controller->_gulpo : nullptr;
  BaseElement* stick = _wand != nullptr ? _wand->_wand : nullptr;
  if (creature == nullptr || stick == nullptr) return;
  const Vector wandSize = getQuadSize(kSceneArt, kWandQuad);
  const Vector creatureSize = getQuadSize(kCreatureArt, 0);
  const float wandLeft = stick->x;
  const float wandRight = stick->x + wandSize.x * stick->scaleX;
  const float wandTop = stick->y;
  // The lowest 30 % of the wand's unscaled height doesn't count: at height 100 and scale 1 the box
  // ends 70 below y.
  const float wandBottom = stick->y + wandSize.y * stick->scaleY - 0.3f * wandSize.y;
  // The creature's box is narrowed by 20 % of its unscaled size on each side. With width 100,
  // scale 1 and x 200 it runs from 220 to 280.
  const float left = creature->x + 0.2f * creatureSize.x;
  const float right = creature->x + creatureSize.x * creature->scaleX - 0.2f * creatureSize.x;
  const float top = creature->y + 0.2f * creatureSize.y;
  const float bottom = creature->y + creatureSize.y * creature->scaleY - 0.2f * creatureSize.y;
  // The comparisons are strict, so boxes that just touch count as a hit.
  if (wandLeft > right || wandRight < left || wandTop > bottom || wandBottom < top) return;

  _controller->_animId = GulpoAnimController::WAND_TOUCHED;
  _wand->_pressed = false;
  fadeOut(_wand->getChildWithName("wand_arrow"), 0.1f, _wand);
  fadeOut(_wand->getChildWithName("arrow_text"), 0.1f, _wand);
  _wand->_wand_fx->visible = false;
  stick->visible = false;
  Ref<MagicGulpoController> magic = showMagicGulpo();
  magic->_cpromo = this;
  // The bird has been hidden since the level was built. Its current timeline, if it has one after
  // showMagicGulpo, reports to the new controller, so this has to follow that call.
  if (BaseElement* bird = getChildWithName("magic_bird")) {
    bird->visible = true;
    if (Timeline* transformation = bird->getCurrentTimeline()) {
      transformation->setDelegate(magic.get());
    }
  }
  addChild(magic.get());
  KVBSoundMgr::sharedPlaySound(kTransformSound);
}

// Run both on a grab and before the glide home, so that an old glide doesn't compete with the drag
// or with the new glide.
void CrossPromoKvb3View::wandCleadAnimation() {
  if (_wand == nullptr) return;
  MagicWandAnimController::endGlide(_wand->_wand);
  MagicWandAnimController::endGlide(_wand->_wand_fx);
}

// Hands the creature and the bird, either of which may be null, to the transform timelines. The
// controller isn't added to the view here; the caller does that.
Ref<MagicGulpoController> CrossPromoKvb3View::showMagicGulpo() {
  Ref<MagicGulpoController> magic = MagicGulpoController::create();
  BaseElement* scene = getChildWithName("teaserLevel");
  BaseElement* bird = scene != nullptr ? scene->getChildWithName("magic_bird") : nullptr;
  CrossPromoAnimations::addMagicTransformTimelines(
      magic.get(), _controller ? _controller->_gulpo : nullptr, bird, this);
  return magic;
}

void CrossPromoKvb3View::showReleasePopup() {
  releasePopupReached();
  Ref<BaseElement> popup = createPopupIdbuttonRelease(true, PROMO_BUTTON_RELEASE_CLOSE, true);
  // Replaces the 0.7 scale that addedCloseButton gave the cross.
  if (BaseElement* close = popup->getChildWithName("closeButton")) close->setScale(1.3f);
  CrossPromoAnimations::addPopupAppearTimelines(popup.get(), this);
  _animId = PROMO_ANIM_RELEASE_POPUP_APPEARING;
  // The slot is emptied first, so the new popup doesn't share its ID with an old one.
  if (popupSlot() != nullptr) removeChildWithID(PROMO_POPUP_SLOT);
  addChildWithID(popup.get(), PROMO_POPUP_SLOT);
  KVBSoundMgr::sharedPlaySound(kLetterPopupSound);
  // Has to come after the popup is in its slot, because the text box looks it up there.
  addReleasePopupTextBox();
}

void CrossPromoKvb3View::addReleasePopupTextBox() {
  BaseElement* popup = popupSlot();
  // The name "textBox" marks a popup that already has its text, so a second call adds nothing.
  if (popup == nullptr || popup->getChildWithName("textBox") != nullptr) return;
  // Only the release variant of the popup has a "container" part.
  BaseElement* container = popup->getChildWithName("container");
  if (container == nullptr) return;
  const Vector offset = PromoFrame::popupOffset();

  Ref<Text> message = Text::createWithFontAndString(kSmallFont, std::nullopt);
  message->setAlignment(HCENTER);
  message->setStringAndWidth(gameString(gameStringID(kReleaseText)),
                             std::trunc(getQuadSize(kLetterArt, kTextWidthQuad).x));
  message->setName("textBox");
  message->anchor = CENTER;
  const Vector textAt = getQuadCenter(kSceneArt, kReleaseTextQuad);
  message->setPosition(Vector{textAt.x + offset.x, textAt.y + offset.y});
  message->setScale(0.85f);
  message->color = white(0.85f);
  // The resting scale repeats the one set above, and popIn reads the colour, so both are set
  // before this call.
  popIn(message.get(), 0.95f, 0.85f);
  container->addChild(message.get());

  Ref<GenericButton> play = MenuButtons::createButtonWithTextIDDelegateScaleText(
      gameString(gameStringID(kPlayText)), PROMO_BUTTON_PLAY, this, true);
  play->setName("button_1");
  play->anchor = CENTER;
  const Vector buttonAt = getQuadCenter(kSceneArt, kPlayButtonQuad);
  play->setPosition(
      Vector{buttonAt.x + offset.x, buttonAt.y + offset.y - PromoFrame::toScreen(40)});
  play->setScale(0.7f);
  popIn(play.get(), 0.8f, 0.7f);
  container->addChild(play.get());
}
