/*
 * Builds the superpowers shop with three tabs: hints, superpowers and magnets. The base class
 * makes the panel, to which this class adds the tab pictures, their touch areas and, where video
 * is supported, a video button. The contents of all three tabs are built once and kept disabled
 * under the panel. setCurrentContent then enables one at a time and swaps the panel's pieces to
 * match, so every switch has to go through it. Presses that are not about tabs go on to the base
 * class.
 */
#include "classes/Superpowers/SuperpowersBuyPopup.h"

#include "Videoplayer/VideoPlayer.h"
#include "classes/level/effects/CandyMagnetEffect.h"
#include "classes/level/effects/PulseWaves.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/VerticallyTiledImage.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kArt = MenuArt::BOOSTER_POPUP;
constexpr float kHeight = 445;
constexpr int kVideoIcon = 13;

// A tab: its button id, its picture, the panel piece it is placed on and the
// quad whose size its touch area takes; then the panel's pieces while it is
// shown.
struct Tab {
  int buttonID;
  int image;
  int reference;
  int touch;
  int panel[3];  // top, centre, bottom
};

// In each tab the reference quad is also the panel's top piece. For the hints tab, picture 31 is
// placed relative to quad 30, and the panel is made of 30, 28 and 27 while the tab is shown.
constexpr Tab kHintsTab{SuperpowersPopup::BUTTON_HINTS_TAB, 31, 30, 32, {30, 28, 27}};
constexpr Tab kSpTab{SuperpowersPopup::BUTTON_SUPERPOWERS_TAB, 25, 24, 26, {24, 22, 21}};
constexpr Tab kMagnetTab{SuperpowersPopup::BUTTON_MAGNETS_TAB, 19, 18, 20, {18, 16, 15}};

// Texts: title and explanation of each tab.
constexpr int kSpTitle = 148;
constexpr int kSpExplanation = 149;
constexpr int kHintTitle = 228;
constexpr int kHintExplanation = 229;
constexpr int kMagnetTitle = 293;
constexpr int kMagnetExplanation = 294;

// The superpowers picture and the hints picture's parts.
constexpr int kSpPicture = 0;
constexpr int kHintGlow = 41;
constexpr int kHintBulb = 42;
constexpr int kFingerUp = 43;
constexpr int kFingerDown = 44;
constexpr int kMagnetPicture = 48;

Ref<Image> centredQuad(int quad) {
  Ref<Image> image = Image::createWithResIDQuad(kArt, quad);
  // A quad that cannot be made gives a null image, which the callers test before they use it.
  if (image) image->setAnchors(CENTER);
  return image;
}

// A block the column places like a child, holding the parts centred in it.
Ref<BaseElement> pictureBlock(Vector size) {
  Ref<BaseElement> block = create<BaseElement>();
  block->setSize(size);
  return block;
}

// A timeline that plays for ever, its two key frames made by `key`.
template <class MakeKey>
Ref<Timeline> loop(MakeKey key, int keyFrames) {
  // The count is both the room reserved on the track and the number of calls to `key`, which gets
  // 0 up to keyFrames - 1.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(keyFrames);
  for (int i = 0; i < keyFrames; ++i) timeline->addKeyFrame(key(i));
  timeline->setTimelineLoopType(TIMELINE_REPLAY);
  return timeline;
}

}  // namespace

Ref<SuperpowersBuyPopup> SuperpowersBuyPopup::createAndShowWithViewAndDelegate(
    BaseElement* view, SuperpowersPopupDelegate* delegate) {
  Ref<SuperpowersBuyPopup> shop = create<SuperpowersBuyPopup>();
  shop->initWithDelegate(delegate);
  // The shop is built before it joins the view and is shown only after that. Without a view it is
  // still shown, but nothing here gives it a parent, so the returned reference matters.
  if (view != nullptr) view->addChildTopmost(shop.get());
  shop->showPopup();
  // Recorded at each opening, also when the shop is opened through showWithViewDelegateShowHint.
  KVBPreferences::sharedSetBooleanForKey(true, SHOWED_KEY);
  return shop;
}

Ref<SuperpowersBuyPopup> SuperpowersBuyPopup::showWithViewDelegateShowHint(
    BaseElement* view, SuperpowersPopupDelegate* delegate, bool showHint) {
  Ref<SuperpowersBuyPopup> shop = createAndShowWithViewAndDelegate(view, delegate);
  // The shop opens on the superpowers tab first, so this is an ordinary tab switch on a popup that
  // is already shown.
  if (showHint) shop->showHints();
  return shop;
}

