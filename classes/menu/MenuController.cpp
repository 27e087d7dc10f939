/*
 * Runs the menu: it builds the views, switches between them, offers the popups that are due and
 * starts levels. A level starts by giving the box and level to GameRoot and activating the map
 * picker child; the picker's deactivation then either makes the menu leave or, after a refusal,
 * returns it to the level select. Rebuilding is requested through flags and carried out at the
 * start of update(), before the views are updated. The season lists share the members season and
 * packContainer, which prepareToShowSeasonView sets before a list is shown.
 */
#include "classes/menu/MenuController.h"

#include <algorithm>
#include <array>
#include <string>

#include "Videoplayer/EpisodeListManager.h"
#include "classes/menu/MapPickerController.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/BoosterShopService.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/Processing.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/PeriodicalUpdateDispatcher.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/media/MovieMgr.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ScrollableContainer.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// The menu's life cycle, its views and what it does each frame.

namespace {

constexpr int kMapPickerID = 0;
// Boxes per season, adding up to the 17 boxes 0-16. Box ranges and scroll positions are worked out
// from these sizes.
constexpr std::array<int, KVBPreferences::SEASONS_COUNT> kSeasonSizes = {5, 5, 7};

constexpr const char* kIntroMovie = "intro.mp4";
constexpr const char* kOutroMovie = "outro.mp4";
constexpr int kMovieScalingMode = 3;
constexpr const char* kProcessingName = "processing";
constexpr const char* kCandyChangedKey = "PREFS_CANDY_WAS_CHANGED";
constexpr const char* kSelectedCandyKey = "PREFS_SELECTED_CANDY";
constexpr const char* kPendingGiftKey = "PREFS_FREE_SUPERPOWERS_PENDING_AMOUNT";
constexpr float kCreditsStep = 0.5f;
constexpr float kHandRepeatSeconds = 14.0f;
constexpr int kDrawingsFoundText = 50;
// The candy art: the logo base and the candies.
constexpr int kLogoBase = 129;
constexpr int kLogo = 128;
// The hand's scale key frames at which it presses the candy.
constexpr int kFirstPress = 2;
constexpr int kSecondPress = 5;
// The page bullets' pictures.
constexpr int kBulletOff = 17;
constexpr int kBulletOn = 18;

// The intro leads into the first level and plays once: once that level was
// started, the player has seen it.
bool introWasShown() { return KVBPreferences::getAttemptsForPackLevel(0, 0) > 0; }

bool isSeasonView(int viewID) {
  // The three box lists have consecutive view IDs, so viewID - MENU_VIEW_PACK_SELECT is the
  // season, 0 to 2.
  return viewID >= MENU_VIEW_PACK_SELECT && viewID < MENU_VIEW_PACK_SELECT + 3;
}

void playMovie(const std::string& file, MovieMgrDelegate* delegate) {
  KVBSoundMgr::stopMusic();
  MovieMgr* movies = Application::sharedMovieMgr();
  // Without a movie manager the delegate is told at once that the movie ended, so the steps that
  // follow a movie, such as showing the box list, still happen.
  if (movies == nullptr) {
    delegate->moviePlaybackFinished(file);
    return;
  }
  movies->setDelegate(delegate);
  movies->playURLWithParameters(
      file, PlistValue(PlistValue::Dictionary{{"scalingMode", kMovieScalingMode}}));
}

}  // namespace

MenuController::MenuController(ViewController* parent) : ViewController(parent) {
  // The seasons' lock state is brought up to date first, before the views are built.
  KVBPreferences::updateSeasonsUnlockState();
  createMainMenu();
  createOptions();
  createProgressView();
  createCloudView();
  createReset();
  createAbout();
  createCredits();
  createMovieView();
  unlockSocialDrawingIfDue();
  createEmptyView();
  // The level select is not among the views built here; preLevelSelect builds it for the box
  // chosen. The picker is added under the ID that startLevel activates.
  addChildWithID(create<MapPickerController>(this), kMapPickerID);
}

