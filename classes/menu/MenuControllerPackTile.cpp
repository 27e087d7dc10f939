#include <cmath>
#include <string>

#include "classes/menu/BoxStarGate.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MonsterSlot.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/font/Text.h"

// A box's tile on its season's list: the box's picture with its numbered
// name and, by the box's state, a padlock with the stars still needed, or a
// window through which Gulpo, fixed on the screen, shows while the list
// scrolls, and a padlock that breaks the first time the open box is seen.

namespace {

constexpr int kArt = 125;
constexpr int kCoversFirst = 134;   // boxes 0-8
constexpr int kCoversSecond = 135;  // boxes 9-16
constexpr int kFirstBoxOfSecondCovers = 9;
constexpr int kStickers = 136;
constexpr int kFigure = 5;
constexpr int kPadlock = 6;
constexpr int kWindow = 8;
constexpr int kPerfectMark = 13;
constexpr int kLockedSeasonMark = 45;
constexpr int kLastBox = 16;
constexpr float kTallShift = 88;
// Texts.
constexpr int kFirstBoxName = 71;
constexpr int kNew = 272;
// States of a box (level 0's unlock state).
constexpr int kLocked = 0;
constexpr int kOpenLockToBreak = 2;
constexpr int kOpenLockToBurst = 3;

const RGBAColor kWindowColor{45.0f / 255, 45.0f / 255, 53.0f / 255, 1};

float scaled(float phoneValue) { return byDevice(phoneValue, 2 * phoneValue, 4 * phoneValue); }

// A picture of an atlas quad in its whole uncut cell, hung from the parent's
// top-left corner.
Ref<BaseElement> cellPicture(int res, int quad) {
  Ref<Image> image = Image::createWithResIDQuad(res, quad);
  if (!image) return create<BaseElement>();
  image->doRestoreCutTransparency();
  image->setAnchors(LEFT | TOP);
  return image;
}

// Squashes and stretches back: (1, 1), (0.95, 1.05), (1.05, 0.95), (1, 1).
void addSquash(BaseElement& element) {
  Ref<Timeline> squash = Timeline::createWithMaxKeyFramesOnTrack(4);
  squash->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_EASE_OUT));
  squash->addKeyFrame(KeyFrame::makeScale(0.15f, 0.95f, 1.05f, FRAME_TRANSITION_EASE_OUT));
  squash->addKeyFrame(KeyFrame::makeScale(0.2f, 1.05f, 0.95f, FRAME_TRANSITION_EASE_OUT));
  squash->addKeyFrame(KeyFrame::makeScale(0.25f, 1, 1, FRAME_TRANSITION_EASE_OUT));
  element.addTimelineWithID(squash.get(), 0);
}

// The padlock fades out while it grows to twice its size.
Ref<BaseElement> breakingPadlock() {
  Ref<BaseElement> lock = cellPicture(kArt, kPadlock);
  lock->setName("lockHideMe");
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
  fade->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeColor(1.2f, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(KeyFrame::makeScale(1.2f, 2, 2, FRAME_TRANSITION_LINEAR));
  lock->addTimelineWithID(fade.get(), 0);
  return lock;
}

// The cover's title band: 198 of the cover's 244 columns, less a margin on
// each side; its middle lies 10 columns right of the middle of the cover's
// cell, on which the title is centred.
constexpr float kTitleBandShare = 186.0f / 244;
constexpr float kTitleBandShift = 10.0f / 244;
// The padlock's plate that carries the stars still needed: 48 of its 98
// columns, less a margin on each side.
constexpr float kPlateShare = 44.0f / 98;

// A label no wider than `room`: scaled down on both axes when it is wider.
void shrinkToWidth(BaseElement& label, float room) {
  if (label.width > room && label.width > 0) label.setScale(room / label.width);
}

// "3. Tin Box", shrunk to the cover's title band when it is wider; the cover
// is drawn at the device's scale, so is the band.
Ref<BaseElement> boxTitle(int box, int position, float coverWidth) {
  const std::string text =
      std::to_string(position + 1) + ". " + gameString(gameStringID(kFirstBoxName + box));
  Ref<Text> title = Text::createWithFontAndString(MenuArt::BIG_FONT, text);
  title->setName("labelText");
  title->setAlignment(HCENTER);
  title->setAnchors(TOP | HCENTER);
  title->y = byArt(100, 200);
  title->x = std::trunc(coverWidth * kTitleBandShift);
  shrinkToWidth(*title, std::trunc(std::trunc(coverWidth) * kTitleBandShare));
  return title;
}

}  // namespace