void SuperpowersBuyPopup::initWithDelegate(SuperpowersPopupDelegate* delegate) {
  initWithHeightAndDelegate(byDeviceScale(kHeight), delegate);
}

void SuperpowersBuyPopup::createPopupWithHeight(float height) {
  // The base class goes first because the tabs and the video button are placed on the panel it
  // leaves in image_. Without a panel there is nothing to add to.
  SuperpowersPopup::createPopupWithHeight(height);
  if (image_ == nullptr) return;
  if (VideoPlayer::isSupported()) videoButton_ = addRoundButton(kVideoIcon, BUTTON_VIDEO);
  addTabsToElement(image_);
}

void SuperpowersBuyPopup::addTabsToElement(BaseElement* panel) {
  for (const Tab& tab : {kHintsTab, kSpTab, kMagnetTab}) {
    Ref<Image> image = Image::createWithResIDQuad(kArt, tab.image);
    // A tab without a picture is left out together with its touch area, and the other tabs are
    // still made.
    if (!image) continue;
    setElementPositionWithRelativeQuadOffsetEx(image.get(), kArt, tab.reference, LEFT | TOP,
                                               tab.image, CENTER, true);
    Ref<TouchBaseElement> touch = create<TouchBaseElement>();
    touch->setAnchors(CENTER);
    touch->setSize(getQuadSize(kArt, tab.touch));
    // Presses on the touch area arrive in onButtonPressed with the tab's id. The area is a child
    // of the picture and so moves with it.
    touch->delegate = this;
    touch->bid = tab.buttonID;
    image->addChild(touch.get());
    panel->addChild(image.get());
  }
}

void SuperpowersBuyPopup::createContent() {
  // addContent attaches each block to image_ without a check of its own, so this test has to come
  // before it.
  if (image_ == nullptr) return;
  spContent_ = addContent("spContent", createSpPicture(), kSpTitle, kSpExplanation);
  hintContent_ = addContent("hintContent", createHintPicture(), kHintTitle, kHintExplanation);
  magnetContent_ =
      addContent("magnetContent", createMagnetPicture(), kMagnetTitle, kMagnetExplanation);
  // Must come after the three blocks are made: setCurrentContent compares its argument with them
  // to choose the tab.
  setCurrentContent(spContent_);
}

BaseElement* SuperpowersBuyPopup::addContent(const char* name, Ref<BaseElement> picture, int title,
                                             int explanation) {
  Ref<VBox> column = create<VBox>(0.0f, HCENTER, SCREEN_WIDTH);
  column->setAnchors(CENTER);
  column->y += byDeviceScale(30);
  // A picture that could not be made is skipped, which leaves the tab with its title and
  // explanation.
  if (picture) column->addChild(picture.get());
  Ref<Text> heading = Text::createWithFontAndString(MenuArt::BIG_FONT, "");
  heading->setAlignment(HCENTER);
  heading->setStringAndWidth(gameString(gameStringID(title)), byDeviceScale(270));
  column->addChild(heading.get());
  Ref<Text> text = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  text->setAlignment(HCENTER);
  text->setStringAndWidth(gameString(gameStringID(explanation)), byDeviceScale(240));
  column->addChild(text.get());

  Ref<BaseElement> content = create<BaseElement>();
  content->setName(name);
  content->setAnchors(CENTER);
  // Starts disabled so that the three blocks, which lie on the same spot, do not show at once.
  content->setEnabled(false);
  content->addChild(column.get());
  // The panel takes ownership here. The plain pointer returned below stays valid only while the
  // panel keeps the block.
  image_->addChild(content.get());
  return content.get();
}

// The superpowers picture with rings of light swelling out behind it.
Ref<BaseElement> SuperpowersBuyPopup::createSpPicture() {
  Ref<Image> picture = centredQuad(kSpPicture);
  if (!picture) return nullptr;
  Ref<BaseElement> block = pictureBlock(picture->size());
  picture->x -= byDeviceScale(3);
  Ref<PulseWaves> waves = PulseWaves::createForPopup();
  waves->setAnchorParentAnchor(CENTER, CENTER);
  // The picture has just been moved 3 units to the left, and the rings take the same x so that
  // they stay centred on it.
  waves->x = picture->x;
  // The rings are added before the picture, which puts them behind it.
  block->addChild(waves.get());
  block->addChild(picture.get());
  return block;
}

