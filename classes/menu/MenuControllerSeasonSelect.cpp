/*
 * Builds the season select and controls how long the selects' views and pictures live. openSelects
 * loads the picture pack if it is absent, then builds the box lists and the season select;
 * closeSelectsUnlessShown later deletes them, the level select included, and frees the pack.
 * Whether the season select view exists is the sign that the selects are built, and opening,
 * recreating and updating the new mark all test it. Building the box lists sets season to 0, so
 * the callers here save it first and put it back. Lock states are read while a tile is built, so a
 * changed one shows after a rebuild.
 */
#include <algorithm>
#include <string>

#include "Videoplayer/EpisodeListManager.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// The season select (view 12): a scrolling column with a tile per season,
// each a sign between stacks of boxes on a shelf, and the cartoons tile.

namespace {

constexpr float kSignTitleWidthShare = 130.0f / 150;
// The sign's lower 36 of 120 rows, 0.3 of its height.
constexpr float kSignPictureBottomShare = (120.0f - 84) / 120;

constexpr int kArt = 125;     // the box lists' and seasons' pictures
constexpr int kBadges = 137;  // the seasons' round badges
constexpr int kShelf = 28;
constexpr int kCartoons = 38;
constexpr int kNewMark = 39;
constexpr int kNewMarkSign = 40;
constexpr int kBadgeOpen = 1;
constexpr int kBadgePressed = 2;
constexpr int kBadgeLocked = 3;
// Seasons 0, 1 and 2 get 201, 202 and 203, which must stay clear of the MENU_BUTTON ids handled by
// the same delegate.
constexpr int kLockedSeasonButton = 201;  // + season: a press that only clicks
constexpr float kTallShift = 88;
// Texts.
constexpr int kSeasonTitle = 152;
constexpr int kCartoonsTitle = 153;

const RGBAColor kPressedTint{0.8f, 0.8f, 0.8f, 1};
constexpr float kPressedScale = 0.95f;

// A season's sign, boxes and decoration (a quad drawn before the sign, or
// after the boxes, at a corner of the tile).
struct SeasonRow {
  int frame;
  // Quads of kArt, like the frame and the decoration. The right stack is drawn mirrored.
  int boxesLeft;
  int boxesRight;
  int decoration;
  // True puts the decoration behind the sign and the boxes, false in front of both.
  bool decorationFirst;
  int decorationAnchor;
  // An offset from the anchored corner, x to the right and y down: with a RIGHT anchor, -20 moves
  // the picture inwards.
  float decorationX;  // at device scale 1
  float decorationY;
};

// Indexed by season. A missing row would still compile and be filled with zeros, so a new season
// needs its row here and its gap in createSeasonSelect.
constexpr SeasonRow kSeasons[KVBPreferences::SEASONS_COUNT] = {
    {35, 29, 30, 41, true, LEFT | TOP, 10, -6},
    {36, 31, 32, 43, false, RIGHT | TOP, -20, 8},
    {37, 34, 33, 42, true, LEFT | TOP, 26, -6},
};

// Doubles with each device step: 18 stays 18, or becomes 36 or 72.
float scaled(float phoneValue) { return byDevice(phoneValue, 2 * phoneValue, 4 * phoneValue); }

// An empty element that takes up room in a column through its height alone.
Ref<BaseElement> spacer(float height) {
  Ref<BaseElement> gap = create<BaseElement>();
  gap->height = height;
  return gap;
}

Ref<BaseElement> decoration(const SeasonRow& row) {
  Ref<BaseElement> picture = quadPicture(kArt, row.decoration);
  picture->setAnchors(row.decorationAnchor);
  picture->x = scaled(row.decorationX);
  picture->y = scaled(row.decorationY);
  return picture;
}

// The mark turns for ever; its sign bobs up and down on it.
Ref<BaseElement> createNewMark() {
  Ref<BaseElement> mark = quadPicture(kArt, kNewMark);
  // updateCartoonsNewMark finds the mark by this name.
  mark->setName("cartoons_new_mark");
  mark->setAnchors(RIGHT | TOP);
  mark->x = -scaled(20);
  // Without this the sign, a child of the mark, would turn along with it.
  mark->passTransformationsToChilds = false;
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, 0, FRAME_TRANSITION_IMMEDIATE));
  // One full turn in four seconds. 360 degrees looks the same as 0, so the replay starts over
  // without a visible jump.
  turn->addKeyFrame(KeyFrame::makeRotation(4.0f, 360, FRAME_TRANSITION_LINEAR));
  turn->setTimelineLoopType(TIMELINE_REPLAY);
  mark->addTimelineWithID(turn.get(), 0);
  mark->playTimeline(0);

  Ref<BaseElement> sign = quadPicture(kArt, kNewMarkSign);
  sign->setAnchors(CENTER);
  sign->x = scaled(2);
  sign->y = -scaled(5);
  Ref<Timeline> bob = Timeline::createWithMaxKeyFramesOnTrack(3);
  // The frames are built from the sign's own x and y, so these must be set before. The last frame
  // returns to the first position, which joins the loop: at device scale 1 the sign goes from -5
  // to -10 and back, half a second each way.
  bob->addKeyFrame(KeyFrame::makePosition(0, sign->x, sign->y, FRAME_TRANSITION_IMMEDIATE));
  bob->addKeyFrame(
      KeyFrame::makePosition(0.5f, sign->x, sign->y - scaled(5), FRAME_TRANSITION_EASE_OUT));
  bob->addKeyFrame(KeyFrame::makePosition(0.5f, sign->x, sign->y, FRAME_TRANSITION_EASE_IN));
  bob->setTimelineLoopType(TIMELINE_REPLAY);
  sign->addTimelineWithID(bob.get(), 0);
  sign->playTimeline(0);
  mark->addChild(sign.get());
  return mark;
}

}  // namespace

