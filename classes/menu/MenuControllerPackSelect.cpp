/*
 * Builds one season's box list and reacts when it comes to rest. createPackSelectForView lays the
 * tiles in a row inside a scrolling container and gives each page a scroll point; the container
 * then reports the index of the point reached to scrollableContainerReachedScrollPoint. That
 * method turns the index into a box, breaks a waiting lock, shows or hides the promo banner and
 * saves the index, from which the next build of the list starts. The two sides share the season,
 * the boxes array and the banner's flags, so the order in which points are added must match the
 * way the index is read.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "banners/BaseBanner.h"
#include "classes/level/effects/StarsBreak.h"
#include "classes/menu/MenuController.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/play/promo/MoreGamesBanner.h"
#include "classes/play/promo/MoreGamesBannerSystem.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/HLiftScrollbar.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/AnimationsPool.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/MenuView.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/TouchBaseElement.h"
#include "tillerkit/visual/TouchImage.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// A season's box list (views 13 to 15): the boxes side by side, one per
// screen, with the lift scrollbar and its page bullets, the season's stars,
// the tile that leads on to the next season, and the boosters' counters.

namespace {

constexpr int kArt = 125;
constexpr int kBadges = 137;
constexpr int kShards = 12;  // the star shards of the lock's burst
constexpr int kBarQuad = 14;
constexpr int kKnobQuad = 15;
constexpr int kKnobPressedQuad = 16;
constexpr int kBulletOff = 17;
constexpr int kNextSeasonPicture = 0;
constexpr int kBreakParticles = 10;
constexpr int kBreakSound = 69;
constexpr float kTallShift = 88;
// Texts.
constexpr int kStarsCount = 31;
constexpr int kComingSoon = 164;
// States of a box (level 0's unlock state).
constexpr int kOpen = 1;
// In this state the padlock only plays its own fading timeline; the next state adds the shard
// burst and the sound. Both become kOpen the first time the list rests on the box.
constexpr int kOpenLockToBreak = 2;
constexpr int kOpenLockToBurst = 3;
// The pack index that stands for the point after a season's last box.
constexpr int kPastTheLastBox = 17;

// Gives the value once, twice or four times by device: scaled(7) is 7, 14 or 28.
float scaled(float phoneValue) { return byDevice(phoneValue, 2 * phoneValue, 4 * phoneValue); }

}  // namespace

void MenuController::createPackSelectForView(int viewID, int first, int last) {
  // Only the upper end is limited to the boxes that exist; first has to be a valid box already.
  const int lastBox = std::min(last, KVBPreferences::PACKS_COUNT - 1);
  Ref<MenuView> view = create<MenuView>();
  Ref<BaseElement> background = createBackgroundWithLogo(false);

  int stars = 0;
  for (int box = first; box <= lastBox; ++box) stars += KVBPreferences::getTotalStarsInPack(box);
  Ref<BaseElement> total =
      createTextWithStar(formatGameString(gameStringID(kStarsCount), {std::to_string(stars)}));
  total->setAnchors(RIGHT | TOP);
  total->x = -byArt(10, 20);
  if (IS_TALL_SCREEN) total->y = -kTallShift;
  background->addChild(total.get());

  // The negative offset makes neighbours overlap: tiles 300 wide with an offset of -50 follow each
  // other every 250, and the scroll points below use the same step.
  const float offset = -byArt(50, 100);
  Ref<HBox> row = create<HBox>(offset, VCENTER, SCREEN_HEIGHT);
  Ref<ScrollableContainer> list =
      create<ScrollableContainer>(SCREEN_WIDTH, SCREEN_HEIGHT, row.get());
  list->minAutoScrollToSpointLength = byArt(5, 10);
  list->shouldBounceHorizontally = true;
  list->resetScrollOnShow = false;
  list->dontHandleTouchUpsHandledByChilds = true;
  list->dontHandleTouchDownsHandledByChilds = true;
  // A box tile opens on touch-down: it gets the touch only when the touch
  // ends as a tap. A touch that moved beyond the tap distance is a drag,
  // however slow or fast, and opens nothing.
  list->holdTouchesUntilTap = true;
  list->touchMoveIgnoreLength = list->tapDistance();
  list->setName("packContainer");
  // Room for the boxes, the next season's tile and the shelf, with one to spare: boxes 0 to 8 need
  // at most 9 + 2 = 11 points and the capacity is 12.
  list->turnScrollPointsOnWithCapacity(lastBox - first + 4);
  list->setDelegate(this);
  // The list spans a tablet's whole screen and rests with its box where
  // the retina layout, centred, puts it.
  const Vector frame = layoutFrameOffset();
  // The more-games shelf, when the feed has games for it, is the list's
  // first page; without it the first box starts the list.
  Ref<MoreGamesBanner> shelf = createMoreGamesShelf(*list);
  float x0 = 0;
  if (shelf) {
    // An empty page of the shelf's width keeps its place in the row. The shelf itself is added to
    // the background further down, outside the scrolled row, and is tied to the list by
    // setBackScrollable.
    Ref<BaseElement> page = create<BaseElement>();
    page->width = shelf->width;
    row->addChild(page.get());
    x0 = offset + shelf->width;
  }
  // Must be set before the tiles are made: createPackElement reads the season to work out at which
  // scroll offsets a tile's window lies.
  season = KVBPreferences::getSeasonForPack(first);

  // The trim of the touch rectangle, 70 or 140, is larger than the overlap of neighbouring tiles,
  // 50 or 100; a change to the offset has to be weighed against it.
  const Rectangle touchCorrection{byArt(70, 140), 0, -byArt(70, 140), 0};
  float pointX = x0;
  float lastPointX = x0;
  for (int box = first; box <= lastBox; ++box) {
    const int position = KVBPreferences::getPosIdForPack(box);
    Ref<BaseElement> tile = createPackElement(box, list.get(), position);
    boxes[static_cast<size_t>(box)] = tile.get();
    row->addChild(tile.get());
    // Replaces the place given by the row, so it has to follow addChild. The tile goes by its
    // position in the season, not by its box number: with x0 = 0, a step of 250 and position 2
    // after first 0, x is 500 - 25 = 475 plus the frame's offset.
    tile->x = std::trunc(x0) +
              static_cast<float>(position - first) * std::trunc(offset + tile->width) -
              byArt(25, 50) + frame.x;
    tile->y -= byArt(20, 40);
    list->addScrollPointAtXY(pointX, 0);
    lastPointX = pointX;
    pointX += offset + tile->width;
    if (auto* touch = dynamic_cast<TouchBaseElement*>(tile.get())) touch->bbc = touchCorrection;
  }
  // The last season has nothing to lead on to. The tile's button number carries the season it
  // opens, and it is set here because createNextSeasonElement leaves it unset.
  if (season < KVBPreferences::SEASONS_COUNT - 1) {
    Ref<BaseElement> next = createNextSeasonElement();
    row->addChild(next.get());
    next->x += frame.x - byArt(25, 50);
    next->y -= byArt(20, 40);
    list->addScrollPointAtXY(pointX, 0);
    lastPointX = pointX;
    if (auto* touch = dynamic_cast<TouchBaseElement*>(next.get())) {
      touch->bbc = touchCorrection;
      touch->bid = MENU_BUTTON_SEASON + season + 1;
    }
  }
  // The offset is negative, so this narrows the row. The minimum below then applies: with the last
  // point at 500 and a screen 320 wide, the row is at least 820.
  row->width += offset;
  // The list reaches its last point: a season without the next season's
  // tile would otherwise stop short of centring its last box.
  row->width = std::max(row->width, lastPointX + SCREEN_WIDTH);
  background->addChild(list.get());
  // The shelf is the first page on the screen, but its point is added last, so that the boxes keep
  // the indices from 0 whether or not there is a shelf. With 9 boxes and a next season's tile, the
  // boxes are 0 to 8, the tile 9 and the shelf 10.
  if (shelf) {
    background->addChild(shelf.get());
    list->addScrollPointAtXY(0, 0);
  }

  Ref<GenericButton> banner = createPromoBanner(this);
  banner->setName("promob");
  background->addChild(banner.get());
  promob = banner.get();
  // A new banner counts as hidden, so the first rest past the boxes plays its showing timeline.
  promobHidden[static_cast<size_t>(season)] = true;

  view->addChild(background.get());
  Ref<GenericButton> back = createBackButtonWithDelegateID(this, MENU_BUTTON_BACK_TO_SEASONS);
  back->setName("backButton");
  back->blendingMode = 1;
  view->addChild(back.get());

  // The lock's burst leaves from below the middle of the screen.
  breakParticles = nullptr;
  if (Ref<Image> shards = Image::createWithResID(kShards)) {
    shards->doRestoreCutTransparency();
    Ref<StarsBreak> burst = create<StarsBreak>(kBreakParticles, shards.get());
    Ref<AnimationsPool> pool = create<AnimationsPool>();
    burst->particlesDelegate = pool.get();
    burst->posVar = {0, 0};
    burst->x = SCREEN_WIDTH / 2;
    burst->y = SCREEN_HEIGHT / 2 + byDevice(50, 100, 200);
    // The name is needed: the lock's burst is looked up by it in the season's own view, not
    // through the member.
    burst->setName("breakParticles");
    breakParticles = burst.get();
    background->addChild(burst.get());
    background->addChild(pool.get());
  }

  addViewWithID(view.get(), viewID);
  ddPackSelect = create<DelayedDispatcher>();

  packContainer = list.get();
  // The saved value is a scroll point's index, not a box number, so all points have to be added
  // before this call.
  list->placeToScrollPoint(getLastPackForSeason(season));

  Ref<HLiftScrollbar> bar = Image::createWithResIDQuad<HLiftScrollbar>(kArt, kBarQuad);
  if (bar) {
    bar->setAnchors(BOTTOM | HCENTER);
    bar->setDelegate(this);
    bar->setName("liftScrollbar");
    view->addChild(bar.get());
    Ref<BaseElement> bullets = create<BaseElement>();
    bar->addChild(bullets.get());
    bar->createLift(kArt, kKnobQuad, kKnobPressedQuad);
    // Has to come before the loop below, which asks the bar for the container's scroll points.
    bar->setContainer(list.get());
    bar->y = -byArt(75, 150);
    bullets->setSize({bar->width, bar->height});
    bullets->setAnchors(BOTTOM | HCENTER);
    bullets->blendingMode = 1;
    bullets->y = -byDevice(14, 28, 56);
    bullets->setName("bulletContainer");
    liftScrollbar = bar.get();
    bulletContainer = bullets.get();
    for (int i = 0; i < bar->getTotalScrollPoints(); ++i) {
      Ref<TouchImage> bullet = Image::createWithResIDQuad<TouchImage>(kArt, kBulletOff);
      if (!bullet) continue;
      bullet->delegate = this;
      // The button number carries the index of the scroll point. A bullet whose picture is missing
      // is skipped without shifting the numbers of the others.
      bullet->bid = MENU_BUTTON_PAGE_BULLET + i;
      const Vector p = bar->getScrollPoint(i);
      bullet->x = p.x - byDevice(2, 4, 8);
      bullet->y = p.y;
      bullet->parentAnchor = LEFT | TOP;
      bullet->anchor = CENTER;
      bullets->addChild(bullet.get());
    }
    bar->updateActiveSpoint();
  }

  addHintsButtonToView(view.get());
  addSuperpowerButtonToView(view.get());
  addMagnetButtonToView(view.get());
  superpowersCountChangedAnimated(false);
  hintsCountChangedAnimated(false);
  magnetsCountChangedAnimated(false);
}

Ref<BaseElement> MenuController::createNextSeasonElement() {
  Ref<TouchBaseElement> tile = create<TouchBaseElement>();
  tile->delegate = this;

  Ref<BaseElement> holder = create<BaseElement>();
  holder->setAnchors(CENTER);
  // Only the picture is tilted; the label is added to the tile instead of the holder and stays
  // level.
  holder->rotation = 5;
  Ref<BaseElement> picture = quadPicture(kBadges, kNextSeasonPicture);
  picture->setAnchors(LEFT | TOP);
  holder->setSize({picture->width, picture->height});
  holder->addChild(picture.get());
  tile->addChild(holder.get());

  Ref<Text> label =
      Text::createWithFontAndString(MenuArt::BIG_FONT, gameString(gameStringID(kComingSoon)));
  label->setAlignment(HCENTER);
  label->setAnchors(CENTER);
  label->x = -scaled(7);
  label->y = -scaled(1);
  const float room = scaled(150);
  // A label 200 wide in a room of 150 is drawn at 0.75; one that fits keeps its size.
  if (label->width > room) label->setScale(room / label->width);
  tile->addChild(label.get());

  tile->y = scaled(20);
  tile->setSize({scaled(410), holder->height});
  return tile;
}

void MenuController::scrollableContainerReachedScrollPoint(ScrollableContainer* /*container*/,
                                                           int index) {
  // The season is used as an index into promobHidden, so a value outside the seasons ends the call
  // here.
  if (season < 0 || season >= KVBPreferences::SEASONS_COUNT) return;
  const size_t s = static_cast<size_t>(season);
  const PackRange range = currentSeasonPackRange();
  // The index counts positions from the season's first one, and the lookup turns a position into a
  // box number. For a point past the boxes the result lies outside the season's range, which is
  // how the branches below tell a box from another page.
  currentPackIndex = KVBPreferences::getPackForPosID(range.location + index);
  const bool nextSeasonTile = index == range.length && season < KVBPreferences::SEASONS_COUNT - 1;
  if (!range.contains(currentPackIndex)) {
    if (currentPackIndex == kPastTheLastBox || nextSeasonTile) {
      // The flag lets each timeline play only on a change, so moving between pages that agree
      // neither restarts the animation nor logs the banner again.
      if (promobHidden[s] && promob != nullptr) {
        AnalyticsEvents::current().logEvent(
            "BOXSEL_BANNER_SHOWN",
            {{"location", PlistValue("bottom")}, {"banner_id", PlistValue("0")}});
        promob->playTimeline(0);
        promobHidden[s] = false;
      }
    } else if (!promobHidden[s] && promob != nullptr) {
      promob->playTimeline(1);
      promobHidden[s] = true;
    }
  } else {
    const int box = currentPackIndex;
    BaseElement* tile = boxes[static_cast<size_t>(box)];
    BaseElement* content = tile != nullptr ? tile->getChildWithName("boxContainer") : nullptr;
    if (content != nullptr && content->hasTimeline(0)) content->playTimeline(0);
    // Box 0 is open whatever the preferences hold, so it never has a lock to break.
    const int state = box == 0 ? kOpen : KVBPreferences::getUnlockedForPackLevel(box, 0);
    BaseElement* lock = tile != nullptr ? tile->getChildWithName("lockHideMe") : nullptr;
    if (lock != nullptr && (state == kOpenLockToBreak || state == kOpenLockToBurst)) {
      // Saved as open before the animation starts, so the lock breaks once even if the player
      // leaves midway.
      KVBPreferences::setUnlockedForPackLevel(kOpen, box, 0);
      if (lock->hasTimeline(0)) lock->playTimeline(0);
      // The burst of the list that rests here, not of the last list built.
      View* list = getView(MENU_VIEW_PACK_SELECT + season);
      auto* burst = list != nullptr
                        ? dynamic_cast<StarsBreak*>(list->getChildWithName("breakParticles"))
                        : nullptr;
      if (state == kOpenLockToBurst && burst != nullptr) {
        // Stopped first, so that a burst still running starts afresh.
        burst->stopSystem();
        burst->startSystem(kBreakParticles);
      }
      if (state == kOpenLockToBurst) KVBSoundMgr::sharedPlaySound(kBreakSound);
    }
    if (!promobHidden[s] && promob != nullptr) {
      promob->playTimeline(1);
      promobHidden[s] = true;
    }
    // The flag is dropped once the list rests on the box right after the current one, by position
    // and not by number: with the current box at position 3, that is position 4.
    if (showNextPackStatus &&
        KVBPreferences::getPosIdForPack(box) ==
            KVBPreferences::getPosIdForPack(GameRoot::current().getPack()) + 1) {
      showNextPackStatus = false;
    }
  }
  const int shown = activeViewID() - MENU_VIEW_PACK_SELECT;
  // Logged only while a season's list is the active view, and only when the saved point differs,
  // so resting on the shelf again does not count twice. This works because the new index is saved
  // after the check.
  if (index == moreGamesPoint() && shown >= 0 && shown < KVBPreferences::SEASONS_COUNT &&
      getLastPackForSeason(season) != index) {
    logMoreGamesShown();
  }
  // The next season's tile is not remembered, so the list reopens on the page where it rested
  // before.
  if (!nextSeasonTile) KVBPreferences::setLastPackForSeason(index, season);
}