// A turning glow, the bulb pulsing over it and a finger tapping.
Ref<BaseElement> SuperpowersBuyPopup::createHintPicture() {
  Ref<Image> glow = centredQuad(kHintGlow);
  Ref<Image> bulb = centredQuad(kHintBulb);
  Ref<Animation> finger = Image::createWithResID<Animation>(kArt);
  // The three parts are made first, so a missing one drops the whole picture instead of leaving
  // half of it.
  if (!glow || !bulb || !finger) return nullptr;
  Ref<BaseElement> block = pictureBlock(glow->size());

  glow->color = RGBAColor{0.5f, 0.5f, 0.5f, 0.5f};
  glow->addTimelineWithID(loop(
                              [](int i) {
                                // The two key frames are a full turn apart, 0 and 360 degrees, so
                                // the replay starts again without a visible jump.
                                return KeyFrame::makeRotation(i * 10.0f, i * 360.0f,
                                                              FRAME_TRANSITION_LINEAR);
                              },
                              2)
                              .get(),
                          0);
  glow->playTimeline(0);

  const RGBAColor dim{0.7f, 0.7f, 0.7f, 0.7f};
  // The first and last colours are the same, so the pulse goes from dim to full and back and
  // repeats without a jump.
  const RGBAColor keys[3] = {dim, RGBAColor{1, 1, 1, 1}, dim};
  const float offsets[3] = {0, 0.5f, 1.0f};
  bulb->addTimelineWithID(
      loop([&](int i) { return KeyFrame::makeColor(offsets[i], keys[i], FRAME_TRANSITION_LINEAR); },
           3)
          .get(),
      0);
  bulb->playTimeline(0);

  finger->setDrawQuad(kFingerDown);
  finger->setAnchors(CENTER);
  // The call that adds the animation returns its id, which is played at once.
  finger->playTimeline(
      finger->addAnimationDelayLoopFirstLast(0.5f, TIMELINE_REPLAY, kFingerDown, kFingerUp));

  block->addChild(glow.get());
  block->addChild(bulb.get());
  block->addChild(finger.get());
  return block;
}

// The magnet with its twinkling stars behind it.
Ref<BaseElement> SuperpowersBuyPopup::createMagnetPicture() {
  Ref<Image> picture = centredQuad(kMagnetPicture);
  if (!picture) return nullptr;
  Ref<BaseElement> block = pictureBlock(picture->size());
  Ref<CandyMagnetEffect> stars = CandyMagnetEffect::create();
  stars->setAnchors(CENTER);
  stars->setScale(1.6f);
  // The effect is switched on once, here, and is not tied to the tab being shown.
  stars->activate(true);
  block->addChild(stars.get());
  block->addChild(picture.get());
  return block;
}

void SuperpowersBuyPopup::showHints() { setCurrentContent(hintContent_); }
void SuperpowersBuyPopup::showSp() { setCurrentContent(spContent_); }
void SuperpowersBuyPopup::showMagnets() { setCurrentContent(magnetContent_); }

void SuperpowersBuyPopup::setCurrentContent(BaseElement* content) {
  // A tap on the tab already shown changes nothing, and a block that was not made is ignored,
  // leaving the present tab in place.
  if (content == nullptr || content == current_) return;
  if (current_ != nullptr) current_->setEnabled(false);
  content->setEnabled(true);
  current_ = content;
  // Any block other than the hints and magnets ones gets the look of the superpowers tab.
  const Tab& tab = content == hintContent_     ? kHintsTab
                   : content == magnetContent_ ? kMagnetTab
                                               : kSpTab;
  // The height is read before the pieces are swapped and set again afterwards, so the panel keeps
  // its size from tab to tab. The cast drops a fraction: 667.5 becomes 667.
  const int height = static_cast<int>(image_->height);
  image_->setTileVerticallyTopCenterBottom(tab.panel[0], tab.panel[1], tab.panel[2]);
  image_->setHeight(height);
  // The video button belongs to the superpowers tab alone. It is made only where video is
  // supported, hence the test.
  if (videoButton_ != nullptr) videoButton_->setEnabled(content == spContent_);
}

void SuperpowersBuyPopup::onButtonPressed(int buttonID) {
  switch (buttonID) {
    case BUTTON_HINTS_TAB: showHints(); break;
    case BUTTON_SUPERPOWERS_TAB: showSp(); break;
    case BUTTON_MAGNETS_TAB: showMagnets(); break;
    case BUTTON_CLOSE:
      // The exit is logged before the base class handles the press.
      AnalyticsEvents::current().logEvent("SUPPOWSCR_EXITBT_PRESSED", {});
      SuperpowersPopup::onButtonPressed(buttonID);
      break;
    // The video button's id has no case here either, so it goes to the base class like the rest.
    default: SuperpowersPopup::onButtonPressed(buttonID);
  }
}
