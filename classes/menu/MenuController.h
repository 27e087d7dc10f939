#pragma once

#include <array>
#include <string>

#include "banners/SocialNetworksRequester.h"
#include "classes/play/promo/CurtainBannerDelegate.h"
#include "classes/play/promo/MoreGamesBannerDelegate.h"
#include "classes/popups/BluePopup.h"
#include "classes/services/InterstitialBanners.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "classes/widgets/HLiftScrollbar.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/core/DelayedDispatcher.h"
#include "tillerkit/media/MovieMgrDelegate.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/ScrollableContainerProtocol.h"
#include "tillerkit/visual/TimelineDelegate.h"

class CurtainBanner;
class MoreGamesBanner;
class DailyReward;
class Image;
class MapPickerController;
class Rollbar;
class ScrollableContainer;
class StarsBreak;
class TouchImage;
class View;
class Vignette;

// The menu's views by id (ids 2 and 6 are never built).
enum MenuViewID : int {
  MENU_VIEW_MAIN = 0,
  MENU_VIEW_OPTIONS = 1,
  MENU_VIEW_ABOUT = 3,
  MENU_VIEW_CREDITS = 4,
  MENU_VIEW_RESET = 5,
  MENU_VIEW_LEVEL_SELECT = 7,
  MENU_VIEW_MOVIE = 8,
  MENU_VIEW_DRAWINGS = 9,
  MENU_VIEW_CLOUD = 10,
  MENU_VIEW_PROGRESS = 11,
  MENU_VIEW_SEASON_SELECT = 12,
  MENU_VIEW_PACK_SELECT = 13,  // of season 0; season s is 13 + s
  MENU_VIEW_EMPTY = 16,        // shown while the language changes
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

// The ids the menu's buttons report; what each does is onButtonPressed's.
enum MenuButtonID : int {
  MENU_BUTTON_NONE = -1,
  MENU_BUTTON_PLAY = 100,
  MENU_BUTTON_OPTIONS = 101,
  MENU_BUTTON_CARTOONS = 102,
  MENU_BUTTON_SOUND = 109,
  MENU_BUTTON_MUSIC = 110,
  MENU_BUTTON_ABOUT = 111,
  MENU_BUTTON_CREDITS = 112,
  MENU_BUTTON_RESET = 113,
  MENU_BUTTON_LANGUAGE = 114,
  MENU_BUTTON_BACK_TO_MAIN = 116,
  MENU_BUTTON_BACK_TO_PROGRESS = 117,
  MENU_BUTTON_BACK_TO_OPTIONS = 118,
  MENU_BUTTON_PROGRESS = 119,
  MENU_BUTTON_CLOUD = 120,
  MENU_BUTTON_RESET_YES = 122,
  MENU_BUTTON_RESET_NO = 123,
  MENU_BUTTON_CLOUD_YES = 124,
  MENU_BUTTON_CLOUD_NO = 125,
  MENU_BUTTON_BOX = 127,  // box b is 127 + b
  MENU_BUTTON_BOX_MISSING_OK = 148,
  MENU_BUTTON_SISTER_APP = 149,
  MENU_BUTTON_GAME_FINISHED_CLOSE = 150,
  MENU_BUTTON_CARTOON_WATCH = 151,
  MENU_BUTTON_CARTOON_CLOSE = 152,
  MENU_BUTTON_MICROBLOG = 153,
  MENU_BUTTON_SOCIAL_PAGE = 154,
  MENU_BUTTON_LOGO_CANDY = 155,
  MENU_BUTTON_DRAWINGS = 156,
  MENU_BUTTON_PROMO_BANNER = 159,
  MENU_BUTTON_PAGE_BULLET = 161,  // bullet i is 161 + i
  MENU_BUTTON_BACK_TO_ABOUT = 177,
  MENU_BUTTON_PRIVACY_LINK = 178,
  MENU_BUTTON_TERMS_LINK = 179,
  MENU_BUTTON_AGE_GATE_LINK = 180,
  MENU_BUTTON_SUPERPOWERS = 182,
  MENU_BUTTON_HINTS = 183,
  MENU_BUTTON_MAGNETS = 184,
  MENU_BUTTON_CARTOONS_TILE = 185,
  MENU_BUTTON_SEASON = 186,  // season s is 186 + s
  MENU_BUTTON_BACK_TO_SEASONS = 189,
  MENU_BUTTON_BACK_TO_BOXES = 190,  // from a box of season s: 190 + s
  MENU_BUTTON_LEADERBOARDS = 193,
  MENU_BUTTON_ACHIEVEMENTS = 194,
  MENU_BUTTON_AGE_OK = 209,
  MENU_BUTTON_LEVEL = 1000,  // level l is 1000 + l
};

// The menu screen, child 1 of the root controller: the main menu, options,
// about, credits, the reset and cloud questions, the season, box and level
// selects and the drawings. It builds the views of the main menu's side when
// it is made (and again after a language change), the selects and the album
// when they open (freeing them, with their pictures, when they close), shows
// the popups that are due when it becomes active, and leaves the screen by
// deactivating itself: the root controller then reads what it asked for (a
// level through the root's current box, level and map, or the cartoon
// gallery in vpTransition) and deletes it. A level starts through the map
// picker, its child 0, which loads and checks the level file and hands it to
// the root controller.
//
// The class spans several files by topic: life cycle, views and frames
// (MenuController.cpp), the button dispatch and links
// (MenuControllerButtons.cpp), the main menu (MenuControllerMainMenu.cpp),
// the background of the menu views (MenuControllerBackground.cpp), the
// settings and information views (MenuControllerSettings.cpp), the popups
// (MenuControllerPopups.cpp), the season select
// (MenuControllerSeasonSelect.cpp), the box lists
// (MenuControllerPackSelect.cpp) and their tiles
// (MenuControllerPackTile.cpp), the level select
// (MenuControllerLevelSelect.cpp), the booster counters
// (MenuControllerBoosterCounters.cpp), the age question
// (MenuControllerAgeGate.cpp), the main-menu banner
// (MenuControllerInterstitial.cpp) and the drawings album
// (MenuControllerDrawings.cpp). The buttons come from the factories it
// derives from (MenuButtons). Main thread only.
class MenuController : public ViewController,
                       public MenuButtons,
                       public ButtonDelegate,
                       public BluePopupDelegate,
                       public TimelineDelegate,
                       public MovieMgrDelegate,
                       public SocialNetworksRequsterDelegate,
                       public ScrollableContainerProtocol,
                       public LiftScrollbarDelegate,
                       public InterstitialBannerDelegate,
                       public CurtainBannerDelegate,
                       public MoreGamesBannerDelegate,
                       public SuperpowersPopupDelegate {
public:
  // Opens the seasons whose stars allow it, builds every view and adds the
  // map picker as child 0.
  explicit MenuController(ViewController* parent);
  ~MenuController() override;
  // Deletes the views of a menu that shows none, with the popup, and frees
  // the album's pictures when they were shown: the screen change that ends
  // the menu keeps the menu until it is over, and the next screen, shown
  // meanwhile, would come beside the menu's pictures, which its packs could
  // not free while its views held them.
  void deleteViewsAndTheirPictures();

  // --- Life cycle (MenuController.cpp) ---
  // Shows viewToShow, then the popups that are due, and starts the music.
  void activate() override;
  void deactivate() override;
  // A pending language change or cloud rebuild, the views, the credits'
  // scrolling and the box lists' delayed calls.
  void update() override;
  // Ignored while touches are blocked; a touch on the credits stops their
  // scrolling.
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  // The map picker is done: with a map the menu leaves for the level; a
  // refused level file leaves the player on the level select.
  void onChildDeactivated(int childID) override;

  // --- Views (MenuController.cpp) ---
  void showView(int viewID) override;
  // The season select, the box lists and the level select: the views drawn
  // from the selects' pack (MenuControllerSeasonSelect.cpp).
  static bool isSelectView(int viewID);
  // A box list (13 to 15), through the intro movie when asked.
  void showSeasonViewWithMovie(int viewID, bool movie);
  // Takes the box list's elements into the fields and rests it on its last box.
  void prepareToShowSeasonView(int viewID);
  void showIntroIfNeeded();
  // After a finished box: the box list moves on to the next box, or the
  // ending movie plays after the last one.
  void showNextPack();
  // Loads the box's cover and builds its level select again.
  void preLevelSelect();
  // The first box of `season` and the number of its boxes.
  PackRange currentSeasonPackRange() const;
  // The box the season's list last rested on; 0 for a stored position at or
  // past the list's end.
  int getLastPackForSeason(int season);
  void deleteLevelSelectWithItsResources();
  void recreateOptions();
  void recreateLevelSelect();
  void recreateDrawings();
  // Rebuilds every view in the current language and shows the options.
  void changeLang();
  void updateNewDrawingsCounter();
  // Shows the hand that taps the logo candy, until the player has tapped it.
  void playHandAnimation();
  // The waiting overlay over the active view, and away again.
  void showProcessing();
  void hideProcessing();
  void processRemoteNotification() {}
  // Starts level `level` of box `pack` through the map picker (after the
  // intro movie when the first level is replayed).
  void startLevel();
  // Starts a level chosen outside the level select (the command line): its
  // box's cover is loaded for the loading screen, then as startLevel.
  void chooseLevel(int pack, int level);

  void timelineFinished(Timeline* timeline) override;
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;
  void moviePlaybackFinished(const std::string& url) override;
  // The box list's scrollbar moved: the page bullets follow.
  void changedActiveSpointFromTo(int from, int to) override;

  // --- Buttons and links (MenuControllerButtons.cpp) ---
  // Every press clicks first (except ids -1 and 1, which do nothing).
  void onButtonPressed(int buttonID) override;
  // A link from a banner: "lk:sp", "lk:cartoons", "lk:app:<store id>" or a
  // web page; other links are ignored.
  void openInternalLink(const std::string& link) override;
  // Opens a store page for an "lk:app:<store id>" link; other links are ignored.
  static void openInternalAppLinkWithDelegate(const std::string& link, Object* delegate);
  void logSPButtonEvent();
  void showAchievements();
  void showLeaderboard();
  // The follow is done: on failure, or without access to the device's
  // accounts, the account's page opens instead.
  void socialNetworkFollowRequestDidFinishWithSuccessInNetwork(bool success, int network) override;
  void socialNetworkAccountAccessWasNotGrantedInNetwork(int network) override;

  // --- Views' builders ---
  void createMainMenu();  // MenuControllerMainMenu.cpp
  // MenuControllerBackground.cpp
  Ref<BaseElement> createBackgroundWithLogo(bool withLogo);
  // The vignette over the wallpaper, turning for ever.
  static Ref<Vignette> createVignette();
  // A view that draws, beyond the screen's edge, what the menu's first
  // capture draws and no screen before it: the vignette's coloured
  // triangles, whose drawing the software renderer compiles at its first use
  // (4-5 ms), in the frame that shows the menu unless drawn before. It is a
  // menu view, blending as the menu's do: a drawing that blends otherwise is
  // another one to compile, kept for the process's life.
  static Ref<View> createCaptureRehearsal();
  void setEnableSocualButtons(bool enable);
  // The main menu's social buttons and their "follow us" label shown for an
  // adult, hidden otherwise; called again whenever the age gate turns the
  // restrictions off, as the menu is built before the gate decides.
  void showSocialStripForAge();
  // MenuControllerSettings.cpp
  void createOptions();
  void createReset();
  void createCloudView();
  void createProgressView();
  void createAbout();
  void createCredits();
  void createMovieView();
  void createEmptyView();
  void createDrawings();  // MenuControllerDrawings.cpp
  // MenuControllerSeasonSelect.cpp: view 12, a tile per season and the
  // cartoons tile; the three box lists are built and rebuilt together.
  void createSeasonSelect();
  void deleteSeasonSelect();
  Ref<BaseElement> createSeasonElement(int frameQuad, int boxesLeftQuad, int boxesRightQuad,
                                       const std::string& label, int buttonID,
                                       Ref<BaseElement> predraw, Ref<BaseElement> postdraw,
                                       int seasonNumber);
  Ref<BaseElement> createSeasonElementFrame(int frameQuad, const std::string& label,
                                            int seasonNumber, bool up);
  Ref<BaseElement> createSeasonElementCartoons();
  // The cartoons tile's "new" mark shows while an unwatched episode waits.
  void updateCartoonsNewMark();
  void createSeasonsPackSelect();
  void deleteSeasonsPackSelect();
  void recreateSeasonsPackSelect();
  // MenuControllerPackSelect.cpp: the box list of boxes first..last as view
  // `viewID`, and where it comes to rest.
  void createPackSelectForView(int viewID, int first, int last);
  // The shelf of the maker's other games before the first box, when the
  // feed has games for it (each with its picture), else null.
  Ref<MoreGamesBanner> createMoreGamesShelf(ScrollableContainer& list);
  Ref<BaseElement> createNextSeasonElement();
  void scrollableContainerReachedScrollPoint(ScrollableContainer* container, int index) override;
  void scrollableContainerChangedTargetScrollPoint(ScrollableContainer* /*container*/,
                                                   int /*index*/) override {}
  // MenuControllerPackTile.cpp: box `box`'s tile at display position
  // `position` of a list scrolled by `container`, after its star gate ran.
  Ref<BaseElement> createPackElement(int box, ScrollableContainer* container, int position);
  // MenuControllerLevelSelect.cpp: view 7 for box `pack`, and one level's tile.
  void createLevelSelect();
  Ref<BaseElement> createButtonForLevel(int levelIndex, int box, int numIndex);
  // MenuControllerBoosterCounters.cpp: a booster's button, shine and count.
  void addHintsButtonToView(BaseElement* view);
  void addSuperpowerButtonToView(BaseElement* view);
  void addMagnetButtonToView(BaseElement* view);
  // The counters of view 7 and of the box lists show the saved counts; with
  // animated the active view's button shines.
  void hintsCountChangedAnimated(bool animated) override;
  void superpowersCountChangedAnimated(bool animated) override;
  void magnetsCountChangedAnimated(bool animated) override;

  // --- Age gate and intro (MenuControllerAgeGate.cpp) ---
  // --- Interstitial (MenuControllerInterstitial.cpp) ---
  // Shows the after-load banner over the main menu when one is due and no
  // popup is up (never in the first session); counts and logs it.
  bool showInterstitial();
  void closeInterstitial();
  // The banner's action follows its link (menu link rules) and closes it.
  void interstitialActionButtonPressed() override;
  void interstitialCancelButtonPressed() override;
  // The main menu's curtain banner, when a banner server is configured.
  void addCurtainBanner(BaseElement& mainMenu);
  // Back in the foreground: a dropped curtain rolls up again.
  void applicationDidBecomeActive();

  // YES when the age question was answered or the device's country is none
  // of "US", "UM", "VI".
  bool shouldHideAgeRestrictions();
  // The age popup over the active view, at once; false when it could not be
  // built (its pictures are missing): nothing is shown then and the question
  // stays unanswered.
  bool showAgeRestricions();
  // The popup, or none when its pictures are missing (reported).
  Ref<BluePopup> createAgeRestrictionsPopup();
  // The age on the wheel, 1 to 99; 0 while it rests on a blank.
  int getSelectedAge() const;
  // The answer (OK): an adult's restrictions go, a child's video sharing is
  // hidden; then the intro when due.
  void answerAgeQuestion();
  // YES in the first two game sessions while level 0 of box 0 was never tried.
  bool shouldPlayVideo();
  // Plays the intro movie, then level 0 of box 0.
  void playIntroVideo();

  // --- Popups (MenuControllerPopups.cpp) ---
  // The box still needs stars: how many, over the active view. A box that
  // needs none any more is opened instead.
  void showCantUnlockPopupForPack(int pack);
  // New cartoons wait: watch them (151) or close (152).
  void showNewCartoonPopup();
  // The more-games shelf: whether the box lists have one, its scroll point in
  // the current season's list, and the event that it was shown.
  static bool hasMoreGamesShelf();
  int moreGamesPoint() const;
  void logMoreGamesShown();
  // On activation: new episodes in the gallery's list are announced once.
  void showNewCartoonPopupIfDue();
  // Counts the list's episodes; YES while an announcement is due.
  bool shouldShowNewCartoonPopup();
  // The chests of the day's reward become `popup`.
  void showDailyRewardPopup(DailyReward* reward);
  // After the last box: thanks, the sister application (149) or close (150).
  void showGameFinishedPopup();
  // The active view's popup closes; reported when there is none.
  void closePopup();
  // The popup stored in `popup` has closed.
  void popupDidFinish(BluePopup* finished) override;
  // A count followed by the star picture (blue once a blue star was won).
  static Ref<BaseElement> createTextWithStar(const std::string& text);
  // Enters an open box: its level select.
  void openBox(int box);

  // Navigation state.
  int pack = 0;                     // the box chosen or shown
  int level = 0;                    // the level chosen
  int season = 0;                   // whose box list is current
  int viewToShow = MENU_VIEW_MAIN;  // MenuViewID shown on activation
  // Read by the root controller: a GalleryRequest.
  int vpTransition = GALLERY_NOT_REQUESTED;
  InterstitialBanner* interstitial = nullptr;  // shown over the main menu (owned by it)
  CurtainBanner* curtainBanner = nullptr;      // the main menu's curtain (owned by it)
  Ref<BluePopup> popup;      // the menu popup shown, or null

  // Flags.
  bool changeLangRequested = false;  // the language changes at the next frame
  bool blockTouches = false;
  bool replayingIntroMovie = false;  // the movie is followed by the chosen level
  bool aboutAutoScroll = false;      // the credits scroll by themselves
  bool showNextPackStatus = false;   // the box list is moving to the next box
  bool needRecreateCloudDependencyViews = false;

  // Elements of the views (owned by the view tree).
  ScrollableContainer* packContainer = nullptr;
  BaseElement* bulletContainer = nullptr;
  BaseElement* liftScrollbar = nullptr;
  BaseElement* promob = nullptr;
  BaseElement* moreGames = nullptr;
  StarsBreak* breakParticles = nullptr;                // the lock's burst on the last list built
  std::array<BaseElement*, 20> boxes{};                // each box's tile on its list
  std::array<bool, 3> promobHidden{true, true, true};  // per season
  ScrollableContainer* creditsContainer = nullptr;
  GenericButton* twitterb = nullptr;
  GenericButton* facebookb = nullptr;
  BaseElement* socialLabel = nullptr;  // the "follow us" label beside them
  BaseElement* albumSpot = nullptr;
  Image* albumSpotNum = nullptr;
  Image* handAnimation = nullptr;
  Image* glowAnimation = nullptr;
  BaseElement* gulpoArtist = nullptr;
  BaseElement* totalFound = nullptr;
  int currentPackIndex = 0;

  // Delayed calls in frame time: the main menu's hand, the box lists'.
  Ref<DelayedDispatcher> ddMainMenu;
  Ref<DelayedDispatcher> ddPackSelect;

  Rollbar* roll = nullptr;  // the age popup's wheel (owned by its tree)

private:
  MapPickerController* mapPicker();
  // Deletes the view when it exists and builds it again.
  void rebuildView(int viewID, void (MenuController::*builder)());
  void showUpgradeGiftIfDue();
  void showPendingFreeGift();
  void showDailyGiftIfDue();
  void playIntroMovie();
  // The logo candy shows that candy and bounces.
  void showLogoCandy(int candy);
  void changeLanguage();
  void resetProgress();
  void setCloud(bool on);
  void openSeason(int season);
  void pressLevel(int level);
  void pressBox(int box);
  void pressPlay();
  void nextCandy();
  void leaveForGallery(int request);
  void levelLoadFailed();
  void updateAgeGateButton();
  // MenuControllerDrawings.cpp: the album's view and pictures exist only
  // while it is shown.
  void openAlbum();
  void closeAlbumUnlessShown();
  // MenuControllerSeasonSelect.cpp: the selects (see isSelectView) and their
  // pictures exist only while one is shown.
  void openSelects();
  void closeSelectsUnlessShown();
  static void unlockSocialDrawingIfDue();
};