// The shelf's scroll point: after the boxes and the next-season tile.
int MenuController::moreGamesPoint() const { return currentSeasonPackRange().length + 1; }

// The shelf stands before the first box when the slot has games to show.
bool MenuController::hasMoreGamesShelf() {
  // This test must agree with the one in createMoreGamesShelf: createPackElement uses it to move
  // each window by one page, and the windows would be a page off if the two differed.
  BannerSlots* slots = BannerSlots::installed();
  MoreGamesBannerSystem* slot = slots != nullptr ? slots->moreGames() : nullptr;
  return slot != nullptr && slot->haveBannersToShow();
}

// The shelf's games by their ids: "3,1,2".
void MenuController::logMoreGamesShown() {
  BannerSlots* slots = BannerSlots::installed();
  MoreGamesBannerSystem* slot = slots != nullptr ? slots->moreGames() : nullptr;
  std::string ids;
  if (slot != nullptr) {
    for (const Ref<BaseBanner>& banner : slot->bannersList()) {
      // The comma goes before each id but the first; with no slot or no banners the event is still
      // logged, with an empty list.
      if (!ids.empty()) ids += ',';
      ids += std::to_string(banner->identifier);
    }
  }
  AnalyticsEvents::current().logEvent("BOXSEL_MOREGAMES_SHOWN", {{"banner_id", PlistValue(ids)}});
}

Ref<MoreGamesBanner> MenuController::createMoreGamesShelf(ScrollableContainer& list) {
  BannerSlots* slots = BannerSlots::installed();
  MoreGamesBannerSystem* slot = slots != nullptr ? slots->moreGames() : nullptr;
  // A null result tells the caller to build the list without the shelf's page and scroll point.
  if (slot == nullptr || !slot->haveBannersToShow()) return nullptr;
  Ref<MoreGamesBanner> shelf = slot->getBannerVBoxToShow();
  shelf->setBackScrollable(&list);
  shelf->setName("more_games_banners_pack");
  shelf->delegate = this;
  return shelf;
}
