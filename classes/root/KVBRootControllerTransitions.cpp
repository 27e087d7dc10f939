#include <string>

#include "classes/VideoPlayer/GalleryController.h"
#include "classes/menu/MapPickerController.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/root/KVBRootController.h"
#include "classes/root/LoadingController.h"
#include "platform/MemoryPolicy.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/helpers/ApplicationFunctionality.h"
#include "tillerkit/support/PicturesAhead.h"
#include "tillerkit/visual/font/FontGeneric.h"

// The screen changes: which screen follows the one that deactivated, and the
// resource packs freed and loaded on the way.

namespace {

constexpr int kSmallFont = 7;
constexpr StringID kOpenURLFailureText = (53 << 16) | 265;

ResourceMgr* resources() { return Application::sharedResourceMgr(); }

// Whether the resource (as the screen and language map it) is in memory.
bool isLoaded(int id) {
  return resources() != nullptr && resources()->hasResource(KVBResourceMgr::mapResource(id));
}

void freePack(const int* pack) {
  if (resources() != nullptr && pack != nullptr) resources()->freePack(pack);
}

void queuePack(const int* pack) {
  if (resources() != nullptr && pack != nullptr) resources()->loadPack(pack);
}

// The pictures every level shows in its first frame, which its batch uploads.
void markLevelDrawnAtOnce(int pack) {
  const int* box = ResourcePacks::box(pack, IS_TALL_SCREEN);
  if (resources() == nullptr || box == nullptr) return;
  resources()->markDrawnAtOnce(box);
  resources()->markDrawnAtOnce(ResourcePacks::levelDrawnAtOnce());
}

// The level opens its box with the cover (BoxOpenClose) in its first frame:
// unless a level select has loaded it, it comes with the level's batch,
// decoded on the loading thread, not decoded on the main thread in that
// frame; either way it is uploaded with the batch. So is the strip of the
// loading screen's progress pictures that the box shows as it opens,
// loaded here when no loading screen has asked for them yet (a header read).
void queueBoxOpeningDrawnAtOnce(int pack) {
  const int* cover = ResourcePacks::cover(pack);
  if (resources() == nullptr || cover == nullptr) return;
  if (!isLoaded(cover[0])) resources()->loadPack(cover);
  resources()->markDrawnAtOnce(cover);
  const int* strip = ResourcePacks::loadingPicture();
  if (resources()->getResource(strip[0])) resources()->markDrawnAtOnce(strip);
}

void loadImmediately(const int* pack) {
  if (resources() == nullptr || pack == nullptr) return;
  resources()->initLoading();
  resources()->loadPack(pack);
  resources()->loadImmediately();
}

}  // namespace

void KVBRootController::onChildDeactivated(int childID) {
  RootController::onChildDeactivated(childID);
  switch (childID) {
    case ROOT_CHILD_STARTUP: startupFinished(); break;
    case ROOT_CHILD_MENU: menuFinished(); break;
    case ROOT_CHILD_LOADING: loadingFinished(); break;
    case ROOT_CHILD_GAME: levelFinished(); break;
    case ROOT_CHILD_GALLERY: galleryFinished(); break;
    case ROOT_CHILD_MAP_PICKER: mapPickerFinished(); break;
    default:
      // No screen would be left active: the menu takes over.
      reportAssertion("Unexpected child controller: " + std::to_string(childID));
      showMenuWithView(MENU_VIEW_MAIN);
      break;
  }
}

void KVBRootController::startupFinished() {
  freePack(ResourcePacks::startup());
  // What the start-up screen's batch did not take was decoded for nothing.
  PicturesAhead::dropUntaken();
  // The start-up's loading is over: from now on large blocks are given back
  // when freed (MemoryPolicy.h).
  giveLargeBlocksBackWhenFreed();
  setViewTransition(TRANSITION_FADE_BLACK);
  // Made in the next frame, one of the fade's light ones, not in this one,
  // which shows the menu and captures both screens.
  TimerQueue::shared().schedule(this, "makeLoadingScreenAndMeter", 0,
                                [this] { makeLoadingScreenAndMeter(); });
  OPEN_URL_FAILURE_STRING_ID = kOpenURLFailureText;
  const ApplicationHost* host = ApplicationHost::current();
  if (host != nullptr && host->options().mapPicker) {
    deleteChild(ROOT_CHILD_STARTUP);
    openMapPicker();
    return;
  }
  createMenu();
  deleteChild(ROOT_CHILD_STARTUP);
  activateChild(ROOT_CHILD_MENU);
  runAgeGate();
  // At the next frame, not this one: this frame already draws the start-up
  // picture and the menu for the fade, and the level's cover is decoded
  // where the level is chosen.
  TimerQueue::shared().schedule(this, "openRequestedLevel", 0, [this] { openRequestedLevel(); });
}

