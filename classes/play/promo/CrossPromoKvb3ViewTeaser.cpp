// The teaser: the scene a portal reveals over the won level, the letter's
// flight to the creature, the letter popup with its three text stages, and
// the view's timeline callbacks, which drive every step of the campaign.

#include <cmath>
#include <string>

#include "classes/level/GameScene.h"
#include "classes/play/GameController.h"
#include "classes/play/promo/CrossPromoAnimations.h"
#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "classes/play/promo/PromoFrame.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuButtons.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kSceneArt = 247;   // the scene, the letter, the wand and the text places
constexpr int kLetterArt = 248;  // the letter popup's parts
constexpr int kCreatureArt = 224;
constexpr int kBirdArt = 246;
constexpr int kCloseCrossArt = 20;
constexpr int kSmallFont = 7;
// Background and support art alternate by box: box 3 uses 284 + 6 = 290 for the background and 285
// + 6 = 291 for the support.
constexpr int kBackgroundArt = 284;  // + 2 × box
constexpr int kSupportArt = 285;     // + 2 × box
constexpr int kLetterFlightSound = 43;
constexpr int kLetterPopupSound = 44;
constexpr int kMagicSparkSound = 45;
constexpr int kPortalSparkles = 40;
constexpr int kTextWidthQuad = 9;  // of the popup's art: the width every popup text wraps at
constexpr float kStep = 1.0f / 42;
constexpr float kTextAlpha = 0.85f;
const RGBAColor kInkBlue{0.015f, 0.07f, 0.62f, kTextAlpha};

// Quads of the scene's art.
enum SceneQuad : int {
  QUAD_FRAME = 0,
  QUAD_PORTAL_RAYS = 1,
  QUAD_PORTAL_LIGHT = 2,
  QUAD_LETTER = 5,
  QUAD_STAND_GLOW = 17,
  QUAD_SPARKLE = 30,
  QUAD_THANKS_BUTTON = 35,
  QUAD_THANKS_TEXT = 36,
  QUAD_EMAIL_BUTTON = 37,
  QUAD_PHONE_BUTTON = 38,
  QUAD_CHOICE_TEXT = 39,
  QUAD_NOTIFY_BUTTON = 40,
  QUAD_DAYS_TEXT = 41,
  QUAD_DAYS_TEXT_ALONE = 42,
};

enum TeaserString : int {
  STRING_DAYS = 315,
  STRING_ONE_DAY = 316,
  STRING_OUT_NOW = 317,
  STRING_NOTIFY = 318,
  STRING_CHOICE = 322,
  STRING_EMAIL = 323,
  STRING_PHONE = 324,
  STRING_THANKS = 331,
  STRING_THANKS_ONE_DAY = 336,
  STRING_THANKS_OUT_NOW = 337,
  STRING_THANKS_BUTTON = 334,
};

// Seconds per frame of the creature and the bird: the 19 frames 0 to 18 take about 0.95 s.
constexpr float kCreatureFrame = 0.05f;
constexpr int kBirdFlap = 6;

bool isRetinaTablet() { return IS_IPAD && IS_RETINA; }

std::string text(int index) { return gameString(gameStringID(index)); }

// The text for d days to the release: `many` formatted with d when d ≥ 2.
std::string daysText(int days, int many, int one, int none) {
  // Exactly one day picks `one`; zero and negative counts, when the release day is here or past,
  // both fall to `none`.
  if (days >= 2) return formatGameString(gameStringID(many), {std::to_string(days)});
  return text(days == 1 ? one : none);
}

// Places an element at the centre of a quad of the scene's art, moved by
// the popups' offset.
void placeOnQuad(BaseElement* element, int quad) {
  const Vector centre = getQuadCenter(kSceneArt, quad);
  const Vector offset = PromoFrame::popupOffset();
  element->anchor = CENTER;
  element->setPosition(Vector{centre.x + offset.x, centre.y + offset.y});
}

// Never returns null: when the art can't be made, an empty image stands in, so callers set names
// and positions without a check.
Ref<Image> picture(int res, int quad, int blending) {
  Ref<Image> image = Image::createWithResIDQuad(res, quad);
  if (!image) image = create<Image>(nullptr);
  image->anchor = CENTER;
  image->blendingMode = blending;
  return image;
}

float random01() { return Random::shared().nextFloat(); }
// A random value of magnitude up to `span`, its sign drawn apart.
float signedRandom(float span) {
  const float magnitude = random01() * span;
  return random01() >= 0.5f ? -magnitude : magnitude;
}

