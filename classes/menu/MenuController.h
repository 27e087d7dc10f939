#pragma once

#include <string>

#include "classes/popups/BluePopup.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/visual/ButtonDelegate.h"

// The menu's views that the root controller asks for.
enum MenuViewID : int {
  MENU_VIEW_MAIN = 0,
  MENU_VIEW_OPTIONS = 1,
  MENU_VIEW_LEVEL_SELECT = 7,
  MENU_VIEW_MOVIE = 8,
  MENU_VIEW_SEASON_SELECT = 12,
  MENU_VIEW_PACK_SELECT = 13,  // of season 0; season s is 13 + s
};

// How the cartoon gallery was asked for (vpTransition).
enum GalleryRequest : int {
  GALLERY_NOT_REQUESTED = 0,
  GALLERY_FROM_SEASON_SELECT = 1,
  GALLERY_FROM_MAIN_MENU = 2,
};

// A range of box display positions.
struct PackRange {
  int location = 0;
  int length = 0;
  bool contains(int position) const { return position >= location && position < location + length; }
};

// The ids of the menu popups' buttons.
enum MenuButtonID : int {
  MENU_BUTTON_BOX_MISSING_OK = 148,
  MENU_BUTTON_SISTER_APP = 149,
  MENU_BUTTON_GAME_FINISHED_CLOSE = 150,
  MENU_BUTTON_CARTOON_WATCH = 151,
  MENU_BUTTON_CARTOON_CLOSE = 152,
};

// The menu screen, child 1 of the root controller. This is a stand-in
// offering what the root controller and the cloud synchronisation ask of the
// menu, and its popups; it shows one plain view and leaves the screen through
// chooseLevel (with its map picker, child 0) and openGallery. The age
// question, the interstitial, the movies and the level select are recorded,
// not shown.
//
// The menu's buttons come from the factories it derives from
// (MenuButtons). The popups are in MenuControllerPopups.cpp.
class MenuController : public ViewController,
                       public MenuButtons,
                       public ButtonDelegate,
                       public BluePopupDelegate {
public:
  // Opens the seasons whose stars allow it and builds the view.
  explicit MenuController(ViewController* parent);

  // Shows the view and synchronises with the cloud.
  void activate() override;

  // Rebuilds the options view so that it follows the age answer.
  void recreateOptions();
  // Shows the after-load interstitial when one is due: never, as there are
  // no banners yet.
  bool showInterstitial();
  // YES when the age question was answered or the device's country is none
  // of "US", "UM", "VI".
  bool shouldHideAgeRestrictions();
  void showAgeRestricions();
  // YES in the first two game sessions while level 0 of box 0 was never tried.
  bool shouldPlayVideo();
  // Makes level 0 of box 0 the root's current level.
  void playIntroVideo();
  // After a finished box: move on to the next box of the season.
  void showNextPack();
  // The display positions of the boxes of `season`.
  PackRange currentSeasonPackRange() const;

  // --- Leaving the menu (what its buttons do) ---
  // Makes the level the root's current one (from the menu, not the
  // development list) and has the map picker (child 0) load its file; the
  // menu deactivates once the file was handed to the root controller, and
  // stays when it was refused.
  void chooseLevel(int pack, int level);
  // The map picker finished.
  void onChildDeactivated(int childID) override;
  // Asks for the cartoon gallery (a GalleryRequest) and deactivates.
  void openGallery(int request);

  // --- Popups ---
  // The box still needs stars: how many, over the active view. A box that
  // needs none any more is opened instead.
  void showCantUnlockPopupForPack(int pack);
  // New cartoons wait: watch them (151) or close (152).
  void showNewCartoonPopup();
  // After the last box: thanks, the sister application (149) or close (150).
  void showGameFinishedPopup();
  // The active view's popup closes; reported when there is none.
  void closePopup();
  // The popup stored in `popup` has closed.
  void popupDidFinish(BluePopup* finished) override;
  // A count followed by the star picture (blue once a blue star was won).
  static Ref<BaseElement> createTextWithStar(const std::string& text);

  // The buttons of the menu's popups; every press clicks first.
  void onButtonPressed(int buttonID) override;
  // Opens a store page for an "lk:app:<store id>" link; other links are ignored.
  static void openInternalAppLinkWithDelegate(const std::string& link, Object* delegate);
  // Enters an open box: its level select.
  void openBox(int box);

  int viewToShow = MENU_VIEW_MAIN;  // MenuViewID shown on activation
  int season = 0;
  int pack = 0;  // the box last pressed
  int vpTransition = GALLERY_NOT_REQUESTED;
  bool needRecreateCloudDependencyViews = false;
  Ref<Object> interstitial;  // the interstitial banner shown, or null
  Ref<BluePopup> popup;      // the menu popup shown, or null

  // What was asked of the stand-in.
  int optionsRecreated = 0;
  int ageQuestionsShown = 0;
  int introVideosPlayed = 0;
  int nextPacksShown = 0;
  int levelSelectsShown = 0;
};