// Their texts set up the system fonts. A loading started before makes its
// screen itself.
void KVBRootController::makeLoadingScreenAndMeter() {
  if (getChild(ROOT_CHILD_LOADING) == nullptr) recreateLoadingController();
  GLCanvas* canvas = Application::sharedCanvas();
  if (canvas != nullptr && isLoaded(kSmallFont)) {
    canvas->initFPSMeterWithFont(refCast<FontGeneric>(resources()->getResource(kSmallFont)));
  }
}

// A level asked for on the command line opens at once, chosen in the menu.
void KVBRootController::openRequestedLevel() {
  const ApplicationHost* host = ApplicationHost::current();
  if (host == nullptr || host->options().levelPack < 1 || host->options().levelNumber < 1) return;
  if (MenuController* menu = menuController()) {
    menu->chooseLevel(host->options().levelPack - 1, host->options().levelNumber - 1);
  }
}

void KVBRootController::menuFinished() {
  Ref<MenuController> menu = menuController();
  if (!menu) {
    reportAssertion("The menu finished but is gone");
    showMenuWithView(MENU_VIEW_MAIN);
    return;
  }
  if (menu->vpTransition == GALLERY_FROM_SEASON_SELECT ||
      menu->vpTransition == GALLERY_FROM_MAIN_MENU) {
    freePack(ResourcePacks::menu2());
    freePack(ResourcePacks::selection());
    freePack(ResourcePacks::menu3());
    loadImmediately(ResourcePacks::gallery());
    galleryFromMainMenu_ = menu->vpTransition == GALLERY_FROM_MAIN_MENU;
    deleteChild(ROOT_CHILD_MENU);
    setViewTransition(TRANSITION_FADE_BLACK);
    addChildWithID(create<GalleryController>(this), ROOT_CHILD_GALLERY);
    activateChild(ROOT_CHILD_GALLERY);
    return;
  }
  deleteMenu();
  loadLevelPacks(picker_);
  startLoadingScreen(NEXT_GAME);
}

// The loading screen's progress pictures go once the next screen is shown:
// the transition has captured the loading screen. A level's box, opening,
// keeps its strip from them while it plays, and asks for them again when it
// closes. (The box's cover stays: the box opens and closes with it.)
void KVBRootController::loadingFinished() {
  LoadingController* loading = loadingController();
  const int next = loading != nullptr ? loading->nextController : NEXT_MENU_MAIN;
  switch (next) {
    case NEXT_GAME:
      showGreeting_ = true;
      addChildWithID(create<GameController>(this), ROOT_CHILD_GAME);
      activateChild(ROOT_CHILD_GAME);
      break;
    case NEXT_MENU_MAIN: showMenuWithView(MENU_VIEW_MAIN); break;
    case NEXT_MENU_LEVEL_SELECT: showMenuWithView(MENU_VIEW_LEVEL_SELECT); break;
    case NEXT_MENU_SEASON_SELECT: showMenuWithView(MENU_VIEW_SEASON_SELECT); break;
    case NEXT_MENU_PACK_FINISHED: showMenuAfterFinishedPack(); break;
    case NEXT_GALLERY:
      addChildWithID(create<GalleryController>(this), ROOT_CHILD_GALLERY);
      activateChild(ROOT_CHILD_GALLERY);
      break;
    default:
      // No screen would be left active: the main menu takes over.
      reportAssertion("Unexpected next controller: " + std::to_string(next));
      showMenuWithView(MENU_VIEW_MAIN);
      break;
  }
  freePack(ResourcePacks::loadingPicture());
}