void MenuController::createSeasonSelect() {
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);

  Ref<GenericButton> back = createBackButtonWithDelegateID(this, MENU_BUTTON_BACK_TO_MAIN);
  // The back button goes down and the scroller further below goes up by the same kTallShift.
  if (IS_TALL_SCREEN) back->y += kTallShift;

  Ref<VBox> column = create<VBox>(0, HCENTER, SCREEN_WIDTH);
  column->addChild(spacer(scaled(18)).get());
  if (IS_TALL_SCREEN) column->addChild(spacer(scaled(18)).get());
  // The space below each tile at device scale 1, in season order.
  const float gaps[KVBPreferences::SEASONS_COUNT] = {5, 10, 15};
  for (int s = 0; s < KVBPreferences::SEASONS_COUNT; ++s) {
    const SeasonRow& row = kSeasons[s];
    // Seasons count from 0 in the code and from 1 in the title.
    const std::string label = formatGameString(gameStringID(kSeasonTitle), {std::to_string(s + 1)});
    // The decoration goes into just one of the two slots; createSeasonElement skips the null one.
    Ref<BaseElement> tile =
        createSeasonElement(row.frame, row.boxesLeft, row.boxesRight, label, MENU_BUTTON_SEASON + s,
                            row.decorationFirst ? decoration(row) : nullptr,
                            row.decorationFirst ? nullptr : decoration(row), s);
    column->addChild(tile.get());
    column->addChild(spacer(scaled(gaps[s])).get());
  }
  // Each face is a tile of its own, with its own new mark, so the pressed one can be tinted and
  // shrunk by itself. updateCartoonsNewMark looks up both by these names.
  Ref<BaseElement> up = createSeasonElementCartoons();
  up->setName("cartoons_button_up");
  Ref<BaseElement> down = createSeasonElementCartoons();
  down->setName("cartoons_button_down");
  down->color = kPressedTint;
  down->setScale(kPressedScale);
  Ref<GenericButton> cartoons =
      create<GenericButton>(up.get(), down.get(), MENU_BUTTON_CARTOONS_TILE);
  cartoons->setDelegate(this);
  column->addChild(cartoons.get());
  // Room below the last tile, so that it can be scrolled clear of the screen's lower edge.
  column->addChild(spacer(scaled(60)).get());

  Ref<ScrollableContainer> scroller =
      create<ScrollableContainer>(SCREEN_WIDTH, SCREEN_HEIGHT, column.get());
  scroller->shouldBounceVertically = true;
  scroller->resetScrollOnShow = false;
  scroller->setAnchors(TOP | HCENTER);
  if (IS_TALL_SCREEN) scroller->y = -kTallShift;

  background->addChild(scroller.get());
  // Added after the scroller so that it is drawn over the tiles moving beneath it.
  background->addChild(back.get());
  view->addChild(background.get());
  addViewWithID(view.get(), MENU_VIEW_SEASON_SELECT);
  // Has to come after addViewWithID: it gets the view through getView and would return at once
  // without it.
  updateCartoonsNewMark();
}

void MenuController::deleteSeasonSelect() {
  if (getView(MENU_VIEW_SEASON_SELECT) != nullptr) deleteView(MENU_VIEW_SEASON_SELECT);
}

