/*
 * Builds the menu's buttons out of quads and texts. Most makers follow one path: helpers build one
 * picture for the up state and one for the down state, a button is created from the two, its touch
 * zone may be grown, and the delegate is set. Text buttons keep their label as the first child of
 * each picture, and the scaling functions rely on that to find and resize labels after the button
 * is made. Nothing is kept here between calls; the finished button is handed to the caller.
 */
#include "classes/widgets/MenuButtons.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "classes/widgets/TimedButton.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr float kTextButtonTouchGrowth = 15;
constexpr float kImageButtonTouchGrowth = 10;
// An index in the game's string table, which gameStringID turns into a full string id.
constexpr int kLanguageLabel = 11;
constexpr float kBannerSlideSeconds = 0.3f;

// The quad in its uncut cell: drawn where it lay in the artist's picture.
Ref<BaseElement> uncutPicture(int res, int quad) {
  Ref<Image> image = Image::createWithResIDQuad(res, quad);
  // A missing picture becomes an empty element, so the caller still has something to build its
  // button from.
  if (!image) return create<BaseElement>();
  image->doRestoreCutTransparency();
  return image;
}

// The quad with the text centred on it in the big font.
Ref<BaseElement> labelledPicture(int res, int quad, const std::string& text) {
  Ref<BaseElement> image = quadPicture(res, quad);
  Ref<Text> label = Text::createWithFontAndString(MenuArt::BIG_FONT, text);
  label->setAnchors(CENTER);
  // The label has to be the picture's first child, because labelOf looks for it at index 0.
  image->addChild(label.get());
  return image;
}

// The label on the up (0) or down (1) picture of a text button.
Text* labelOf(BaseElement& button, int state) {
  BaseElement* image = button.getChild(state);
  // Gives null when the first child is not a Text. The language button has a plain holder there,
  // so the label scaling functions leave that button as it is.
  return image != nullptr ? dynamic_cast<Text*>(image->getChild(0)) : nullptr;
}

void setLabelScale(BaseElement& button, float scale) {
  // Both pictures get the same scale, or the text would change size when the button is pressed.
  for (int state : {0, 1}) {
    if (Text* label = labelOf(button, state)) label->setScale(scale);
  }
}

void growTouchZone(GenericButton& button, float by) {
  button.setTouchIncreaseLeftRightTopBottom(by, by, by, by);
}

Ref<GenericButton> textButton(int res, const std::string& text, int buttonID,
                              ButtonDelegate* delegate) {
  // The picture and its label are built twice, since each state needs its own elements to add to
  // the button.
  Ref<GenericButton> button = create<GenericButton>(labelledPicture(res, 0, text).get(),
                                                    labelledPicture(res, 1, text).get(), buttonID);
  growTouchZone(*button, kTextButtonTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

// Measured as the label is set (in the face its letters need).
void autoScaleLabel(GenericButton& button, float from, float margin) {
  BaseElement* up = button.getChild(0);
  // The up label alone is measured: the down label has the same text and font, and setLabelScale
  // sets both.
  const Text* label = labelOf(button, 0);
  const float textWidth = label != nullptr ? label->width : 0;
  // The margin is taken off once for both sides together, so a centred label has half of it free
  // at each end.
  const float room = (up != nullptr ? up->width : 0) - margin;
  setLabelScale(button, labelScaleToFit(textWidth, room, from));
}

// The flag of the current locale among the extra buttons' quads.
int languageFlagQuad() {
  struct Flag {
    const char* locale;
    int quad;
  };
  constexpr Flag kFlags[] = {{"ru", 7},  {"de", 8},  {"fr", 9},  {"ko", 13}, {"zh", 12},
                             {"ja", 11}, {"es", 14}, {"br", 15}, {"it", 16}, {"nl", 17}};
  const std::string locale = currentLocale();
  for (const Flag& flag : kFlags) {
    if (locale == flag.locale) return flag.quad;
  }
  // Any locale not in the table gets this flag.
  return 10;
}

// "Language" with the flag after it, centred on the picture as one.
Ref<BaseElement> languagePicture(int quad) {
  Ref<BaseElement> image = quadPicture(MenuArt::LONG_BUTTON, quad);
  Ref<Text> label =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kLanguageLabel)));
  label->setAnchors(LEFT | VCENTER);
  Ref<BaseElement> flag = quadPicture(MenuArt::EXTRA_BUTTONS, languageFlagQuad());
  // The flag hangs on the label: its left edge sits at the label's right edge, moved on by the gap
  // below.
  flag->parentAnchor = RIGHT | VCENTER;
  flag->anchor = LEFT | VCENTER;
  flag->x = byDevice(10, 20, 20);
  label->addChild(flag.get());
  Ref<BaseElement> holder = create<BaseElement>();
  holder->setAnchors(CENTER);
  // The holder makes the pair centre as one: a label 100 wide with a flag of 30 gives a holder of
  // 130, and the label starts at its left edge.
  holder->width = label->width + flag->width;
  holder->height = label->height;
  holder->addChild(label.get());
  image->addChild(holder.get());
  return image;
}