// Scale, rotation and colour of a sparkle that flares up over d seconds
// and fades out over another d.
void addSparkleFlare(Timeline* timeline, float peakScale) {
  // One random d times the scale, rotation and colour tracks alike, so the sparkle is largest and
  // most opaque at the same moment and gone after 2d seconds.
  const float d = random01();
  const RGBAColor colour{random01(), random01(), random01(), 0};
  // A negative peak asks for a random one; the portal passes 1 and the letter's flight passes -1.
  const float s = peakScale < 0 ? random01() : peakScale;
  const int I = FRAME_TRANSITION_IMMEDIATE;
  const int L = FRAME_TRANSITION_LINEAR;
  timeline->addKeyFrame(KeyFrame::makeScale(0, 0, 0, I));
  timeline->addKeyFrame(KeyFrame::makeScale(d, s, s, L));
  timeline->addKeyFrame(KeyFrame::makeScale(d, 0, 0, L));
  timeline->addKeyFrame(KeyFrame::makeRotation(0, 0, I));
  timeline->addKeyFrame(KeyFrame::makeRotation(d, std::trunc(random01() * 45), L));
  timeline->addKeyFrame(KeyFrame::makeRotation(d, std::trunc(random01() * 45), L));
  RGBAColor shown = colour;
  shown.a = 1;
  timeline->addKeyFrame(KeyFrame::makeColor(0, colour, I));
  timeline->addKeyFrame(KeyFrame::makeColor(d, shown, L));
  timeline->addKeyFrame(KeyFrame::makeColor(d, colour, L));
}

// addTimeline gives back the ID that playTimeline needs, so the new timeline starts without the
// caller choosing a number for it.
void playNew(BaseElement* element, Timeline* timeline) {
  element->playTimeline(element->addTimeline(timeline));
}

// A popup text in the small font, wrapped at the popup's text width,
// placed on a quad of the scene's art.
Ref<Text> popupText(const char* name, const std::string& string, int quad, RGBAColor colour,
                    bool limitToOne) {
  // The text is wrapped first and then scaled by its real width so that it fills about 91 % of the
  // wrap width.
  const float wrap = std::trunc(getQuadSize(kLetterArt, kTextWidthQuad).x);
  Ref<Text> label = Text::createWithFontAndString(kSmallFont, std::nullopt);
  label->setAlignment(HCENTER);
  label->setStringAndWidth(string, wrap);
  label->setName(name);
  placeOnQuad(label.get(), quad);
  label->color = colour;
  const float real = label->getRealWidth();
  // With a wrap of 300, a real width of 400 gives 300 / 440 = 0.68, while a real width of 100
  // gives 2.73, which limitToOne cuts to 1. An empty text has no width to divide by and keeps
  // scale 1.
  float scale = real > 0 ? wrap / (1.1f * real) : 1;
  if (limitToOne) scale = std::min(1.0f, scale);
  label->setScale(scale);
  return label;
}

Ref<BaseElement> popupButton(const char* name, int stringIndex, int buttonID, int quad,
                             ButtonDelegate* delegate) {
  Ref<GenericButton> button = MenuButtons::createButtonWithTextIDDelegateScaleText(
      text(stringIndex), buttonID, delegate, true);
  button->setName(name);
  placeOnQuad(button.get(), quad);
  // Set before the entrance effect is played, which takes the element's present scale as the one
  // to settle at.
  button->setScale(0.7f);
  return button;
}

// The parts of the letter popup: name, quad of the popup's art, in which
// variant (both, teaser only, release only).
enum Variant { BOTH, TEASER, RELEASE };
// One row of the popup's table. A negative quad means an element without a picture, which only
// holds children.
struct PopupPart {
  const char* name;
  int quad;
  Variant variant;
  int blending;
  float scaleX, scaleY, rotation;
};
constexpr int U = BLENDING_UNCHANGED;
// Parts are added to the popup in this order, so later rows are drawn over earlier ones. The names
// are also lookup keys for the text boxes, the breathing backdrop and DROPPED_PARTS, so a renamed
// part must be renamed there too. "papaer_topl" is the mirror image of "papaer_topr", made with
// scaleX -1 from the same quad.
constexpr PopupPart POPUP_PARTS[] = {
    {"background", 0, BOTH, BLENDING_PREMULTIPLIED, 4, 4, 0},
    {"prtc_glow_back", 1, BOTH, BLENDING_PREMULTIPLIED, 4, 4, 0},
    {"glow", 3, BOTH, BLENDING_PREMULTIPLIED, 4, 4, 0},
    {"papaer_l", 5, BOTH, U, 1, 1, 0},
    {"papaer_r", 4, BOTH, U, 1, 1, 0},
    {"papaer_topr", 6, BOTH, U, 1, 1, 0},
    {"papaer_topl", 6, BOTH, U, -1, 1, 0},
    {"kaboom_dragon", 22, RELEASE, U, 0.87f, 0.87f, 6.5f},
    {"kaboom_bird", 22, RELEASE, U, 0.76f, 0.76f, 6.5f},
    {"dragon", 25, RELEASE, U, 0.84f, 0.84f, 0},
    {"zovi_2", 12, RELEASE, U, 1, 1, 0},
    {"flash_bottom", 11, TEASER, U, 1, 1, 0},
    {"envelop_front", 21, BOTH, U, 1, 1, 0},
    {"paperDecor", 8, TEASER, U, 1, 1, 0},
    {"paper_1_fx", 7, BOTH, BLENDING_ADDITIVE, 1, 1, 0},
    {"envelope_left", 19, BOTH, BLENDING_PREMULTIPLIED, 1, 1, 0},
    {"envelope_right", 20, BOTH, U, 1, 1, 0},
    {"hat", 18, RELEASE, U, 1, 1, 0},
    {"zovi_1", 17, RELEASE, U, 1, 1, 0},
    {"feather", 13, RELEASE, U, 1, 1, 27},
    {"gem_1", 16, RELEASE, U, 1, 1, -20},
    {"gem_2", 15, RELEASE, U, 1, 1, -24},
    {"gem_3", 14, RELEASE, U, 1, 1, -9},
    {"container", -1, RELEASE, U, 1, 1, 0},
    {"bird", 23, RELEASE, U, 0.81f, 0.81f, 6.5f},
    {"kaboom", 22, RELEASE, U, 0.94f, 0.81f, 6.5f},
    {"gulpo", 24, RELEASE, U, 0.84f, 0.84f, 0},
};