// The order of the addChild calls is the drawing order: shelves, an early decoration, the sign's
// button, the boxes, a late decoration. The button's id and its badge both depend on whether the
// season is unlocked at this moment.
Ref<BaseElement> MenuController::createSeasonElement(int frameQuad, int boxesLeftQuad,
                                                     int boxesRightQuad, const std::string& label,
                                                     int buttonID, Ref<BaseElement> predraw,
                                                     Ref<BaseElement> postdraw, int seasonNumber) {
  Ref<BaseElement> tile = create<BaseElement>();
  // One picture makes both halves of the shelf. They meet at the middle of the tile's bottom edge,
  // the left one ending there and the mirrored right one beginning there.
  Ref<BaseElement> leftShelf = quadPicture(kArt, kShelf);
  leftShelf->anchor = RIGHT | BOTTOM;
  leftShelf->parentAnchor = BOTTOM | HCENTER;
  Ref<BaseElement> rightShelf = quadPicture(kArt, kShelf);
  rightShelf->scaleX = -1;
  rightShelf->anchor = LEFT | BOTTOM;
  rightShelf->parentAnchor = BOTTOM | HCENTER;
  tile->addChild(leftShelf.get());
  tile->addChild(rightShelf.get());
  if (predraw) tile->addChild(predraw.get());

  // Negative, so it lifts the boxes and the sign from the tile's bottom edge up onto the shelf.
  const float d = byDeviceColumn(-34, -68, -80, -160);
  const bool open = KVBPreferences::isUnlockedSeason(seasonNumber);
  Ref<BaseElement> up = createSeasonElementFrame(frameQuad, label, seasonNumber, true);
  Ref<BaseElement> down = createSeasonElementFrame(frameQuad, label, seasonNumber, false);
  // A locked season still gets a working button, but with an id outside the season buttons' range,
  // so its press isn't taken for a choice of season.
  Ref<GenericButton> button = create<GenericButton>(
      up.get(), down.get(), open ? buttonID : kLockedSeasonButton + seasonNumber);
  button->setAnchors(BOTTOM | HCENTER);
  button->y = d + byDevice(-6, -12, -24);
  // Extends the touch area downwards by half the button's height: a button 100 high also takes
  // presses up to 50 below it.
  button->setTouchIncreaseLeftRightTopBottom(0, 0, 0, button->height * 0.5f);
  button->setName("seasonButton" + std::to_string(seasonNumber));
  button->setDelegate(this);
  tile->addChild(button.get());

  Ref<BaseElement> leftBoxes = quadPicture(kArt, boxesLeftQuad);
  leftBoxes->setAnchors(LEFT | BOTTOM);
  leftBoxes->y = d;
  Ref<BaseElement> rightBoxes = quadPicture(kArt, boxesRightQuad);
  rightBoxes->scaleX = -1;
  rightBoxes->setAnchors(RIGHT | BOTTOM);
  rightBoxes->y = d;
  tile->addChild(leftBoxes.get());
  tile->addChild(rightBoxes.get());
  if (postdraw) tile->addChild(postdraw.get());

  const Vector shelf = getQuadSize(kArt, kShelf);
  const Vector frame = getQuadSize(kArt, frameQuad);
  tile->width = 2 * shelf.x;
  // The sign overlaps the shelf, so the tile is lower than the two heights together: a shelf of 60
  // and a frame of 120 give 170 at device scale 1.
  tile->height = shelf.y + frame.y - byDeviceColumn(10, 20, 36, 72);
  return tile;
}