void KVBRootController::levelFinished() {
  Ref<GameController> level = dynamic_cast<GameController*>(getChild(ROOT_CHILD_GAME));
  int exitCode = level ? level->exitCode : EXIT_TO_MAIN_MENU;
  if (exitCode < EXIT_TO_MAIN_MENU || exitCode > EXIT_TO_GALLERY) {
    // No screen would be left active: the main menu takes over.
    reportAssertion("Unexpected exit code: " + std::to_string(exitCode));
    exitCode = EXIT_TO_MAIN_MENU;
  }
  freeLevelPacks();
  if (resources() != nullptr) resources()->initLoading();
  if (exitCode == EXIT_TO_GALLERY) {
    queuePack(ResourcePacks::menu1());
    queuePack(ResourcePacks::gallery());
  } else {
    queuePack(ResourcePacks::menu1());
    queuePack(ResourcePacks::menu2());
    // The menu opens on a select: its pictures load with the loading screen.
    if (exitCode != EXIT_TO_MAIN_MENU) queuePack(ResourcePacks::selection());
  }
  if (getChild(ROOT_CHILD_GAME) != nullptr) deleteChild(ROOT_CHILD_GAME);
  startLoadingScreen(exitCode == EXIT_TO_GALLERY ? NEXT_GALLERY : exitCode + 1);
}

void KVBRootController::galleryFinished() {
  freePack(ResourcePacks::gallery());
  loadCoverImmediately(0);
  if (resources() != nullptr) resources()->initLoading();
  queuePack(ResourcePacks::menu2());
  if (!galleryFromMainMenu_) queuePack(ResourcePacks::selection());
  if (getChild(ROOT_CHILD_GALLERY) != nullptr) deleteChild(ROOT_CHILD_GALLERY);
  pack_ = 0;
  startLoadingScreen(galleryFromMainMenu_ ? NEXT_MENU_MAIN : NEXT_MENU_SEASON_SELECT);
}

// The development level list, in place of the menu (whose packs go).
void KVBRootController::openMapPicker() {
  deleteMenu();
  Ref<MapPickerController> picker = create<MapPickerController>(this);
  addChildWithID(picker.get(), ROOT_CHILD_MAP_PICKER);
  activateChild(ROOT_CHILD_MAP_PICKER);
  picker->loadList();
}

// A level chosen in the development list starts with every level object and
// the first box's background; without one, the main menu comes back.
void KVBRootController::mapPickerFinished() {
  auto* picker = dynamic_cast<MapPickerController*>(getChild(ROOT_CHILD_MAP_PICKER));
  if (picker == nullptr || picker->loadFailed() || getMap() == nullptr) {
    if (resources() != nullptr) resources()->initLoading();
    queuePack(ResourcePacks::menu1());
    queuePack(ResourcePacks::menu2());
    if (picker != nullptr) deleteChild(ROOT_CHILD_MAP_PICKER);
    startLoadingScreen(NEXT_MENU_MAIN);
    return;
  }
  pack_ = 0;
  level_ = 0;
  if (resources() != nullptr) resources()->initLoading();
  queuePack(ResourcePacks::levelObjects());
  queuePack(ResourcePacks::game());
  queuePack(ResourcePacks::pollen());
  queuePack(ResourcePacks::resultText());
  queuePack(ResourcePacks::box(0, IS_TALL_SCREEN));
  markLevelDrawnAtOnce(0);
  if (getChild(ROOT_CHILD_MAP_PICKER) != nullptr) deleteChild(ROOT_CHILD_MAP_PICKER);
  startLoadingScreen(NEXT_GAME);
}

// --- Helpers ----------------------------------------------------------------------------

// The menu goes first, its views at once (the menu that ends is kept until
// its deactivation is over): they hold the pictures of its packs, which are
// then freed for good instead of being reported as still held.
void KVBRootController::deleteMenu() {
  if (MenuController* menu = menuController()) menu->deleteViewsAndTheirPictures();
  if (getChild(ROOT_CHILD_MENU) != nullptr) deleteChild(ROOT_CHILD_MENU);
  freePack(ResourcePacks::menu1());
  freePack(ResourcePacks::menu2());
  freePack(ResourcePacks::selection());
  freePack(ResourcePacks::menu3());
  freePack(ResourcePacks::boosterPopups());
}