Ref<BaseElement> popupPart(const PopupPart& part) {
  Ref<BaseElement> element;
  if (part.quad < 0) {
    element = create<BaseElement>();
    element->setAnchorParentAnchor(CENTER, CENTER);
  } else {
    Ref<Image> image = picture(kLetterArt, part.quad, part.blending);
    // Parts sit at the centre of their own quad, except quad 11, which takes the centre of quad
    // 21, the quad of "envelop_front".
    setElementPositionWithQuadCenter(image.get(), kLetterArt,
                                     part.quad == 11 ? 21 : part.quad);  // the flash at the mouth
    element = Ref<BaseElement>(image.get());
  }
  element->setName(part.name);
  element->scaleX = part.scaleX;
  element->scaleY = part.scaleY;
  element->rotation = part.rotation;
  // The two top papers share quad 6, so its centre would lay one on the other; each gets its own
  // place here instead.
  if (std::string_view(part.name) == "papaer_topr") {
    element->setPosition(PromoFrame::toScreen(Vector{428, 483}));
  }
  if (std::string_view(part.name) == "papaer_topl") {
    element->setPosition(PromoFrame::toScreen(Vector{211, 483}));
  }
  return element;
}

// The timeline that drops a popup part off the bottom of the screen in 0.6 s.
Ref<Timeline> dropTimeline(BaseElement* element) {
  // The fall doubles with the resolution: 1333, 2666 for either a retina screen or a tablet, 5332
  // for both together.
  const float distance = isRetinaTablet() ? 5332 : (IS_RETINA || IS_IPAD ? 2666 : 1333);
  const float x = std::trunc(element->x);
  const float y = std::trunc(element->y);
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  timeline->addKeyFrame(KeyFrame::makePosition(0, x, y, FRAME_TRANSITION_IMMEDIATE));
  // Holds the part still for 0.1 s before the 0.5 s fall. As each part gets the same times, the
  // popup drops as one piece.
  timeline->addKeyFrame(KeyFrame::makePosition(0.1f, x, y, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makePosition(0.5f, x, y + distance, FRAME_TRANSITION_LINEAR));
  return timeline;
}

// The backdrop's breathing while the popup is up: between scale 4 and `low`.
Ref<Timeline> breathing(float low) {
  // One breath takes 150 steps, about 3.6 s, and ends at the scale it began with, so the replay
  // shows no jump.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(3);
  timeline->addKeyFrame(KeyFrame::makeScale(0, 4, 4, FRAME_TRANSITION_IMMEDIATE));
  timeline->addKeyFrame(KeyFrame::makeScale(50 * kStep, low, low, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeScale(100 * kStep, 4, 4, FRAME_TRANSITION_LINEAR));
  timeline->setTimelineLoopType(TIMELINE_REPLAY);
  return timeline;
}

// Names from all three text stages are listed together. Those the popup doesn't have at the moment
// are looked up as null and skipped by dissAppear.
constexpr const char* DROPPED_PARTS[] = {
    "background",   "glow",          "papaer_l",       "papaer_r",    "papaer_topr",
    "papaer_topl",  "envelop_front", "paperDecor",     "paper_1_fx",  "prtc_glow_back",
    "flash_bottom", "envelope_left", "envelope_right", "closeButton", "ntextBox",
    "nbutton_1",    "itextBox",      "ibutton_1",      "ibutton_2",   "dtextBox",
    "dbutton_1"};

}  // namespace

// Starts the teaser's chain, which timelineFinished carries on: the end of the portal starts the
// letter, and the end of the letter opens the popup. _animId tells the callbacks which step is
// running.
void CrossPromoKvb3View::playPortalAnimation() {
  createTeaserLevel();
  addPortalAnimation();
  _animId = PROMO_ANIM_PORTAL;
}

// Builds the scene for both the teaser and the release level, and a fresh controller with it. The
// scene stays hidden until a key frame of the portal's light shows it, so the change of picture
// happens behind the flash.
void CrossPromoKvb3View::createTeaserLevel() {
  const float W = SCREEN_WIDTH;
  const float H = SCREEN_HEIGHT;
  const int box = GameRoot::current().getPack();
  Ref<BaseElement> scene = create<BaseElement>();
  scene->setName("teaserLevel");
  scene->setAnchorParentAnchor(LEFT | VCENTER, LEFT | VCENTER);
  scene->visible = false;

  if (Ref<Image> background = Image::createWithResIDQuad(kBackgroundArt + 2 * box, 0)) {
    background->parentAnchor = LEFT | VCENTER;
    background->y = -background->height / 2;
    // Stretches the height alone to fill the screen: a picture 320 high on a screen 480 high gets
    // scaleY 1.5. An image without height keeps 1 and avoids the division by zero.
    background->scaleY = background->height > 0 ? H / background->height : 1;
    scene->addChild(background.get());
  }
  Ref<Image> frame = picture(kSceneArt, QUAD_FRAME, BLENDING_UNCHANGED);
  if (frame->width > 0 && frame->height > 0) {
    frame->scaleX = W / frame->width;
    frame->scaleY = H / frame->height;
  }
  frame->setPosition(Vector{W / 2, H / 2});
  scene->addChild(frame.get());

  // The support, its glow, the creature and the magic bird all use this point, below the middle of
  // the screen.
  const Vector stand = PromoFrame::toScreen(Vector{
      PromoFrame::width() / 2, PromoFrame::height() / 2 + (isRetinaTablet() ? 560.0f : 280.0f)});
  Ref<Image> support = picture(kSupportArt + 2 * box, 0, BLENDING_UNCHANGED);
  support->doRestoreCutTransparency();
  support->setName("support");
  support->setPosition(stand);
  scene->addChild(support.get());

  Ref<Image> shine = picture(kSceneArt, QUAD_STAND_GLOW, BLENDING_ADDITIVE);
  shine->setName("shineSupport");
  shine->scaleX = 3.5f;
  shine->scaleY = 2.5f;
  shine->setPosition(stand);
  scene->addChild(shine.get());

  Ref<GameObject> creature = Image::createWithResID<GameObject>(kCreatureArt);
  if (creature) {
    creature->doRestoreCutTransparency();
    // The creature takes the bounding box of the level's own target when a game scene with a
    // target is there; otherwise it keeps its own.
    if (_cGame != nullptr && _cGame->scene() != nullptr && _cGame->scene()->target) {
      creature->bb = _cGame->scene()->target->bb;
    }
    creature->anchor = CENTER;
    creature->blendingMode = BLENDING_PREMULTIPLIED;
    creature->setPosition(stand);
    creature->rotationCenterY = creature->height * 0.16f;
    // GREETING, IDLING and AFTER_WAND show the same frames 0 to 18, but as separate timelines, so
    // that each can have its own successor and delegate.
    creature->addAnimationWithIDDelayLoopFirstLast(GulpoAnimController::GREETING, kCreatureFrame,
                                                   TIMELINE_NO_LOOP, 0, 18);
    creature->addAnimationWithIDDelayLoopFirstLast(GulpoAnimController::IDLING, kCreatureFrame,
                                                   TIMELINE_NO_LOOP, 0, 18);
    creature->addAnimationWithIDDelayLoopFirstLast(GulpoAnimController::LETTER, kCreatureFrame,
                                                   TIMELINE_NO_LOOP, 56, 75);
    creature->addAnimationWithIDDelayLoopFirstLast(GulpoAnimController::MOUTH, kCreatureFrame,
                                                   TIMELINE_NO_LOOP, 32, 40);
    creature->addAnimationWithIDDelayLoopFirstLast(GulpoAnimController::AFTER_WAND, kCreatureFrame,
                                                   TIMELINE_NO_LOOP, 0, 18);
    // The first argument is the animation switched to, the second the one that ends: LETTER gives
    // way to IDLING, GREETING to LETTER, and MOUTH to AFTER_WAND.
    creature->switchToAnimationAtEndOfAnimationDelay(GulpoAnimController::IDLING,
                                                     GulpoAnimController::LETTER, kCreatureFrame);
    creature->switchToAnimationAtEndOfAnimationDelay(GulpoAnimController::LETTER,
                                                     GulpoAnimController::GREETING, kCreatureFrame);
    creature->switchToAnimationAtEndOfAnimationDelay(GulpoAnimController::AFTER_WAND,
                                                     GulpoAnimController::MOUTH, kCreatureFrame);
    scene->addChild(creature.get());
  }

  // A hidden holder around the flapping bird, so that the transformation can move the holder while
  // the bird's own timeline goes on.
  Ref<BaseElement> magicBird = create<BaseElement>();
  magicBird->setName("magic_bird");
  magicBird->anchor = CENTER;
  magicBird->visible = false;
  magicBird->setPosition(stand);
  if (Ref<GameObject> bird = Image::createWithResID<GameObject>(kBirdArt)) {
    bird->setName("bird");
    bird->setAnchorParentAnchor(LEFT | TOP, LEFT | TOP);
    bird->addAnimationWithIDDelayLoopFirstLast(kBirdFlap, kCreatureFrame, TIMELINE_REPLAY, 0, 2);
    bird->playTimeline(kBirdFlap);
    // The holder takes the bird's size because it is anchored at its centre; without a size the
    // bird would hang off the stand's point.
    magicBird->setSize(bird->size());
    magicBird->addChild(bird.get());
  }
  scene->addChild(magicBird.get());

  // The controller is made even when the creature's art is missing, but _gulpo isn't set here
  // then, which is why its users check for a null creature.
  _controller = create<GulpoAnimController>();
  if (creature) {
    _controller->_gulpo = creature.get();
    // Only IDLING and AFTER_WAND report to the controller. The delegates are set before IDLING
    // starts, so its first run is reported too.
    creature->getTimeline(GulpoAnimController::IDLING)->setDelegate(_controller.get());
    creature->getTimeline(GulpoAnimController::AFTER_WAND)->setDelegate(_controller.get());
    creature->playTimeline(GulpoAnimController::IDLING);
  }
  addChild(scene.get());
}

// Expects the scene to be in the view already, so that the rays, the light and the sparkles are
// drawn over it.
void CrossPromoKvb3View::addPortalAnimation() {
  Ref<Image> rays = picture(kSceneArt, QUAD_PORTAL_RAYS, BLENDING_ALPHA);
  Ref<Timeline> first = CrossPromoAnimations::createPortalTimeline1();
  playNew(rays.get(), first.get());
  addChild(rays.get());

  Ref<Image> light = picture(kSceneArt, QUAD_PORTAL_LIGHT, BLENDING_PREMULTIPLIED);
  Ref<Timeline> second = CrossPromoAnimations::createPortalTimeline2();
  // Only the light reports to the view. The rays and the sparkles have no delegate, so their key
  // frames and ends don't move the campaign on.
  second->setDelegate(this);
  playNew(light.get(), second.get());
  addChild(light.get());

  const float W = SCREEN_WIDTH;
  const float H = SCREEN_HEIGHT;
  for (int i = 0; i < kPortalSparkles; ++i) {
    Ref<Image> sparkle = picture(kSceneArt, QUAD_SPARKLE, BLENDING_ADDITIVE);
    Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(12);
    // Each sparkle starts within 1 % of the screen's size from the centre and flies up to a full
    // screen size away. On a width of 320 the end lies between -160 and 480, so some leave the
    // screen.
    const float startX = std::trunc(W / 2 + signedRandom(W * 0.01f));
    const float startY = std::trunc(H / 2 + signedRandom(H * 0.01f));
    const float endX = std::trunc(W / 2 + signedRandom(W));
    const float endY = std::trunc(H / 2 + signedRandom(H));
    timeline->addKeyFrame(KeyFrame::makePosition(0, startX, startY, FRAME_TRANSITION_IMMEDIATE));
    timeline->addKeyFrame(KeyFrame::makePosition(0, startX, startY, FRAME_TRANSITION_LINEAR));
    timeline->addKeyFrame(KeyFrame::makePosition(2.0f, endX, endY, FRAME_TRANSITION_LINEAR));
    // The flare lasts 2d seconds, with d drawn for each sparkle, so many fade out before their 2 s
    // flight is over.
    addSparkleFlare(timeline.get(), 1);
    playNew(sparkle.get(), timeline.get());
    addChild(sparkle.get());
  }
  KVBSoundMgr::sharedPlaySound(kMagicSparkSound);
}

// Runs when the portal's light has finished.
void CrossPromoKvb3View::playLetterAnimation() {
  Ref<BaseElement> particles = create<BaseElement>();
  particles->setName("letter_particles");
  particles->setAnchorParentAnchor(CENTER, CENTER);
  // Added before the letter, so the sparkles it will hold are drawn behind the letter.
  addChild(particles.get());

  Ref<Image> letter = picture(kSceneArt, QUAD_LETTER, BLENDING_PREMULTIPLIED);
  letter->setName("letter");
  Ref<Timeline> flight = CrossPromoAnimations::createLetterTimeline();
  flight->setDelegate(this);
  // The creature looks up at the letter as it passes.
  BaseElement* creature = _controller ? _controller->_gulpo : nullptr;
  // An action key frame in the letter's own timeline, so the creature's move stays in step with
  // the flight however the flight is timed by the clock.
  flight->addKeyFrame(
      makeSingleAction(1.4f, creature, ACTION_PLAY_TIMELINE, 0, GulpoAnimController::LETTER));
  playNew(letter.get(), flight.get());
  addChild(letter.get());

  // From here on the letter's position key frames scatter sparkles and its end opens the notify
  // popup.
  _animId = PROMO_ANIM_TEASER_LETTER;
  KVBSoundMgr::sharedPlaySound(kLetterFlightSound);
  // Lets sparkleAlongFlight play its sound once more for this flight.
  _soundFly = false;
}

Ref<BaseElement> CrossPromoKvb3View::createPopupIdbuttonRelease(bool withButton, int closeID,
                                                                bool release) {
  // Stored even when no button is added now, because addNotifyPopupTextBox adds the cross later
  // and addedCloseButton reads the ID from this field.
  _popupButtonCloseId = closeID;
  Ref<BaseElement> popup = create<BaseElement>();
  popup->setName("POPUP_TEASER_LETTER");
  popup->setAnchorParentAnchor(CENTER, CENTER);
  for (const PopupPart& part : POPUP_PARTS) {
    // The release popup leaves out the teaser's parts and the other way round; parts marked BOTH
    // pass in either case.
    if ((part.variant == TEASER && release) || (part.variant == RELEASE && !release)) continue;
    popup->addChild(popupPart(part).get());
  }
  if (withButton) addedCloseButton(popup.get());
  return popup;
}

void CrossPromoKvb3View::addedCloseButton(BaseElement* element) {
  if (element == nullptr) return;
  Ref<GenericButton> close = MenuButtons::createButton2WithImageQuad1Quad2IDDelegate(
      kCloseCrossArt, 0, 1, _popupButtonCloseId, this);
  close->anchor = CENTER;
  close->setScale(0.7f);
  close->setName("closeButton");
  const Vector offset = PromoFrame::popupOffset();
  const Vector place = PromoFrame::toScreen(Vector{529, 194});
  // Retina tablets use a fixed place, 2 × 529 + 140 = 1198 across and 388 down; other screens
  // convert the point and add the popup's offset.
  close->setPosition(isRetinaTablet() ? Vector{2 * 529 + 140, 2 * 194}
                                      : Vector{place.x + offset.x, place.y + offset.y});
  element->addChild(close.get());
}

void CrossPromoKvb3View::appearPopup(BaseElement* popup) {
  CrossPromoAnimations::addPopupAppearTimelines(popup, this);
  // Under this step, key frame 1 of the appearing popup brings in the text and the end of the
  // timeline calls lockScreen(true).
  _animId = PROMO_ANIM_POPUP_APPEARING;
}

void CrossPromoKvb3View::showNotifyPopup() {
  notifyPopupReached();
  // The popup appears without its cross, which comes together with the text, but the close
  // button's ID is already handed over here.
  Ref<BaseElement> popup = createPopupIdbuttonRelease(false, PROMO_BUTTON_TEASER_CLOSE, false);
  appearPopup(popup.get());
  addChildWithID(popup.get(), PROMO_POPUP_SLOT);
}

void CrossPromoKvb3View::addNotifyPopupTextBox() {
  _alertClose = true;
  BaseElement* popup = popupSlot();
  // Key frame 1 may be reported more than once, for example by several tracks; the "ntextBox"
  // already there stops a second text and cross.
  if (popup == nullptr || popup->getChildWithName("ntextBox") != nullptr) return;
  if (BaseElement* background = popup->getChildWithName("background")) {
    Ref<Timeline> timeline = breathing(3.7f);
    playNew(background, timeline.get());
  }
  // With an e-mail address or a phone number already known, the notify button is left out and the
  // text moves to the place meant for it alone.
  const bool known = _email.has_value() || _phone.has_value();
  Ref<Text> days = popupText(
      "ntextBox", daysText(dayBeforeRelease(), STRING_DAYS, STRING_ONE_DAY, STRING_OUT_NOW),
      known ? QUAD_DAYS_TEXT_ALONE : QUAD_DAYS_TEXT, RGBAColor{1, 1, 1, kTextAlpha}, false);
  // White letters at 85 % on the ribbon (the small font's own ink is dark).
  days->lettersInColour = true;
  popup->addChild(days.get());
  // The effect reads the text's scale and colour when it is called, so it has to follow popupText.
  effectChangeTextForElementOutBt(days.get(), nullptr, false);
  if (!known) {
    Ref<BaseElement> notify =
        popupButton("nbutton_1", STRING_NOTIFY, PROMO_BUTTON_NOTIFY, QUAD_NOTIFY_BUTTON, this);
    popup->addChild(notify.get());
    effectChangeTextForElementOutBt(notify.get(), nullptr, true);
  }
  addedCloseButton(popup);
}

void CrossPromoKvb3View::showInputPopup() {
  _alertClose = true;
  BaseElement* popup = popupSlot();
  if (popup == nullptr) return;
  // The old text and button fade out but stay children of the popup. The button is missing when
  // the contact was known, and a null element is simply skipped.
  effectChangeTextForElementOutBt(nullptr, popup->getChildWithName("ntextBox"), false);
  effectChangeTextForElementOutBt(nullptr, popup->getChildWithName("nbutton_1"), true);
  Ref<Text> choice = popupText("itextBox", text(STRING_CHOICE), QUAD_CHOICE_TEXT, kInkBlue, true);
  popup->addChild(choice.get());
  effectChangeTextForElementOutBt(choice.get(), nullptr, false);
  // Both buttons are built the same way and differ in text, ID and quad; each gets its own
  // entrance after it joins the popup.
  for (Ref<BaseElement> button :
       {popupButton("ibutton_1", STRING_PHONE, PROMO_BUTTON_PHONE, QUAD_PHONE_BUTTON, this),
        popupButton("ibutton_2", STRING_EMAIL, PROMO_BUTTON_EMAIL, QUAD_EMAIL_BUTTON, this)}) {
    popup->addChild(button.get());
    effectChangeTextForElementOutBt(button.get(), nullptr, true);
  }
}

void CrossPromoKvb3View::showDonePopup() {
  _alertClose = false;
  // Comes before the popup is looked up, so the data is submitted even when no popup is in the
  // slot.
  submitData();
  BaseElement* popup = popupSlot();
  if (popup == nullptr) return;
  effectChangeTextForElementOutBt(nullptr, popup->getChildWithName("itextBox"), false);
  effectChangeTextForElementOutBt(nullptr, popup->getChildWithName("ibutton_1"), true);
  effectChangeTextForElementOutBt(nullptr, popup->getChildWithName("ibutton_2"), true);
  // The text follows the same day rule as the first stage: a count for two days or more, and
  // separate texts for one day and for none.
  Ref<Text> thanks = popupText(
      "dtextBox",
      daysText(dayBeforeRelease(), STRING_THANKS, STRING_THANKS_ONE_DAY, STRING_THANKS_OUT_NOW),
      QUAD_THANKS_TEXT, kInkBlue, true);
  popup->addChild(thanks.get());
  effectChangeTextForElementOutBt(thanks.get(), nullptr, false);
  Ref<BaseElement> done =
      popupButton("dbutton_1", STRING_THANKS_BUTTON, PROMO_BUTTON_DONE, QUAD_THANKS_BUTTON, this);
  popup->addChild(done.get());
  effectChangeTextForElementOutBt(done.get(), nullptr, true);
}

void CrossPromoKvb3View::effectChangeTextForElementOutBt(BaseElement* elementIn,
                                                         BaseElement* elementOut, bool button) {
  const int I = FRAME_TRANSITION_IMMEDIATE;
  const int L = FRAME_TRANSITION_LINEAR;
  if (elementIn != nullptr) {
    // The entrance works relative to the element's own scale. A button at 0.7 starts at 0.476 by
    // 0.609, overshoots to 0.756, dips to 0.686 and settles at 0.7, in 45 steps or about 1.07 s.
    const float sx = elementIn->scaleX;
    const float sy = elementIn->scaleY;
    // Buttons end fully opaque, texts at 85 %. The flag has no effect on the element going out.
    const float a = button ? 1 : kTextAlpha;
    const RGBAColor tint = elementIn->color;
    const auto alpha = [&tint](float value) { return RGBAColor{tint.r, tint.g, tint.b, value}; };
    Ref<Timeline> in = Timeline::createWithMaxKeyFramesOnTrack(8);
    in->addKeyFrame(KeyFrame::makeScale(0, 0.68f * sx, 0.87f * sy, I));
    in->addKeyFrame(KeyFrame::makeScale(10 * kStep, 1.08f * sx, 1.08f * sy, L));
    in->addKeyFrame(KeyFrame::makeScale(10 * kStep, 0.98f * sx, 0.98f * sy, L));
    in->addKeyFrame(KeyFrame::makeScale(25 * kStep, sx, sy, L));
    in->addKeyFrame(KeyFrame::makeColor(0, alpha(0), I));
    in->addKeyFrame(KeyFrame::makeColor(10 * kStep, alpha(0.25f), L));
    in->addKeyFrame(KeyFrame::makeColor(10 * kStep, alpha(a), L));
    in->addKeyFrame(KeyFrame::makeColor(25 * kStep, alpha(a), L));
    playNew(elementIn, in.get());
  }
  if (elementOut != nullptr) {
    const RGBAColor tint = elementOut->color;
    const auto alpha = [&tint](float value) { return RGBAColor{tint.r, tint.g, tint.b, value}; };
    Ref<Timeline> out = Timeline::createWithMaxKeyFramesOnTrack(6);
    out->addKeyFrame(KeyFrame::makeScale(0, 1, 1, I));
    out->addKeyFrame(KeyFrame::makeScale(20 * kStep, 1, 1, L));
    // After the fade of 20 steps, about 0.48 s, the scale drops to 0 in no time, so nothing is
    // left to draw.
    out->addKeyFrame(KeyFrame::makeScale(0, 0, 0, L));
    out->addKeyFrame(KeyFrame::makeColor(0, alpha(1), I));
    out->addKeyFrame(KeyFrame::makeColor(20 * kStep, alpha(0), L));
    out->addKeyFrame(KeyFrame::makeColor(0, alpha(0), L));
    playNew(elementOut, out.get());
    // Takes effect at once, not at the end of the fade, so a button that is fading can't be
    // pressed again.
    elementOut->touchable = false;
  }
}

// Returns the timeline so the caller can attach a delegate. The pointer outlives the local Ref, so
// it relies on the element holding the timeline.
Timeline* CrossPromoKvb3View::dissAppear(BaseElement* element) {
  if (element == nullptr) return nullptr;
  Ref<Timeline> drop = dropTimeline(element);
  playNew(element, drop.get());
  return drop.get();
}

void CrossPromoKvb3View::dissAppearPopup() {
  BaseElement* popup = popupSlot();
  if (popup == nullptr) return;
  // The breathing replays without end, so it is stopped before the drop timelines start.
  for (const char* backdrop : {"background", "prtc_glow_back"}) {
    if (BaseElement* part = popup->getChildWithName(backdrop)) part->stopCurrentTimeline();
  }
  for (const char* name : DROPPED_PARTS) {
    Timeline* drop = dissAppear(popup->getChildWithName(name));
    // One part reports for the whole popup: the drops last equally long, and a delegate on each
    // would run the closing step many times over.
    if (drop != nullptr && std::string_view(name) == "background") drop->setDelegate(this);
  }
}

void CrossPromoKvb3View::closePopupTeaserLetter() {
  dissAppearPopup();
  // Makes the end of the background's drop remove the popup and release the screen in
  // timelineFinished.
  _animId = PROMO_ANIM_POPUP_CLOSING;
}

// The step in _animId, not the timeline, decides what a key frame means, so a new timeline with
// this view as its delegate must fit the step it runs in.
void CrossPromoKvb3View::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                                          int index) {
  switch (_animId) {
    case PROMO_ANIM_PORTAL:
    case PROMO_ANIM_RELEASE_LEVEL:
      // The second flash's first key frame after its start reveals the scene.
      if (index >= 1) {
        if (BaseElement* scene = getChildWithName("teaserLevel")) scene->visible = true;
      }
      break;
    case PROMO_ANIM_POPUP_APPEARING:
      // The text comes in while the popup is still appearing, before the end of the timeline locks
      // the screen.
      if (index == 1) addNotifyPopupTextBox();
      break;
    case PROMO_ANIM_TEASER_LETTER:
    case PROMO_ANIM_MAGIC_LETTER:
      // The flight also has key frames on other tracks, such as the creature's action, and these
      // hold no place for sparkles.
      if (keyFrame != nullptr && keyFrame->trackType == TRACK_POSITION) {
        sparkleAlongFlight(keyFrame->value.pos.x, keyFrame->value.pos.y);
      }
      break;
    default: break;
  }
  (void)timeline;
}

