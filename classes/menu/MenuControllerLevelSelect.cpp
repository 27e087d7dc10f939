#include <algorithm>
#include <string>

#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

// The level select (view 7): the 25 levels of the box in `pack` as a 5 x 5
// grid of tiles over the box's cover, each with its number and stars or a
// padlock. A tap on an open tile fades the grid while the vignette zooms in;
// the level starts when the zoom ends.

namespace {

constexpr int kTiles = 124;
constexpr int kLockedTile = 0;
constexpr int kOpenTile = 1;
constexpr int kNoStars = 2;  // + stars: the star strip
constexpr int kBlueStar = 6;
constexpr int kFirstCover = 318;  // + box: the left half of its cover
constexpr int kRibbons = 8;       // quads 0 and 1: the ribbon down the cover's middle
constexpr int kVignette = 120;
constexpr int kGridSide = 5;
constexpr int kStarsPerBox = 75;
constexpr float kTallShift = 88;
constexpr float kTallStretch = 1.1833333f;
constexpr float kCloseSeconds = 0.3f;
// The fade-out's id on the grid and the back button (0 and 1 stay unused).
constexpr int kFadeOut = 2;

Ref<Timeline> fadeOut() {
  Ref<Timeline> fade = Timeline::createWithMaxKeyFramesOnTrack(2);
  fade->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  fade->addKeyFrame(
      KeyFrame::makeColor(kCloseSeconds, RGBAColor{0, 0, 0, 0}, FRAME_TRANSITION_LINEAR));
  return fade;
}

// The cover's left half, and the same picture turned half a circle as its
// right half; the left half darkens as the level starts.
Ref<BaseElement> createCover(int box) {
  const int res = box >= 0 && box < KVBPreferences::PACKS_COUNT ? kFirstCover + box : kFirstCover;
  Ref<Image> left = Image::createWithResIDQuad(res, 0);
  Ref<Image> right = Image::createWithResIDQuad(res, 0);
  if (!left || !right) return create<BaseElement>();
  left->x = SCREEN_WIDTH / 2 - left->width;
  right->x = SCREEN_WIDTH / 2;
  right->rotation = 180;
  if (IS_TALL_SCREEN) {
    for (Image* half : {left.get(), right.get()}) {
      half->y += kTallShift;
      half->scaleY = kTallStretch;
    }
    left->passTransformationsToChilds = false;
  } else if (IS_IPAD) {
    // The whole cover, centred, stretched about the screen's centre to
    // reach every edge: the right half is drawn in the left one's stretch.
    left->y = right->y = layoutFrameOffset().y;
    left->scaleX = screenStretch().x;
    left->scaleY = screenStretch().y;
    left->rotationCenterX = left->width / 2;
  }
  left->setName("levelsBack");
  Ref<Timeline> darken = Timeline::createWithMaxKeyFramesOnTrack(2);
  darken->addKeyFrame(KeyFrame::makeColor(0, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  darken->addKeyFrame(KeyFrame::makeColor(kCloseSeconds, RGBAColor{0.85f, 0.85f, 0.85f, 1},
                                          FRAME_TRANSITION_LINEAR));
  left->addTimelineWithID(darken.get(), 0);
  left->addChild(right.get());
  return left;
}

// Zooms in as the level starts (timeline 0); turns for ever meanwhile.
Ref<BaseElement> createShadow(TimelineDelegate* delegate) {
  Ref<Image> shadow = Image::createWithResID(kVignette);
  if (!shadow) return create<BaseElement>();
  shadow->setName("shadow");
  shadow->setAnchors(CENTER);
  const float stretch = std::max(screenStretch().x, screenStretch().y);
  shadow->setScale(2.0f * stretch);
  Ref<Timeline> zoom = Timeline::createWithMaxKeyFramesOnTrack(2);
  zoom->addKeyFrame(
      KeyFrame::makeScale(0, 2.0f * stretch, 2.0f * stretch, FRAME_TRANSITION_LINEAR));
  zoom->addKeyFrame(
      KeyFrame::makeScale(kCloseSeconds, 5.0f * stretch, 5.0f * stretch, FRAME_TRANSITION_LINEAR));
  zoom->setDelegate(delegate);
  shadow->addTimelineWithID(zoom.get(), 0);
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, 45, FRAME_TRANSITION_LINEAR));
  turn->addKeyFrame(KeyFrame::makeRotation(75, 405, FRAME_TRANSITION_LINEAR));
  turn->setTimelineLoopType(TIMELINE_REPLAY);
  shadow->addTimelineWithID(turn.get(), 1);
  shadow->playTimeline(1);
  return shadow;
}

// A tablet's screen is taller than the frame the ribbon is drawn for: the
// ribbon stretches down from its top to the screen's foot rather than
// ending in the air.
void reachScreenFoot(BaseElement& ribbon) {
  const float room = SCREEN_HEIGHT - ribbon.y;
  if (ribbon.height <= 0 || ribbon.height >= room) return;
  ribbon.rotationCenterY = -ribbon.height / 2;  // the stretch keeps the top
  ribbon.scaleY = room / ribbon.height;
}

Ref<BaseElement> cellPicture(int quad) {
  Ref<Image> image = Image::createWithResIDQuad(kTiles, quad);
  if (!image) return create<BaseElement>();
  image->doRestoreCutTransparency();
  return image;
}

}  // namespace