void KVBRootController::recreateLoadingController() {
  if (getChild(ROOT_CHILD_LOADING) != nullptr) deleteChild(ROOT_CHILD_LOADING);
  addChildWithID(create<LoadingController>(this), ROOT_CHILD_LOADING);
}

void KVBRootController::loadCoverImmediately(int pack) {
  const int* cover = ResourcePacks::cover(pack);
  if (cover != nullptr && !isLoaded(cover[0])) loadImmediately(cover);
}

void KVBRootController::createMenu() {
  if (getChild(ROOT_CHILD_MENU) != nullptr) deleteChild(ROOT_CHILD_MENU);
  addChildWithID(create<MenuController>(this), ROOT_CHILD_MENU);
}

// A level chosen in the menu loads only the level objects its box uses.
void KVBRootController::loadLevelPacks(bool wholeLevelObjectsPack) {
  if (resources() == nullptr) return;
  resources()->initLoading();
  auto* gameResources = dynamic_cast<KVBResourceMgr*>(resources());
  if (wholeLevelObjectsPack || gameResources == nullptr) {
    queuePack(ResourcePacks::levelObjects());
  } else if (pack_ >= 0 && pack_ < ResourcePacks::BOXES_COUNT) {
    gameResources->loadResPackForPack(ResourcePacks::levelObjects(), pack_);
  }
  queuePack(ResourcePacks::game());
  queuePack(ResourcePacks::pollen());
  queuePack(ResourcePacks::resultText());
  queuePack(ResourcePacks::box(pack_, IS_TALL_SCREEN));
  markLevelDrawnAtOnce(pack_);
  queueBoxOpeningDrawnAtOnce(pack_);
}

// Every box pack is freed; those that are not loaded are skipped.
void KVBRootController::freeLevelPacks() {
  freePack(ResourcePacks::pollen());
  freePack(ResourcePacks::levelObjects());
  freePack(ResourcePacks::game());
  freePack(ResourcePacks::resultText());
  freePack(ResourcePacks::boosterPopups());
  freePack(ResourcePacks::levelPicturesOnRequest());
  for (int b = 0; b < ResourcePacks::BOXES_COUNT; ++b) {
    freePack(ResourcePacks::box(b, IS_TALL_SCREEN));
  }
}

void KVBRootController::freeCovers() {
  for (int b = 0; b < ResourcePacks::BOXES_COUNT; ++b) freePack(ResourcePacks::cover(b));
}

// The packs are queued: the loading screen becomes the delegate of the
// batch, starts it and goes away when it is done.
void KVBRootController::startLoadingScreen(int nextController) {
  if (getChild(ROOT_CHILD_LOADING) == nullptr) recreateLoadingController();
  LoadingController* loading = loadingController();
  loading->nextController = nextController;
  loading->noteCoverBeforeLoading();
  if (resources() != nullptr) {
    resources()->setResourcesDelegate(loading);
    resources()->startLoading();
  }
  activateChild(ROOT_CHILD_LOADING);
}

void KVBRootController::showMenuWithView(int viewToShow) {
  freeCovers();
  createMenu();
  menuController()->viewToShow = viewToShow;
  setViewTransition(TRANSITION_FADE_BLACK);
  activateChild(ROOT_CHILD_MENU);
}

// After the last level of a box: the box select of its season, or of the
// next season when the box was the season's last; the ending movie after
// the last box.
void KVBRootController::showMenuAfterFinishedPack() {
  freeCovers();
  createMenu();
  MenuController* menu = menuController();
  const int season = KVBPreferences::getSeasonForPack(pack_);
  menu->season = season;
  if (pack_ == ResourcePacks::BOXES_COUNT - 1) {
    menu->viewToShow = MENU_VIEW_MOVIE;
  } else {
    const int next = KVBPreferences::getPosIdForPack(pack_) + 1;
    if (menu->currentSeasonPackRange().contains(next)) {
      menu->viewToShow = MENU_VIEW_PACK_SELECT + season;
    } else {
      KVBPreferences::setLastPackForSeason(0, season + 1);
      menu->viewToShow = MENU_VIEW_PACK_SELECT + season + 1;
    }
  }
  setViewTransition(TRANSITION_FADE_BLACK);
  activateChild(ROOT_CHILD_MENU);
  menu->showNextPack();
}