MenuController::~MenuController() {
  // Whatever could still call back into the menu is detached first: the delayed calls here, then
  // the timers, the movie manager and the social requester.
  for (DelayedDispatcher* dispatcher : {ddMainMenu.get(), ddPackSelect.get()}) {
    if (dispatcher != nullptr) dispatcher->cancelAllDispatches();
  }
  TimerQueue::shared().cancelAll(this);
  MovieMgr* movies = Application::sharedMovieMgr();
  // Cleared only if it is still this menu; another object may have become the delegate since.
  if (movies != nullptr && movies->delegate() == this) movies->setDelegate(nullptr);
  popup = nullptr;
  SocialNetworksRequester& social = SocialNetworksRequester::sharedInstance();
  if (social.delegate() == this) social.setDelegate(nullptr);
  if (ResourceMgr* resources = Application::sharedResourceMgr()) {
    // The album's pictures are tied to the album view, so its presence tells whether there is a
    // pack to give back.
    if (getView(MENU_VIEW_DRAWINGS) != nullptr) resources->freePack(ResourcePacks::album());
    if (resources->hasPack(ResourcePacks::selection())) {
      resources->freePack(ResourcePacks::selection());
    }
  }
}

void MenuController::deleteViewsAndTheirPictures() {
  if (activeViewID() != -1) return;  // a view shown goes with the menu
  popup = nullptr;
  // Noted before the views go, since afterwards getView can no longer tell whether the album was
  // there.
  const bool album = getView(MENU_VIEW_DRAWINGS) != nullptr;
  deleteViews();
  ResourceMgr* resources = Application::sharedResourceMgr();
  if (album && resources != nullptr) resources->freePack(ResourcePacks::album());
}

MapPickerController* MenuController::mapPicker() {
  return dynamic_cast<MapPickerController*>(getChild(kMapPickerID));
}

// --- Life cycle --------------------------------------------------------------------------

void MenuController::activate() {
  showNextPackStatus = false;
  ViewController::activate();
  // The box must be known before preLevelSelect, which loads the cover and builds the view for it.
  pack = GameRoot::current().getPack();
  if (viewToShow == MENU_VIEW_LEVEL_SELECT) preLevelSelect();
  if (isSeasonView(viewToShow)) {
    showSeasonViewWithMovie(viewToShow, false);
  } else {
    showView(viewToShow);
  }
  // The order of these offers is their priority: the later ones do nothing once a popup is up.
  // They come after showView because the gift popups are opened on the active view.
  showNewCartoonPopupIfDue();
  showUpgradeGiftIfDue();
  KVBSoundMgr::stopMusic();
  KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
  CloudSupport::update();
  showPendingFreeGift();
  showDailyGiftIfDue();
  if (PeriodicalUpdateDispatcher* periodical = PeriodicalUpdateDispatcher::sharedDispatcher()) {
    periodical->firePeriodicalUpdate();
  }
}

// New episodes in the gallery's list are announced once; the popup holds
// back the popups after it.
void MenuController::showNewCartoonPopupIfDue() {
  // shouldShowNewCartoonPopup() also stores the episode count, so it stands last: while another
  // popup is up, new episodes are not yet counted.
  if (popup || interstitial || !shouldShowNewCartoonPopup()) return;
  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  if (episodes == nullptr || !episodes->isThereUnwatchedEpisode()) return;
  AnalyticsEvents::current().logEvent(
      "CARTOONPOPUP_POPUP_SHOWN",
      {{"cartoonscr_seen", PlistValue(KVBPreferences::getUserSawVideoplayer())}});
  showNewCartoonPopup();
  // Cleared only after the popup was shown. If all episodes were watched, the function returned
  // earlier and the announcement stays due.
  KVBPreferences::setShouldShowNewCartoonPopup(false);
}

// More episodes than last counted: the popup is due (until shown). Nothing
// is counted before the first run, so it announces the episodes that come
// with the game.
bool MenuController::shouldShowNewCartoonPopup() {
  EpisodeListManager* episodes = EpisodeListManager::sharedInstance();
  if (episodes == nullptr) return KVBPreferences::shouldShowNewCartoonPopup();
  const std::vector<VPListEntry> entries = episodes->getEntriesList();
  const int count =
      static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const VPListEntry& e) {
        return e.kind == VPEntryKind::VPEpisode;
      }));
  if (KVBPreferences::getCountOfCartoons() < count) {
    KVBPreferences::setShouldShowNewCartoonPopup(true);
  }
  // Stored even when the count fell. From 10 to 12 episodes sets the flag and stores 12; the next
  // call finds nothing new, but the flag remains until the popup is shown.
  KVBPreferences::setCountOfCartoons(count);
  return KVBPreferences::shouldShowNewCartoonPopup();
}