Ref<BaseElement> MenuController::createPackElement(int box, ScrollableContainer* container,
                                                   int position) {
  if (box < 0 || box >= KVBPreferences::PACKS_COUNT) {
    reportAssertion("No box " + std::to_string(box) + " to make a tile of");
    return create<TouchBaseElement>();
  }
  runStarGateForPack(box);
  const int state = box == 0 ? 1 : KVBPreferences::getUnlockedForPackLevel(box, 0);
  const int boxSeason = KVBPreferences::getSeasonForPack(box);

  Ref<TouchBaseElement> tile = create<TouchBaseElement>();
  tile->bid = MENU_BUTTON_BOX + box;
  tile->delegate = this;
  tile->setSize({scaled(300), scaled(300)});

  Ref<BaseElement> content = create<BaseElement>();
  content->setName("boxContainer");
  content->setAnchors(LEFT | TOP);
  content->x = scaled(4);
  content->setSize({tile->width, tile->height});
  addSquash(*content);
  tile->addChild(content.get());

  if (state != kLocked) {
    Ref<MonsterSlot> window = create<MonsterSlot>();
    window->color = kWindowColor;
    window->setSize(getQuadSize(kArt, kWindow));
    setElementPositionWithQuadOffset(window.get(), kArt, kWindow);
    window->setAnchors(LEFT | TOP);
    window->c = container;
    // The shelf of more games, when there is one, is the list's first page.
    const int k =
        (hasMoreGamesShelf() ? 1 : 0) + position - KVBPreferences::getSeasonFirstPack(season);
    window->s = static_cast<float>(k) * byArt(250, 500) - byArt(80, 160);
    window->e = window->s + byArt(160, 320);
    if (Ref<Image> figure = Image::createWithResIDQuad(kArt, kFigure)) {
      figure->doRestoreCutTransparency();
      figure->anchor = CENTER;
      // Fixed on the screen where the retina layout, centred, puts it.
      figure->x = layoutFrameOffset().x + byArt(160, 320);
      figure->y = layoutFrameOffset().y + byArt(246, 492) + (IS_TALL_SCREEN ? kTallShift : 0);
      window->addChild(figure.get());
    }
    content->addChild(window.get());
  }

  const bool firstCovers = box < kFirstBoxOfSecondCovers;
  Ref<BaseElement> cover = cellPicture(firstCovers ? kCoversFirst : kCoversSecond,
                                       firstCovers ? box : box - kFirstBoxOfSecondCovers);
  cover->setName("box");
  if (state == kLocked) {
    Ref<BaseElement> padlock = cellPicture(kArt, kPadlock);
    if (KVBPreferences::isUnlockedSeason(boxSeason)) {
      Ref<BaseElement> need = createTextWithStar(std::to_string(boxStarsToUnlock(box)));
      need->setAnchors(CENTER);
      // In the middle of the padlock's label, 27 points above the middle of
      // its cell; the tablets draw the retina phone's padlock (a retina
      // tablet magnified), so the tag stands where it does there.
      need->y = byArt(-27, -54);
      shrinkToWidth(*need, getQuadSize(kArt, kPadlock).x * kPlateShare);
      padlock->addChild(need.get());
      cover->addChild(padlock.get());
    } else {
      cover->addChild(padlock.get());
      cover->addChild(cellPicture(kArt, kLockedSeasonMark).get());
    }
  }
  const int coverQuad = firstCovers ? box : box - kFirstBoxOfSecondCovers;
  cover->addChild(
      boxTitle(box, position, getQuadSize(firstCovers ? kCoversFirst : kCoversSecond, coverQuad).x)
          .get());
  if (KVBPreferences::isPackPerfect(box)) {
    Ref<BaseElement> perfect = cellPicture(kArt, kPerfectMark);
    perfect->y = -byDevice(11, 22, 44);
    cover->addChild(perfect.get());
  }
  if (box == kLastBox) {
    if (Ref<Image> sticker = Image::createWithResIDQuad(kStickers, 0)) {
      sticker->setScale(0.57f);
      sticker->setAnchors(RIGHT | BOTTOM);
      sticker->x = -0.135f * cover->width;
      sticker->y = -0.38f * cover->height;
      Ref<Text> label =
          Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kNew)));
      label->setScale(0.8f);
      label->setAnchors(CENTER);
      label->rotation = -15;
      sticker->addChild(label.get());
      cover->addChild(sticker.get());
    }
  }
  content->addChild(cover.get());
  if (state == kOpenLockToBreak || state == kOpenLockToBurst) {
    content->addChild(breakingPadlock().get());
  }
  return tile;
}