Ref<BaseElement> MenuController::createSeasonElementFrame(int frameQuad, const std::string& label,
                                                          int seasonNumber, bool up) {
  const Vector size = getQuadSize(kArt, frameQuad);
  Ref<BaseElement> face = create<BaseElement>();
  face->setSize({2 * size.x, size.y});

  // Holds what darkens and shrinks on a press. The badge is added to the face instead, so it keeps
  // its size and shows the press with a quad of its own.
  Ref<BaseElement> content = create<BaseElement>();
  content->setSize({2 * size.x, size.y});
  content->setAnchors(CENTER);
  Ref<BaseElement> picture = quadPicture(kArt, frameQuad);
  picture->setAnchors(TOP | HCENTER);
  content->addChild(picture.get());
  Ref<Text> title = Text::createWithFontAndString(MenuArt::BIG_FONT, label);
  title->setAnchors(BOTTOM | HCENTER);
  // Its foot where the art puts it: the tablets draw the retina phone's sign
  // (a retina tablet magnified), so they take its place on that sign.
  title->y = byArt(-13, -26);
  // The sign's band under its picture holds the title: 130 of the sign's 150
  // columns, and from the picture's lower edge (row 84 of 120) to the
  // title's baseline.
  const float roomWidth = size.x * kSignTitleWidthShare;
  // title->y is still the plain negative offset here, so adding it takes the space below the
  // title's foot away: a sign 120 high leaves 36 - 13 = 23. The correction for the scale must
  // therefore come later.
  const float roomHeight = size.y * kSignPictureBottomShare + title->y;
  // The 1 keeps a short title from being enlarged, and the lower bounds of 1 prevent a division by
  // zero for a title without size. Room for 100 and a title of 125 give 0.8, unless the height
  // asks for less.
  const float fit = std::min(
      {1.0f, roomWidth / std::max(title->width, 1.0f), roomHeight / std::max(title->height, 1.0f)});
  title->setScale(fit);
  // With a fit of 0.8 a title 20 high is drawn 16 high, which lifts its foot by 2; this moves it 2
  // down again.
  title->y += (1 - fit) * title->height / 2;  // scaled about its middle: its foot stays
  content->addChild(title.get());
  if (!up) {
    content->color = kPressedTint;
    content->setScale(kPressedScale);
  }
  face->addChild(content.get());

  // The press is tested first, so a locked season also shows the pressed badge while it is held.
  const int badge = !up                                              ? kBadgePressed
                    : KVBPreferences::isUnlockedSeason(seasonNumber) ? kBadgeOpen
                                                                     : kBadgeLocked;
  Ref<BaseElement> round = quadPicture(kBadges, badge);
  round->setName("frontRoundElement");
  round->setAnchors(BOTTOM | HCENTER);
  round->y = byDeviceColumn(32, 64, 72, 144);
  face->addChild(round.get());
  return face;
}

Ref<BaseElement> MenuController::createSeasonElementCartoons() {
  Ref<BaseElement> picture = quadPicture(kArt, kCartoons);
  picture->setAnchors(CENTER);
  Ref<Text> title =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kCartoonsTitle)));
  title->setAlignment(HCENTER);
  title->setAnchors(CENTER);
  const float room = scaled(200);
  // Only shrinks: a title of 250 in a room of 200 is scaled to 0.8, one of 150 stays as it is. The
  // width test avoids dividing by zero.
  if (title->width > 0 && room / title->width < 1) title->setScale(room / title->width);
  picture->addChild(title.get());
  picture->addChild(createNewMark().get());

  Ref<BaseElement> tile = create<BaseElement>();
  // On two of the four layouts the tile counts as lower than its picture, by 22 or 44, which draws
  // the column's next element closer.
  tile->setSize({picture->width, picture->height - byDeviceColumn(0, 0, 22, 44)});
  tile->addChild(picture.get());
  return tile;
}

// The mark shows while the gallery's episode list has an unwatched episode.
void MenuController::updateCartoonsNewMark() {
  View* view = getView(MENU_VIEW_SEASON_SELECT);
  if (view == nullptr) return;
  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  // Without an episode list the mark is hidden, the same as when everything was watched.
  const bool unwatched = episodes != nullptr && episodes->isThereUnwatchedEpisode();
  // Both faces are set, or the mark would appear or vanish while the tile is pressed.
  for (const char* face : {"cartoons_button_up", "cartoons_button_down"}) {
    BaseElement* tile = view->getChildWithName(face);
    BaseElement* mark = tile != nullptr ? tile->getChildWithName("cartoons_new_mark") : nullptr;
    if (mark != nullptr) mark->setEnabled(unwatched);
  }
}

void MenuController::createSeasonsPackSelect() {
  for (int s = 0; s < KVBPreferences::SEASONS_COUNT; ++s) {
    // A season ends one box before the next begins, and the last one ends with the last box. If
    // seasons started at 0 and 5, the first list would hold boxes 0 to 4.
    const int first = KVBPreferences::getSeasonFirstPack(s);
    const int last = s + 1 < KVBPreferences::SEASONS_COUNT
                         ? KVBPreferences::getSeasonFirstPack(s + 1) - 1
                         : KVBPreferences::PACKS_COUNT - 1;
    // The lists take consecutive view ids from MENU_VIEW_PACK_SELECT on, one for each season, so
    // no other view may use an id in that range.
    createPackSelectForView(MENU_VIEW_PACK_SELECT + s, first, last);
  }
  // A caller that wants to keep the season it rests on has to save it before this call.
  season = 0;
}