// The flag is cleared on the first activation that sees it, whether or not
// the gift can be given: the gift is then never offered again.
void MenuController::showUpgradeGiftIfDue() {
  if (popup || interstitial || !KVBPreferences::shouldShowUpdatePopup()) return;
  KVBPreferences::disableUpdatePopup();
  // Something must be open in all three seasons: level 14 of box 0, and level 1 of boxes 5 and 10,
  // the first boxes of seasons 1 and 2.
  if (KVBPreferences::getUnlockedForPackLevel(0, 14) != 0 &&
      KVBPreferences::getUnlockedForPackLevel(5, 1) != 0 &&
      KVBPreferences::getUnlockedForPackLevel(10, 1) != 0) {
    BoosterShopService::current().openUpgradeGift(getView(activeViewID()), this);
  }
}

void MenuController::showPendingFreeGift() {
  KVBPreferences* preferences = dynamic_cast<KVBPreferences*>(Application::sharedPreferences());
  if (popup || preferences == nullptr) return;
  // Gift data that does not match its hash is reset and nothing is offered; the pending amount is
  // read only when the hash is right.
  if (!preferences->isGiftHashCorrect()) {
    preferences->resetGiftState();
  } else if (KVBPreferences::sharedGetIntForKey(kPendingGiftKey) >= 1) {
    BoosterShopService::current().openFreeGift(getView(activeViewID()), this);
  }
}

// On the main menu only; a schedule without gifts offers nothing.
void MenuController::showDailyGiftIfDue() {
  if (viewToShow != MENU_VIEW_MAIN || popup) return;
  DailyReward* reward = DailyRewardServerConfig::instance().reward();
  // The null test has to come first, as the other two tests use the reward.
  if (reward == nullptr || !reward->shouldShowPopup() || reward->getTodayGifts().empty()) return;
  showDailyRewardPopup(reward);
}

void MenuController::deactivate() {
  // A pending call, such as the hand's next showing, would otherwise still be queued when the menu
  // is next activated.
  if (ddMainMenu) ddMainMenu->cancelAllDispatches();
  SocialNetworksRequester::sharedInstance().setDelegate(nullptr);
  ViewController::deactivate();
}

void MenuController::update() {
  // Rebuilding deletes views, so it is done before ViewController::update() starts on them.
  if (changeLangRequested) changeLang();
  if (needRecreateCloudDependencyViews) {
    // Cleared before the work, so a request raised during the rebuild is kept for the next frame.
    needRecreateCloudDependencyViews = false;
    recreateSeasonsPackSelect();
    rebuildView(MENU_VIEW_PROGRESS, &MenuController::createProgressView);
    recreateDrawings();
    recreateLevelSelect();
  }
  ViewController::update();
  updateAgeGateButton();
  if (activeViewID() == MENU_VIEW_CREDITS && aboutAutoScroll && creditsContainer != nullptr) {
    const Vector scroll = creditsContainer->getScroll();
    const float maxY = creditsContainer->getMaxScroll().y;
    creditsContainer->setScroll(
        {scroll.x, std::max(0.0f, std::min(scroll.y + kCreditsStep, maxY))});
  }
  // Each dispatcher advances only while its own screen is shown, so a delay on the main menu
  // stands still while another screen is up.
  if (activeViewID() == MENU_VIEW_MAIN && ddMainMenu) ddMainMenu->update(delta());
  if (isSeasonView(activeViewID()) && ddPackSelect) ddPackSelect->update(delta());
}

void MenuController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (blockTouches) return;
  // The first touch ends the automatic scrolling, leaving the credits to the player's finger.
  if (activeViewID() == MENU_VIEW_CREDITS) aboutAutoScroll = false;
  ViewController::touchesBeganWithEvent(touches, event);
}

void MenuController::touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (!blockTouches) ViewController::touchesMovedWithEvent(touches, event);
}

void MenuController::touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (!blockTouches) ViewController::touchesEndedWithEvent(touches, event);
}

void MenuController::onChildDeactivated(int childID) {
  ViewController::onChildDeactivated(childID);
  MapPickerController* picker = mapPicker();
  // The picker deactivates in both cases, so loadFailed() is the one sign that no level was handed
  // on. After a refusal the menu must stay active.
  if (childID == kMapPickerID && picker != nullptr && picker->loadFailed()) {
    levelLoadFailed();
    return;
  }
  GameRoot::current().setSurvival(false);
  vpTransition = GALLERY_NOT_REQUESTED;
  // With the level document already in the root, the menu's own deactivation lets its parent go
  // on.
  deactivate();
}