void MenuController::createLevelSelect() {
  Ref<MenuView> view = create<MenuView>();
  const int box = pack;
  const bool known = box >= 0 && box < KVBPreferences::PACKS_COUNT;
  view->addChild(createCover(box).get());

  const float ribbonY = IS_TALL_SCREEN ? byArt(60, 120) : byArt(25, 50);
  const float ribbonX[2] = {byArt(141, 282), byArt(160, 320)};
  // A tablet's layout stands centred on its larger screen.
  const Vector frame = layoutFrameOffset();
  for (int quad = 0; quad < 2; ++quad) {
    if (Ref<Image> ribbon = Image::createWithResIDQuad(kRibbons, quad)) {
      ribbon->x = frame.x + ribbonX[quad];
      ribbon->y = frame.y + ribbonY;
      reachScreenFoot(*ribbon);
      ribbon->setName("ribbon");
      view->addChild(ribbon.get());
    }
  }
  view->addChild(createShadow(this).get());

  const int stars = known ? KVBPreferences::getTotalStarsInPack(box) -
                                KVBPreferences::getTotalBlueStarsForPack(box)
                          : 0;
  Ref<BaseElement> starText =
      createTextWithStar(std::to_string(stars) + "/" + std::to_string(kStarsPerBox));
  starText->setName("starText");
  starText->setAnchors(TOP | RIGHT);
  starText->x = -byArt(10, 20);
  starText->addTimelineWithID(fadeOut().get(), 0);
  view->addChild(starText.get());

  Ref<VBox> grid = create<VBox>(byArt(8, 16), HCENTER, SCREEN_WIDTH);
  grid->setName("levelsBox");
  grid->x = 0;
  grid->y = frame.y + byArt(50, 100) + (IS_TALL_SCREEN ? kTallShift : 0);
  grid->addTimelineWithID(fadeOut().get(), kFadeOut);
  for (int r = 0; r < kGridSide; ++r) {
    Ref<HBox> row = create<HBox>(-byArt(9, 18), VCENTER, byArt(63, 126));
    for (int c = 0; c < kGridSide; ++c) {
      const int levelIndex = kGridSide * r + c;
      row->addChild(createButtonForLevel(levelIndex, box, levelIndex).get());
    }
    grid->addChild(row.get());
  }
  view->addChild(grid.get());

  const int boxSeason = known ? KVBPreferences::getSeasonForPack(box) : 0;
  Ref<GenericButton> back =
      createBackButtonWithDelegateID(this, MENU_BUTTON_BACK_TO_BOXES + boxSeason);
  back->setName("backButton");
  back->addTimelineWithID(fadeOut().get(), kFadeOut);
  view->addChild(back.get());

  addViewWithID(view.get(), MENU_VIEW_LEVEL_SELECT);
  addHintsButtonToView(view.get());
  addSuperpowerButtonToView(view.get());
  addMagnetButtonToView(view.get());
  superpowersCountChangedAnimated(false);
  hintsCountChangedAnimated(false);
  magnetsCountChangedAnimated(false);
}

Ref<BaseElement> MenuController::createButtonForLevel(int levelIndex, int box, int numIndex) {
  Ref<TouchBaseElement> tile = create<TouchBaseElement>();
  tile->bbc = Rectangle{5, 0, -10, 0};
  tile->delegate = this;
  const bool known = box >= 0 && box < KVBPreferences::PACKS_COUNT && levelIndex >= 0 &&
                     levelIndex < KVBPreferences::LEVELS_PER_PACK;
  const bool open = known && KVBPreferences::getUnlockedForPackLevel(box, levelIndex) != 0;
  Ref<BaseElement> picture = cellPicture(open ? kOpenTile : kLockedTile);
  if (open) {
    tile->bid = MENU_BUTTON_LEVEL + levelIndex;
    Ref<Text> number =
        Text::createWithFontAndString(MenuArt::BIG_FONT, std::to_string(numIndex + 1));
    number->setAnchors(CENTER);
    number->y = -5;
    picture->addChild(number.get());
    const int stars = std::clamp(KVBPreferences::getStarsForPackLevel(box, levelIndex), 0, 3);
    Ref<BaseElement> strip = cellPicture(kNoStars + stars);
    strip->setAnchors(TOP | LEFT);
    picture->addChild(strip.get());
    if (KVBPreferences::getBlueStarForPackLevel(box, levelIndex)) {
      Ref<BaseElement> blue = cellPicture(kBlueStar);
      blue->setAnchors(TOP | LEFT);
      picture->addChild(blue.get());
    }
  } else {
    tile->bid = MENU_BUTTON_NONE;
  }
  picture->setAnchors(CENTER);
  tile->addChild(picture.get());
  tile->setSizeToChildsBounds();
  return tile;
}