void MenuController::deleteSeasonsPackSelect() {
  for (int s = 0; s < KVBPreferences::SEASONS_COUNT; ++s) {
    if (getView(MENU_VIEW_PACK_SELECT + s) != nullptr) deleteView(MENU_VIEW_PACK_SELECT + s);
  }
  // These members go together with the lists, so code that reads them after this call must expect
  // null.
  packContainer = nullptr;
  bulletContainer = nullptr;
  liftScrollbar = nullptr;
  promob = nullptr;
  moreGames = nullptr;
  breakParticles = nullptr;
  boxes.fill(nullptr);
}

// A list rebuilt while shown is shown again, resting where it was; lists
// not built (the selects are closed) are left to be built when they open.
void MenuController::recreateSeasonsPackSelect() {
  if (getView(MENU_VIEW_SEASON_SELECT) == nullptr) return;
  const int kept = season;
  const int shown = activeViewID();
  const bool showing = shown >= MENU_VIEW_PACK_SELECT &&
                       shown < MENU_VIEW_PACK_SELECT + KVBPreferences::SEASONS_COUNT &&
                       controllerState() != CONTROLLER_INACTIVE;
  // Hidden while it still exists, since the next step deletes the view that is on the screen.
  if (showing) hideActiveView();
  deleteSeasonsPackSelect();
  createSeasonsPackSelect();
  // The tiles read the lock states when they are built, so the season select is rebuilt along with
  // the lists.
  rebuildView(MENU_VIEW_SEASON_SELECT, &MenuController::createSeasonSelect);
  // Put back after the build set it to 0 and before the next line works out the view id from it.
  season = kept;
  prepareToShowSeasonView(MENU_VIEW_PACK_SELECT + season);
  // Naming the base class bypasses any showView of the menu's own, so the list comes back without
  // the steps of a normal change of view.
  if (showing) ViewController::showView(shown);
}

bool MenuController::isSelectView(int viewID) {
  return viewID == MENU_VIEW_SEASON_SELECT || viewID == MENU_VIEW_LEVEL_SELECT ||
         (viewID >= MENU_VIEW_PACK_SELECT &&
          viewID < MENU_VIEW_PACK_SELECT + KVBPreferences::SEASONS_COUNT);
}

// The selects' pictures are not kept while the menu shows other views: they
// load (unless the loading screen brought them) and the season select and
// box lists are built when one of the selects opens. The box the lists rest
// on stays the one asked for.
void MenuController::openSelects() {
  // The season select is built last, so if it exists the lists were built too and there is nothing
  // to do.
  if (getView(MENU_VIEW_SEASON_SELECT) != nullptr) return;
  ResourceMgr* resources = Application::sharedResourceMgr();
  if (resources != nullptr && !resources->hasPack(ResourcePacks::selection())) {
    resources->initLoading();
    resources->loadPack(ResourcePacks::selection());
    // The pictures must be there before the views are built, since the tiles take their sizes from
    // the quads.
    resources->loadImmediately();
  }
  const int kept = season;
  createSeasonsPackSelect();
  createSeasonSelect();
  season = kept;
}

// Later, not from inside a select's own button press: the selects' views go
// with their pictures once a view of the main menu's side is shown.
void MenuController::closeSelectsUnlessShown() {
  ResourceMgr* resources = Application::sharedResourceMgr();
  // The pack alone is reason enough to go on: it may be loaded although no select was ever built.
  const bool open = getView(MENU_VIEW_SEASON_SELECT) != nullptr ||
                    (resources != nullptr && resources->hasPack(ResourcePacks::selection()));
  if (!open || isSelectView(activeViewID())) return;
  // A delay of 0 still leaves the current call first, so a button isn't deleted while its own
  // press is being handled.
  TimerQueue::shared().schedule(this, "closeSelects", 0, [this] {
    // Tested again, because a select may have been shown between the scheduling and this call.
    if (isSelectView(activeViewID())) return;
    deleteSeasonsPackSelect();
    deleteSeasonSelect();
    if (getView(MENU_VIEW_LEVEL_SELECT) != nullptr) deleteView(MENU_VIEW_LEVEL_SELECT);
    if (ResourceMgr* resources = Application::sharedResourceMgr()) {
      // Freed last, after the views that draw with these pictures are gone.
      resources->freePack(ResourcePacks::selection());
    }
  });
}