// The map picker has reported the file; the player stays on the level
// select, built again so that its closing animation is undone.
void MenuController::levelLoadFailed() {
  blockTouches = false;
  replayingIntroMovie = false;
  // If the level select is showing, rebuildView shows the new one itself; the test below covers a
  // refusal that came while another view was up.
  preLevelSelect();
  if (activeViewID() != MENU_VIEW_LEVEL_SELECT) showView(MENU_VIEW_LEVEL_SELECT);
  // startLevel stopped the music, so it has to be started again.
  KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
}

// --- Views -------------------------------------------------------------------------------

void MenuController::showView(int viewID) {
  // Called before the base class switches views, as the album and the select screens are prepared
  // on demand rather than in the constructor.
  if (viewID == MENU_VIEW_DRAWINGS) openAlbum();
  if (isSelectView(viewID)) openSelects();
  if (isSeasonView(viewID)) {
    prepareToShowSeasonView(viewID);
    // The shelf takes its place beside the list before it is drawn.
    if (moreGames != nullptr) moreGames->update(0);
    if (moreGames != nullptr && getLastPackForSeason(season) == moreGamesPoint()) {
      logMoreGamesShown();
    }
  }
  ViewController::showView(viewID);
  // These two follow the switch: before it, the active view would still be the one being left.
  closeAlbumUnlessShown();
  closeSelectsUnlessShown();
  AnalyticsEvents& events = AnalyticsEvents::current();
  switch (viewID) {
    case MENU_VIEW_MAIN:
      events.logEvent("MMENU_SCREEN_SHOWN",
                      {{"version", PlistValue(applicationInfo().bundleVersion)},
                       {"first_time", PlistValue(KVBPreferences::isFirstLaunch())}});
      break;
    case MENU_VIEW_LEVEL_SELECT:
      events.logEvent("LEVSEL_SCREEN_SHOWN", {{"box_id", PlistValue(pack)}});
      break;
    case MENU_VIEW_SEASON_SELECT:
      updateCartoonsNewMark();
      events.logEvent("SEASONSEL_SCREEN_SHOWN", {});
      break;
    default: break;
  }
}

void MenuController::showSeasonViewWithMovie(int viewID, bool movie) {
  prepareToShowSeasonView(viewID);
  if (movie) {
    // The movie path returns through moviePlaybackFinished, which calls this function again with
    // movie false, so the list is shown after the movie without starting it a second time.
    showIntroIfNeeded();
  } else {
    showView(viewID);
  }
}

void MenuController::prepareToShowSeasonView(int viewID) {
  openSelects();
  season = viewID - MENU_VIEW_PACK_SELECT;
  View* view = getView(viewID);
  if (view == nullptr) {
    reportAssertion("No box list " + std::to_string(viewID));
    return;
  }
  // These point into the view about to be shown and are looked up afresh each time, because a
  // rebuilt view has new elements.
  packContainer = dynamic_cast<ScrollableContainer*>(view->getChildWithName("packContainer"));
  bulletContainer = view->getChildWithName("bulletContainer");
  liftScrollbar = view->getChildWithName("liftScrollbar");
  promob = view->getChildWithName("promob");
  const int last = getLastPackForSeason(season);
  // Placed without animation, so that the list appears at the box the player last saw.
  if (packContainer != nullptr) packContainer->placeToScrollPoint(last);
  BaseElement* list = view->getChild(0);
  moreGames = list != nullptr ? list->getChildWithName("more_games_banners_pack") : nullptr;
  AnalyticsEvents::current().logEvent(
      "BOXSEL_SCREEN_SHOWN", {{"season", PlistValue(season)}, {"screen_number", PlistValue(last)}});
}

void MenuController::showIntroIfNeeded() {
  // The movie view goes up even when no movie will play; moviePlaybackFinished then replaces it
  // with the box list.
  showView(MENU_VIEW_MOVIE);
  // The boxes' Perfect achievements are posted by the level screen.
  replayingIntroMovie = false;
  // The intro needs both signs of a new player: no score and no attempt in the first level.
  if (KVBPreferences::getScoreForPackLevel(0, 0) == 0 && !introWasShown()) {
    playMovie(kIntroMovie, this);
  } else {
    moviePlaybackFinished("");
  }
}