// A round backing quad with the icon on it: at the icon's place in the
// artist's picture for the popup textures, centred for any other.
Ref<BaseElement> roundBacking(int res, int backing, int icon) {
  // Only these two textures have icons drawn in place on the backing, so only they go by the
  // artist's offsets.
  if (res == MenuArt::POPUP || res == MenuArt::BOOSTER_POPUP) {
    return quadPictureWithIcon(res, backing, icon);
  }
  Ref<BaseElement> image = quadPicture(res, backing);
  Ref<BaseElement> iconImage = quadPicture(res, icon);
  iconImage->setAnchors(CENTER);
  image->addChild(iconImage.get());
  return image;
}

// The square base with the icon centred on it.
Ref<BaseElement> squarePicture(int baseQuad, int res, int quad) {
  // The base comes from the audio icons whatever texture the icon is from, so icons of any
  // resource can share the same square.
  Ref<BaseElement> base = quadPicture(MenuArt::AUDIO_ICONS, baseQuad);
  Ref<BaseElement> icon = quadPicture(res, quad);
  icon->setAnchors(CENTER);
  base->addChild(icon.get());
  return base;
}

// Timeline from y0 to y1 (whole pixels) in the banner's slide time.
Ref<Timeline> bannerSlide(float y0, float y1, int transition) {
  Ref<Timeline> slide = Timeline::createWithMaxKeyFramesOnTrack(2);
  // The key frame at time 0 sets the start at once, so the slide begins at y0 wherever the banner
  // was. Both ends are cut to whole numbers: 88.5 becomes 88.
  slide->addKeyFrame(KeyFrame::makePosition(0, 0, std::trunc(y0), FRAME_TRANSITION_IMMEDIATE));
  slide->addKeyFrame(KeyFrame::makePosition(kBannerSlideSeconds, 0, std::trunc(y1), transition));
  return slide;
}

}  // namespace

Ref<GenericButton> MenuButtons::createButtonWithTextIDDelegateScaleText(const std::string& text,
                                                                        int buttonID,
                                                                        ButtonDelegate* delegate,
                                                                        bool scaleText) {
  Ref<GenericButton> button = textButton(MenuArt::LONG_BUTTON, text, buttonID, delegate);
  Text* label = labelOf(*button, 0);
  if (!scaleText || label == nullptr) return button;
  // The room is the up picture's width less a device-dependent margin.
  const float room = button->getChild(0)->width - byDevice(30, 60, 120);
  // Without its art there is no room at all: the label keeps its size
  // rather than shrinking for ever.
  if (room <= 0) return button;
  // Shrinks in steps of 0.05 until the text fits, with no lower limit, unlike labelScaleToFit. A
  // label 300 wide in a room of 250 goes through 285, 270 and 255 to 240, a scale of about 0.8.
  // The label's width is taken as unscaled, so the scale is set once at the end.
  float scale = 1;
  while (label->width * scale > room) scale -= 0.05f;
  if (scale != 1) setLabelScale(*button, scale);
  return button;
}

Ref<GenericButton> MenuButtons::createButtonWithTextIDDelegate(const std::string& text,
                                                               int buttonID,
                                                               ButtonDelegate* delegate) {
  return createButtonWithTextIDDelegateScaleText(text, buttonID, delegate, false);
}

