/*
 * Builds the main menu's view and schedules the hint that the logo candy can be tapped.
 * createMainMenu hangs a column of buttons, the social strip and the hand on one background, and
 * stores pointers to the parts that are changed after building. The helpers above it only place
 * elements or make the hand's timeline; button presses and timeline events go to the
 * MenuController, which is passed as delegate. The social strip is built only when the preferences
 * allow it, and showSocialStripForAge then decides whether its label shows.
 */
#include <cmath>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

// The main menu: Play, Cartoons, Drawings and Options, the social buttons,
// and the hand that shows that the logo candy can be tapped.

namespace {

constexpr int kAlbumIcon = 126;  // quad 0 the album, 1 the badge, 2 + n the number n
constexpr int kHand = 127;
constexpr int kCartoonsIcon = 19;
constexpr int kSocialLabel = 18;
constexpr int kMicroblogQuad = 2;
constexpr int kSocialPageArt = 11;
constexpr int kOptionsIcon = 5;
constexpr float kTallShift = 88;
constexpr float kTallLabelShift = 58;
constexpr float kLabelScale = 0.7f;
// The room between the Cartoons label and its icon, in base-phone points.
constexpr float kIconGap = 6;
constexpr float kFirstHandSeconds = 3.0f;
// Texts.
constexpr int kPlay = 0;
constexpr int kFollowUs = 13;
constexpr int kCartoons = 153;

// A plain element of the button's size holding it, so that a picture can sit
// on the button's left end.
Ref<BaseElement> cellFor(BaseElement& button) {
  // The button hangs from the cell's top-left corner and covers it, as the cell takes the button's
  // size at this moment; a later change of the button's size would not reach the cell. The layouts
  // place the cell, and the button and its picture move with it.
  Ref<BaseElement> cell = create<BaseElement>();
  cell->setSize(button.size());
  button.parentAnchor = LEFT | TOP;
  cell->addChild(&button);
  return cell;
}

// The artist's full-screen position of the quad as an offset from the
// bottom-right corner of the wallpaper.
void placeSocialButton(GenericButton& button, int res, int quad, Vector preCut) {
  button.anchor = LEFT | TOP;
  button.parentAnchor = RIGHT | BOTTOM;
  // The quad's offset has to be set first, as the full art size is then subtracted from it: a quad
  // at x 300 in art 320 wide ends at -20, which is 20 left of the right edge.
  setElementPositionWithQuadOffset(&button, res, quad);
  button.x -= preCut.x;
  button.y -= preCut.y;
  if (IS_TALL_SCREEN) button.y += kTallShift;
}

// Slides in from the right edge, presses the candy twice and leaves; the
// menu swaps the candy's picture at the presses (scale key frames 2 and 5).
Ref<Timeline> createHandTimeline(Vector rest, Vector target, BaseElement& hand) {
  // Key frame times count from the previous frame of the same track. The position track waits
  // until 0.5, arrives at 1.0, stays until 3.0 and is back at rest at 3.5; the colour track also
  // adds up to 3.5. The longest track has seven frames, within the capacity of 8.
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(8);
  timeline->addKeyFrame(KeyFrame::makePosition(0, rest.x, rest.y, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makePosition(0.5f, rest.x, rest.y, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(
      KeyFrame::makePosition(0.5f, target.x, target.y, FRAME_TRANSITION_EASE_OUT));
  timeline->addKeyFrame(KeyFrame::makePosition(2.0f, target.x, target.y, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makePosition(0.5f, rest.x, rest.y, FRAME_TRANSITION_EASE_IN));
  const RGBAColor clear{0, 0, 0, 0};
  const RGBAColor solid{1, 1, 1, 1};
  timeline->addKeyFrame(KeyFrame::makeColor(0, clear, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(0.5f, clear, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(0.3f, solid, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(2.4f, solid, FRAME_TRANSITION_LINEAR));
  timeline->addKeyFrame(KeyFrame::makeColor(0.3f, clear, FRAME_TRANSITION_LINEAR));
  // Added up, these frames fall at 0, 1.3, 1.5, 1.7, 1.9, 2.1 and 2.3 seconds, so both dips to 0.9
  // happen while the hand stays on the target. Adding or removing a frame here renumbers the two
  // press frames that the menu waits for.
  const float scales[][2] = {{0, 1},    {1.3f, 1},    {0.2f, 0.9f}, {0.2f, 1},
                             {0.2f, 1}, {0.2f, 0.9f}, {0.2f, 1}};
  for (const auto& [offset, scale] : scales) {
    timeline->addKeyFrame(KeyFrame::makeScale(offset, scale, scale, FRAME_TRANSITION_LINEAR));
  }
  // Hides the hand at 3.5 seconds, just when the move and the fade end; if those tracks grow
  // longer, this time has to grow with them.
  timeline->addKeyFrame(makeSingleAction(3.5f, &hand, ACTION_SET_VISIBLE, 0, 0));
  return timeline;
}

}  // namespace

void MenuController::showSocialStripForAge() {
  // The label is null when the social strip was not built, hence the check. createMainMenu calls
  // this only after it has stored the new label, so that a fresh menu follows the age setting from
  // the start.
  const bool adult = KVBPreferences::isAgeRestrictionsOff();
  setEnableSocualButtons(adult);
  if (socialLabel != nullptr) socialLabel->visible = adult;
}

void MenuController::createMainMenu() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(true);
  view->addChild(background.get());

  Ref<VBox> column = create<VBox>(IS_TALL_SCREEN ? 20 : 5, HCENTER, SCREEN_WIDTH);
  column->setAnchors(TOP | HCENTER);
  column->y = byArt(265, 530);
  column->addChild(
      createButtonWithTextIDDelegate(gameString(gameStringID(kPlay)), MENU_BUTTON_PLAY, this)
          .get());

  Ref<GenericButton> cartoons = createButtonWithTextIDDelegate(gameString(gameStringID(kCartoons)),
                                                               MENU_BUTTON_CARTOONS, this);
  Ref<BaseElement> cartoonsRow = cellFor(*cartoons);
  // The icon's width decides the label's room below: with a button 200 wide, an icon of 30 and a
  // gap of 6, the label gets 200 - 2 * 36 = 128.
  Ref<BaseElement> cartoonsIcon = quadPicture(MenuArt::EXTRA_BUTTONS, kCartoonsIcon);
  cartoonsIcon->setAnchors(LEFT | VCENTER);
  cartoonsRow->addChild(cartoonsIcon.get());
  // The label stays centred on the button: it keeps clear of the icon on
  // its left end, and as far from the right end.
  fitLabelToRoom(*cartoons, cartoons->width - 2 * (cartoonsIcon->width + byDeviceScale(kIconGap)));
  column->addChild(cartoonsRow.get());

  Ref<GenericButton> drawings = createSuperShortButtonDelegate(MENU_BUTTON_DRAWINGS, this);
  Ref<GenericButton> options = createSuperShortButtonWithImageQuadIDDelegate(
      MenuArt::AUDIO_ICONS, kOptionsIcon, MENU_BUTTON_OPTIONS, this);
  Ref<Image> album = Image::createWithResIDQuad(kAlbumIcon, 0);
  // Without the album picture the row takes its height from the plain button, and the Drawings
  // button is still added, only with no picture on it.
  const float rowHeight = album ? album->height : drawings->height;
  // Half of the width that the two buttons leave over becomes the gap: under a Cartoons button 200
  // wide, two buttons of 60 leave 80, so they stand 40 apart and the other 40 stays outside the
  // pair.
  Ref<HBox> smallButtons =
      create<HBox>((cartoons->width - drawings->width - options->width) * 0.5f, VCENTER, rowHeight);
  Ref<BaseElement> drawingsCell = cellFor(*drawings);
  if (album) {
    album->doRestoreCutTransparency();
    album->x = byDevice(-3, -6, -12);
    album->setAnchors(CENTER);
    Ref<Image> spot = Image::createWithResIDQuad(kAlbumIcon, 1);
    Ref<Image> number = Image::createWithResIDQuad(kAlbumIcon, 2);
    for (Image* badge : {spot.get(), number.get()}) {
      if (badge == nullptr) continue;
      badge->doRestoreCutTransparency();
      badge->parentAnchor = LEFT | TOP;
      album->addChild(badge);
    }
    // Either pointer may be null when its quad is missing. Both are stored before
    // updateNewDrawingsCounter is called, so that it meets this menu's badges.
    albumSpot = spot.get();
    albumSpotNum = number.get();
    updateNewDrawingsCounter();
    drawingsCell->addChild(album.get());
  }
  smallButtons->addChild(drawingsCell.get());
  smallButtons->addChild(options.get());
  column->addChild(smallButtons.get());
  background->addChild(column.get());

  // Cleared first because the block below can be skipped, and pointers to an earlier menu's
  // elements would then stay in these members.
  twitterb = nullptr;
  facebookb = nullptr;
  socialLabel = nullptr;
  if (!KVBPreferences::shouldHideSocialNetworks()) {
    Ref<Texture2D> extras = textureForResource(MenuArt::EXTRA_BUTTONS);
    // Both social buttons are placed by the size of this one texture, though the second takes its
    // picture from other art.
    const Vector preCut = extras ? extras->preCutSize : Vector{0, 0};
    Ref<GenericButton> microblog = createButton2WithImageQuad1Quad2IDDelegate(
        MenuArt::EXTRA_BUTTONS, kMicroblogQuad, kMicroblogQuad, MENU_BUTTON_MICROBLOG, this);
    placeSocialButton(*microblog, MenuArt::EXTRA_BUTTONS, kMicroblogQuad, preCut);
    Ref<GenericButton> socialPage = createButton2WithImageQuad1Quad2IDDelegate(
        kSocialPageArt, 0, 0, MENU_BUTTON_SOCIAL_PAGE, this);
    placeSocialButton(*socialPage, kSocialPageArt, 0, preCut);
    background->addChild(microblog.get());
    background->addChild(socialPage.get());
    twitterb = microblog.get();
    facebookb = socialPage.get();

    Ref<BaseElement> label = quadPicture(MenuArt::EXTRA_BUTTONS, kSocialLabel);
    label->setName("followUs");
    label->setAnchors(RIGHT | BOTTOM);
    label->x -= byDevice(80, 160, 320);
    label->y += IS_TALL_SCREEN ? kTallLabelShift : -byDevice(15, 30, 60);
    Ref<Text> followUs =
        Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kFollowUs)));
    followUs->setAlignment(RIGHT);
    followUs->anchor = RIGHT | VCENTER;
    followUs->parentAnchor = LEFT | VCENTER;
    followUs->setScale(kLabelScale);
    const float d = byDevice(-2, -4, -8);
    // Scaling to 0.7 about the centre leaves 15% of the width empty at each end, and the shift
    // makes up for it: a text 100 wide with d = -2 gets x = 13, which puts its visible right edge
    // 2 left of the label's picture.
    followUs->x = d + followUs->width * (1 - kLabelScale) * 0.5f;
    followUs->y = d;
    label->addChild(followUs.get());
    background->addChild(label.get());
    socialLabel = label.get();
    showSocialStripForAge();
  }

  // The hand aims just above and left of the candy's centre and waits
  // outside the right edge.
  Vector target{0, 0};
  if (BaseElement* candy = background->getChildWithName("logoCandy")) {
    // Parents go first, since an element's draw position builds on its parent's. Nothing has been
    // drawn yet, so drawX and drawY would not be ready without these calls.
    calculateTopLeft(background.get());
    calculateTopLeft(candy->parent);
    calculateTopLeft(candy);
    const float k = byDevice(5, 10, 20);
    target = {std::trunc(candy->drawX + candy->width * 0.5f - k),
              std::trunc(candy->drawY + candy->height * 0.5f - k)};
  }
  const Vector rest{std::trunc(SCREEN_WIDTH), std::trunc(SCREEN_HEIGHT * 2 / 3)};
  handAnimation = nullptr;
  if (Ref<Image> hand = Image::createWithResIDQuad(kHand, 1)) {
    hand->rotationCenterX = -hand->width / 2;
    hand->rotationCenterY = -hand->height / 2;
    // The hand starts disabled and waits for playHandAnimation. Its timeline has the number 0, and
    // the menu is the delegate so that it hears of the key frames.
    hand->setEnabled(false);
    Ref<Timeline> timeline = createHandTimeline(rest, target, *hand);
    timeline->setDelegate(this);
    hand->addTimelineWithID(timeline.get(), 0);
    background->addChild(hand.get());
    handAnimation = hand.get();
  }
  // The call is scheduled even when the hand's picture is missing; handAnimation is null then.
  ddMainMenu = create<DelayedDispatcher>();
  ddMainMenu->callObjectSelectorParamAfterDelay(
      this, Selector::of(&MenuController::playHandAnimation), nullptr, kFirstHandSeconds);
  addCurtainBanner(*view);
  addViewWithID(view.get(), MENU_VIEW_MAIN);
}