void MenuController::showNextPack() {
  const int position = KVBPreferences::getPosIdForPack(GameRoot::current().getPack());
  const PackRange range = currentSeasonPackRange();
  // The list scrolls by position within the season. In season 1, which starts at 5, position 7 is
  // local 2 and the list moves on to 3.
  const int local = position - range.location;
  if (range.contains(position + 1)) {
    if (packContainer != nullptr) {
      packContainer->moveToScrollPointMoveMultiplier(local + 1, 0.8f);
    }
    showNextPackStatus = true;
  } else if (position != KVBPreferences::PACKS_COUNT - 1) {
    // The season's last box has no next one in this list, so the list goes back to its start.
    if (packContainer != nullptr) packContainer->placeToScrollPoint(0);
  } else {
    replayingIntroMovie = false;
    prepareToShowSeasonView(MENU_VIEW_PACK_SELECT + season);
    if (packContainer != nullptr) packContainer->placeToScrollPoint(local);
    // Stored before the movie starts, because moviePlaybackFinished places the list by the stored
    // position.
    KVBPreferences::setLastPackForSeason(local, season);
    playMovie(kOutroMovie, this);
  }
}

// The cover is loaded unless it already is (a box outside 0-16 has none).
void MenuController::preLevelSelect() {
  openSelects();
  // The cover is loaded before the view is built, so its pictures are there for createLevelSelect.
  GameRoot::current().loadCover(pack);
  rebuildView(MENU_VIEW_LEVEL_SELECT, &MenuController::createLevelSelect);
}

PackRange MenuController::currentSeasonPackRange() const {
  PackRange range;
  if (season < 0 || season >= KVBPreferences::SEASONS_COUNT) return range;
  // Adds up the seasons before this one: season 2 starts at 5 + 5 = 10 and is 7 long, so it covers
  // boxes 10 to 16. An unknown season gives the default range.
  for (int s = 0; s < season; ++s) range.location += kSeasonSizes[s];
  range.length = kSeasonSizes[season];
  return range;
}

// The stored position is checked against the season's own list (its scroll
// points), or against its boxes while the list is not built yet.
int MenuController::getLastPackForSeason(int forSeason) {
  if (forSeason < 0 || forSeason >= KVBPreferences::SEASONS_COUNT) return 0;
  const int stored = KVBPreferences::getLastPackForSeason(forSeason);
  int points = kSeasonSizes[forSeason];
  View* list = getView(MENU_VIEW_PACK_SELECT + forSeason);
  auto* container =
      list != nullptr ? dynamic_cast<ScrollableContainer*>(list->getChildWithName("packContainer"))
                      : nullptr;
  if (container != nullptr) points = container->getTotalScrollPoints();
  // A position that does not fit falls back to the first box: a stored 5 in a list of 5 points
  // gives 0, while 4 is kept.
  return stored >= 0 && stored < points ? stored : 0;
}

void MenuController::deleteLevelSelectWithItsResources() {
  // The view goes before the covers are freed, since it is the one that shows them.
  if (getView(MENU_VIEW_LEVEL_SELECT) != nullptr) deleteView(MENU_VIEW_LEVEL_SELECT);
  if (ResourceMgr* resources = Application::sharedResourceMgr()) {
    for (int box = 0; box < ResourcePacks::BOXES_COUNT; ++box) {
      resources->freePack(ResourcePacks::cover(box));
    }
  }
  // Touches may have been blocked for the view just deleted, and must work on the next one.
  blockTouches = false;
}

// A view rebuilt while shown is shown again in its new form.
void MenuController::rebuildView(int viewID, void (MenuController::*builder)()) {
  // An inactive controller is not asked to show the view; the new one just waits under its ID.
  const bool shown = activeViewID() == viewID && controllerState() != CONTROLLER_INACTIVE;
  if (shown) hideActiveView();
  if (getView(viewID) != nullptr) deleteView(viewID);
  (this->*builder)();
  // The base class is called on purpose: the menu's own showView would log the screen as shown
  // once more.
  if (shown) ViewController::showView(viewID);
}

void MenuController::recreateOptions() {
  rebuildView(MENU_VIEW_OPTIONS, &MenuController::createOptions);
}