Ref<GenericButton> MenuButtons::createButtonWithTextAutoScaleFromIDDelegate(
    const std::string& text, float autoScaleFrom, int buttonID, ButtonDelegate* delegate) {
  Ref<GenericButton> button = textButton(MenuArt::LONG_BUTTON, text, buttonID, delegate);
  // Here autoScaleFrom is the largest scale, used when the text fits; longer texts go down from it
  // to 0.5 at the lowest.
  autoScaleLabel(*button, autoScaleFrom, byDevice(25, 50, 100));
  return button;
}

Ref<GenericButton> MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
    const std::string& text, float autoScaleFrom, int buttonID, ButtonDelegate* delegate) {
  Ref<GenericButton> button = textButton(MenuArt::SHORT_BUTTON, text, buttonID, delegate);
  // Exactly -1 means no scaling and leaves the label at its own size;
  // createShortButtonWithTextIDDelegate passes it.
  if (autoScaleFrom != -1.0f) autoScaleLabel(*button, autoScaleFrom, byDevice(18, 36, 72));
  return button;
}

Ref<GenericButton> MenuButtons::createShortButtonWithTextIDDelegate(const std::string& text,
                                                                    int buttonID,
                                                                    ButtonDelegate* delegate) {
  return createShortButtonWithTextAutoScaleFromIDDelegate(text, -1.0f, buttonID, delegate);
}

void MenuButtons::fitLabelToRoom(GenericButton& button, float room) {
  Text* label = labelOf(button, 0);
  // Without room the label is left alone; labelScaleToFit would otherwise shrink it to 0.5.
  if (label == nullptr || room <= 0) return;
  // The scale is worked out afresh from 1 and not from the label's present scale, so a second call
  // with more room makes the label larger again.
  setLabelScale(button, labelScaleToFit(label->width, room, 1));
}

// Gives a row of buttons one common text size, the smallest among them: scales 1, 0.75 and 0.9 all
// become 0.75. Each label must have been fitted before this call, because the present scales are
// what is compared.
void MenuButtons::shareLabelScale(const std::vector<GenericButton*>& row) {
  std::vector<GenericButton*> labelled;
  float smallest = 1;
  for (GenericButton* button : row) {
    const Text* label = button != nullptr ? labelOf(*button, 0) : nullptr;
    // Null entries and buttons without a text label are skipped and do not count towards the
    // smallest scale.
    if (label == nullptr) continue;
    // The first label replaces the starting 1, so a row whose labels are all larger than 1 keeps
    // its smallest scale and is not brought down to 1.
    smallest = labelled.empty() ? label->scaleX : std::min(smallest, label->scaleX);
    labelled.push_back(button);
  }
  for (GenericButton* button : labelled) setLabelScale(*button, smallest);
}

Ref<TimedButton> MenuButtons::createTimedButtonWithTextIDDelegateTimer(const std::string& text,
                                                                       int buttonID,
                                                                       ButtonDelegate* delegate,
                                                                       float timer) {
  Ref<TimedButton> button =
      create<TimedButton>(labelledPicture(MenuArt::LONG_BUTTON, 0, text).get(),
                          labelledPicture(MenuArt::LONG_BUTTON, 1, text).get(), buttonID);
  growTouchZone(*button, kTextButtonTouchGrowth);
  button->setDelegate(delegate);
  // Set on the finished button, as the constructor takes only the two pictures and the id. The
  // label is not scaled to fit here.
  button->timer = timer;
  return button;
}