void CrossPromoKvb3View::sparkleAlongFlight(float x, float y) {
  // Key frames arrive several times in a flight, but the sound is played at the first one only.
  if (!_soundFly) {
    KVBSoundMgr::sharedPlaySound(kLetterPopupSound);
    _soundFly = true;
  }
  BaseElement* particles = getChildWithName("letter_particles");
  if (particles == nullptr) return;
  // Cuts the random value to a whole number from 0 to 5, so some key frames leave no sparkle.
  const int count = static_cast<int>(random01() * 6);
  for (int i = 0; i < count; ++i) {
    Ref<Image> sparkle = picture(kSceneArt, QUAD_SPARKLE, BLENDING_ADDITIVE);
    const float spread = PromoFrame::toScreen(100);
    // Each sparkle lies up to `spread` from the key frame's point, on both axes and to either
    // side.
    sparkle->setPosition(Vector{x + signedRandom(spread), y + signedRandom(spread)});
    Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(9);
    addSparkleFlare(timeline.get(), -1);
    playNew(sparkle.get(), timeline.get());
    particles->addChild(sparkle.get());
  }
}

// Moves the campaign on from the step that has just ended. As with the key frames, _animId picks
// the branch, so each step has to set it before its timeline can finish.
void CrossPromoKvb3View::timelineFinished(Timeline* timeline) {
  (void)timeline;
  switch (_animId) {
    case PROMO_ANIM_PORTAL: playLetterAnimation(); break;
    case PROMO_ANIM_TEASER_LETTER: showNotifyPopup(); break;
    case PROMO_ANIM_POPUP_CLOSING:
      // The name is checked first, so the slot is cleared only while a popup built by
      // createPopupIdbuttonRelease is in the view.
      if (getChildWithName("POPUP_TEASER_LETTER") != nullptr) removeChildWithID(PROMO_POPUP_SLOT);
      lockScreen(false);
      break;
    case PROMO_ANIM_POPUP_APPEARING: lockScreen(true); break;
    case PROMO_ANIM_RELEASE_POPUP_APPEARING:
      if (BaseElement* popup = popupSlot()) {
        if (BaseElement* background = popup->getChildWithName("background")) {
          // The breathing starts only now because it plays on the background's scale and would cut
          // into the popup's entrance.
          Ref<Timeline> breathe = breathing(3.9f);
          playNew(background, breathe.get());
        }
      }
      lockScreen(true);
      break;
    case PROMO_ANIM_RESULT_LETTER:
      startResultScreenLetterLoops();
      _animId = PROMO_ANIM_IDLE;
      break;
    // The portal is over and the wand can be grabbed from now on.
    case PROMO_ANIM_RELEASE_LEVEL: _touchLock = false; break;
    case PROMO_ANIM_MAGIC_LETTER:
      // Holds only for a moment: showReleasePopup sets PROMO_ANIM_RELEASE_POPUP_APPEARING itself
      // once the popup is built.
      _animId = PROMO_ANIM_RELEASE_LEVEL;
      showReleasePopup();
      break;
    default: break;
  }
}