void MenuController::recreateLevelSelect() {
  if (getView(MENU_VIEW_LEVEL_SELECT) != nullptr) {
    rebuildView(MENU_VIEW_LEVEL_SELECT, &MenuController::createLevelSelect);
  }
}

void MenuController::recreateDrawings() {
  if (getView(MENU_VIEW_DRAWINGS) != nullptr) {
    rebuildView(MENU_VIEW_DRAWINGS, &MenuController::createDrawings);
  } else {
    // Without an album view there is nothing to rebuild, but the social drawing may still have
    // become due.
    unlockSocialDrawingIfDue();
  }
}

void MenuController::changeLang() {
  recreateSeasonsPackSelect();
  rebuildView(MENU_VIEW_MAIN, &MenuController::createMainMenu);
  rebuildView(MENU_VIEW_CLOUD, &MenuController::createCloudView);
  rebuildView(MENU_VIEW_PROGRESS, &MenuController::createProgressView);
  rebuildView(MENU_VIEW_RESET, &MenuController::createReset);
  rebuildView(MENU_VIEW_ABOUT, &MenuController::createAbout);
  rebuildView(MENU_VIEW_CREDITS, &MenuController::createCredits);
  recreateDrawings();
  recreateOptions();
  GameRoot::current().recreateLoadingController();
  // The rebuilt options screen is shown explicitly, so the player ends there whichever view was up
  // before.
  showView(MENU_VIEW_OPTIONS);
  changeLangRequested = false;
}

void MenuController::updateNewDrawingsCounter() {
  const int count = KVBPreferences::getNewDrawingsCounter();
  if (albumSpot != nullptr && albumSpotNum != nullptr) {
    // The number's pictures start two places in, so a count of 1 takes picture 3. At 0 both
    // elements are hidden and the picture no longer matters.
    if (count >= 1) albumSpotNum->setDrawQuad(count + 2);
    albumSpot->setEnabled(count >= 1);
    albumSpotNum->setEnabled(count >= 1);
  }
  int found = 0;
  for (int drawing = 0; drawing < KVBPreferences::DRAWINGS_COUNT; ++drawing) {
    // A drawing counts as found in any state other than 0.
    found += KVBPreferences::getDrawingUnlocked(drawing) != 0 ? 1 : 0;
  }
  if (auto* text = dynamic_cast<Text*>(totalFound)) {
    text->setString(
        formatGameString(gameStringID(kDrawingsFoundText),
                         {std::to_string(found), std::to_string(KVBPreferences::DRAWINGS_COUNT)}));
  }
}

// Schedules itself again whether or not the pictures are there.
void MenuController::playHandAnimation() {
  // Returning here also ends the repetition, since the next call is scheduled further down: once
  // the candy was changed the hand is not shown again.
  if (KVBPreferences::sharedGetBooleanForKey(kCandyChangedKey)) return;
  if (handAnimation == nullptr || glowAnimation == nullptr) {
    reportAssertion("The main menu has no hand or glow to show");
  } else {
    for (Image* element : {handAnimation, glowAnimation}) {
      element->setEnabled(true);
      element->playTimeline(0);
    }
  }
  if (ddMainMenu) {
    // Counted by ddMainMenu, so these are 14 seconds spent on the main menu.
    ddMainMenu->callObjectSelectorParamAfterDelay(
        this, Selector::of(&MenuController::playHandAnimation), nullptr, kHandRepeatSeconds);
  }
}

void MenuController::showProcessing() {
  if (View* view = activeView()) {
    Ref<Processing> overlay = Processing::create();
    // hideProcessing finds the overlay by this name in the active view, so it must be called while
    // the same view is active.
    overlay->setName(kProcessingName);
    view->addChild(overlay.get());
  }
}

void MenuController::hideProcessing() {
  if (View* view = activeView()) view->removeChildWithName(kProcessingName);
}

// --- Starting a level --------------------------------------------------------------------

void MenuController::startLevel() {
  KVBSoundMgr::stopMusic();
  GameRoot& root = GameRoot::current();
  root.setPack(pack);
  root.setLevel(level);
  root.setNextViewTransition(-1);
  if (MapPickerController* picker = mapPicker()) {
    // The file name has to be set before the child is activated, as the picker loads it on
    // activation. A box or level out of range gives an empty name, which the picker refuses.
    picker->setAutoLoadMap(MapPickerController::getLevelNameForPackLevel(pack, level));
  }
  // The outcome comes back through onChildDeactivated, for a level handed on as well as for a
  // refused one.
  activateChild(kMapPickerID);
}