Ref<GenericButton> MenuButtons::createSuperShortButtonWithImageQuadIDDelegate(
    int res, int quad, int buttonID, ButtonDelegate* delegate) {
  // Base quad 0 serves the up state and 1 the down state; the same icon is centred on both.
  Ref<GenericButton> button = create<GenericButton>(squarePicture(0, res, quad).get(),
                                                    squarePicture(1, res, quad).get(), buttonID);
  growTouchZone(*button, kTextButtonTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createSuperShortButtonDelegate(int buttonID,
                                                               ButtonDelegate* delegate) {
  // The bare square in both states, with no icon on it.
  Ref<GenericButton> button =
      create<GenericButton>(quadPicture(MenuArt::AUDIO_ICONS, 0).get(),
                            quadPicture(MenuArt::AUDIO_ICONS, 1).get(), buttonID);
  growTouchZone(*button, kTextButtonTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createButtonWithImageQuadIDDelegate(int res, int quad, int buttonID,
                                                                    ButtonDelegate* delegate) {
  Ref<BaseElement> down = quadPicture(res, quad);
  // There is no separate pressed quad: the same picture is shown 1.2 times as large while pressed.
  down->setScale(1.2f);
  Ref<GenericButton> button =
      create<GenericButton>(quadPicture(res, quad).get(), down.get(), buttonID);
  growTouchZone(*button, kImageButtonTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createButton2WithImageQuad1Quad2IDDelegate(
    int res, int quad1, int quad2, int buttonID, ButtonDelegate* delegate) {
  Ref<BaseElement> down = quadPicture(res, quad2);
  // The quads are cut from one artist's picture, so the down quad is moved by the difference of
  // their offsets. Without this a pressed quad of another size or place would jump to the up
  // quad's corner.
  setElementPositionWithRelativeQuadOffset(down.get(), res, quad1, quad2);
  Ref<GenericButton> button =
      create<GenericButton>(quadPicture(res, quad1).get(), down.get(), buttonID);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createButtonWithImageQuad1Quad2IDDelegate(
    int res, int quad1, int quad2, int buttonID, ButtonDelegate* delegate) {
  Ref<GenericButton> button = create<GenericButton>(uncutPicture(res, quad1).get(),
                                                    uncutPicture(res, quad2).get(), buttonID);
  const Vector offset = getQuadOffset(res, quad1);
  const Vector size = getQuadSize(res, quad1);
  // The uncut pictures are as large as the artist's whole cell, transparent parts included. The
  // touch zone is therefore set to where the up quad really lies, or presses on empty space would
  // count.
  button->forceTouchRect(Rectangle{offset.x, offset.y, size.x, size.y});
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createBackButtonWithDelegateID(ButtonDelegate* delegate,
                                                               int buttonID) {
  Ref<GenericButton> button =
      createButtonWithImageQuad1Quad2IDDelegate(MenuArt::EXTRA_BUTTONS, 0, 1, buttonID, delegate);
  // The pictures are uncut, so the arrow keeps the distance from the corner that it has in the
  // artist's picture.
  button->setAnchors(BOTTOM | LEFT);
  return button;
}

Ref<BaseElement> MenuButtons::createAudioElementForQuadWithCrossPressed(int quad, bool cross,
                                                                        bool pressed) {
  const int baseQuad = pressed ? 1 : 0;
  Ref<BaseElement> base = quadPicture(MenuArt::AUDIO_ICONS, baseQuad);
  auto addAtArtistPlace = [&](int q) {
    Ref<BaseElement> part = quadPicture(MenuArt::AUDIO_ICONS, q);
    part->setAnchors(TOP | LEFT);
    // The offset is taken from the base quad in use, so the parts sit right on the up base and on
    // the down base even if the two were cut differently.
    setElementPositionWithRelativeQuadOffset(part.get(), MenuArt::AUDIO_ICONS, baseQuad, q);
    base->addChild(part.get());
    return part;
  };
  Ref<BaseElement> icon = addAtArtistPlace(quad);
  if (cross) {
    // The crossed-out icon is dimmed to half in colour and alpha; the cross is added after it, at
    // full strength, and so lies over it.
    icon->color = RGBAColor{0.5f, 0.5f, 0.5f, 0.5f};
    addAtArtistPlace(4);
  }
  return base;
}

Ref<ToggleButton> MenuButtons::createAudioButtonWithQuadDelegateID(int quad,
                                                                   ButtonDelegate* delegate,
                                                                   int buttonID) {
  // The order matters: the plain up and down pictures come first, then the crossed up and down
  // ones.
  Ref<ToggleButton> button = create<ToggleButton>(
      createAudioElementForQuadWithCrossPressed(quad, false, false).get(),
      createAudioElementForQuadWithCrossPressed(quad, false, true).get(),
      createAudioElementForQuadWithCrossPressed(quad, true, false).get(),
      createAudioElementForQuadWithCrossPressed(quad, true, true).get(), buttonID);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createLanguageButtonWithIDDelegate(int buttonID,
                                                                   ButtonDelegate* delegate) {
  // The word and the flag are read while the pictures are built, so after a change of language the
  // button has to be made anew.
  Ref<GenericButton> button =
      create<GenericButton>(languagePicture(0).get(), languagePicture(1).get(), buttonID);
  growTouchZone(*button, kTextButtonTouchGrowth);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createRoundPopupButtonWithResQuadButtonIDDelegate(
    int res, int quad, int buttonID, ButtonDelegate* delegate) {
  const bool booster = res == MenuArt::BOOSTER_POPUP;
  // The up and down backings lie in opposite order in the two popup textures. Any other res gets
  // quads 8 and 9 of its own texture, so it must have its backings there.
  const int up = booster ? MenuArt::BOOSTER_ROUND_UP : MenuArt::ROUND_UP;
  const int down = booster ? MenuArt::BOOSTER_ROUND_DOWN : MenuArt::ROUND_DOWN;
  Ref<GenericButton> button = create<GenericButton>(roundBacking(res, up, quad).get(),
                                                    roundBacking(res, down, quad).get(), buttonID);
  button->setDelegate(delegate);
  return button;
}

Ref<GenericButton> MenuButtons::createCancelPopupButtonDelegate(int buttonID,
                                                                ButtonDelegate* delegate) {
  return createRoundPopupButtonWithResQuadButtonIDDelegate(MenuArt::POPUP, MenuArt::CANCEL_CROSS,
                                                           buttonID, delegate);
}

Ref<GenericButton> MenuButtons::createPromoBanner(ButtonDelegate* delegate) {
  constexpr int kBannerQuad = 5;
  // The same quad serves both states, so the relative offset is zero and a press does not change
  // the picture.
  Ref<GenericButton> banner = createButton2WithImageQuad1Quad2IDDelegate(
      MenuArt::PROMO, kBannerQuad, kBannerQuad, PROMO_BANNER_ID, delegate);
  banner->setAnchors(BOTTOM | RIGHT);
  // A taller screen's extra height (the tall phone's, a tablet's) lies half
  // below the picture the menus are made for, which stands centred on it.
  const float t = (SCREEN_HEIGHT - layoutFrameSize().y) / 2;
  // Measured down from the layout's bottom edge. On a screen 1136 high with a frame of 960, t is
  // 88; a banner 100 high then rests at 88, on the screen's real bottom, and hides at 188, just
  // below it.
  const float hidden = banner->height + t;
  banner->y = hidden;
  // Timeline 0 slides the banner in and timeline 1 slides it out. Neither is started here: the
  // banner stays hidden until the caller plays one.
  banner->addTimelineWithID(bannerSlide(hidden, t, FRAME_TRANSITION_EASE_OUT).get(), 0);
  banner->addTimelineWithID(bannerSlide(t, hidden, FRAME_TRANSITION_EASE_IN).get(), 1);
  return banner;
}

float labelScaleToFit(float textWidth, float room, float autoScaleFrom) {
  // Text that fits returns here, which also keeps an empty text with room to spare from dividing
  // by zero.
  if (textWidth <= room) return autoScaleFrom;
  const float r = room / textWidth;
  if (r >= autoScaleFrom) return autoScaleFrom;
  // Rounds the ratio down to a tenth and adds 0.05, but not beyond the ratio itself. Room 200 for
  // width 300 gives 0.667 and so 0.65; for width 320 it gives 0.625, which stays because 0.65
  // would be too wide. The floor of 0.5 wins over fitting: width 500 needs 0.4, gets 0.5 and
  // sticks out of the room.
  return std::max(0.5f, std::min(std::floor(r * 10) / 10 + 0.05f, r));
}

void setElementPositionWithRelativeQuadOffset2(BaseElement* element, int r1, int q1, int r2,
                                               int q2) {
  if (element == nullptr) {
    reportAssertion("no element to place");
    return;
  }
  // Works across two textures, provided both quads were drawn in pictures of the same layout.
  // Offsets of (10, 20) and (45, 60) place the element at (35, 40) from the first quad's corner.
  const Vector from = getQuadOffset(r1, q1);
  const Vector to = getQuadOffset(r2, q2);
  element->x = to.x - from.x;
  element->y = to.y - from.y;
}