void MenuController::chooseLevel(int pack, int level) {
  GameRoot::current().loadCover(pack);
  // The parameters hide the members of the same name, hence this->. startLevel reads the members.
  this->pack = pack;
  this->level = level;
  startLevel();
}

void MenuController::playIntroMovie() { playMovie(kIntroMovie, this); }

// --- Callbacks ---------------------------------------------------------------------------

void MenuController::timelineFinished(Timeline* timeline) {
  // The hand's animation repeats on the main menu and must not start a level; the end of any other
  // timeline reported here does.
  if (handAnimation != nullptr && timeline != nullptr && timeline->element == handAnimation) return;
  // Not from inside the frame's update of the view that finished: the level
  // select may be rebuilt when the level file is refused.
  TimerQueue::shared().schedule(this, "startLevel", 0, [this] { startLevel(); });
}

void MenuController::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                                      int index) {
  if (handAnimation == nullptr || timeline == nullptr || timeline->element != handAnimation) return;
  // Key frames are numbered within their track, so without this test the same index in another
  // track would also change the candy.
  if (keyFrame == nullptr || keyFrame->trackType != TRACK_SCALE) return;
  const int selected = KVBPreferences::sharedGetIntForKey(kSelectedCandyKey);
  // The first press shows a candy other than the selected one: candy 2, or candy 0 if 2 is
  // selected. The second press brings the selected one back.
  if (index == kFirstPress) showLogoCandy(selected == 2 ? 0 : 2);
  if (index == kSecondPress) showLogoCandy(selected);
}

void MenuController::showLogoCandy(int candy) {
  View* view = activeView();
  auto* logoCandy =
      view != nullptr ? dynamic_cast<Image*>(view->getChildWithName("logoCandy")) : nullptr;
  if (logoCandy == nullptr) return;
  logoCandy->setDrawQuad(candy);
  // The position is set again with the picture, because the offset from the logo base is looked up
  // for each candy.
  setElementPositionWithRelativeQuadOffset2(logoCandy, kLogoBase, 0, kLogo, candy);
  logoCandy->playTimeline(0);
}

void MenuController::moviePlaybackFinished(const std::string& url) {
  // A replayed intro leads straight to the level: the picker is activated without the menu music
  // or the box list coming back.
  if (replayingIntroMovie) {
    if (View* view = activeView()) view->hide();
    replayingIntroMovie = false;
    activateChild(kMapPickerID);
    return;
  }
  KVBSoundMgr::playMusic(KVBSoundMgr::MENU_MUSIC);
  if (packContainer != nullptr) packContainer->placeToScrollPoint(getLastPackForSeason(season));
  if (activeViewID() != MENU_VIEW_PACK_SELECT + season) {
    // Passing false matters here: with true, the intro check would run again and could call back
    // into this function.
    showSeasonViewWithMovie(MENU_VIEW_PACK_SELECT + season, false);
  }
  const std::string outro = kOutroMovie;
  // Compared as an ending, so a full path such as "movies/outro.mp4" matches too. The length test
  // comes first because the subtraction is unsigned and would wrap for a shorter string, such as
  // the empty one given when no movie was played.
  if (url.size() >= outro.size() &&
      url.compare(url.size() - outro.size(), outro.size(), outro) == 0) {
    if (packContainer != nullptr) {
      // Scroll points count from 0, so the last box of a season of 7 is at point 6.
      packContainer->moveToScrollPointMoveMultiplier(currentSeasonPackRange().length - 1, 0.8f);
    }
    showGameFinishedPopup();
  }
}

void MenuController::changedActiveSpointFromTo(int from, int to) {
  if (bulletContainer == nullptr) return;
  // The bullets are children in the order of the scroll points, so the point's number finds its
  // bullet. A child that is not an Image is passed over.
  if (auto* bullet = dynamic_cast<Image*>(bulletContainer->getChild(from))) {
    bullet->setDrawQuad(kBulletOff);
  }
  if (auto* bullet = dynamic_cast<Image*>(bulletContainer->getChild(to))) {
    bullet->setDrawQuad(kBulletOn);
  }
}
