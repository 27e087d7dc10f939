#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "classes/services/GameRoot.h"
#include "platform/PlistValue.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/core/Alerts.h"

class CloudSupport;
class GameCenter;
class InstallTracker;
class LoadingController;
class MenuController;
class XMLNode;

// The screens of the game: the root controller's children by id.
enum RootChildID : int {
  ROOT_CHILD_STARTUP = 0,
  ROOT_CHILD_MENU = 1,
  ROOT_CHILD_LOADING = 2,
  ROOT_CHILD_GAME = 3,
  ROOT_CHILD_GALLERY = 4,
  ROOT_CHILD_MAP_PICKER = 5,
};

// The game's root controller. It owns the screens as children by RootChildID,
// decides which screen follows when one deactivates, and loads and frees the
// resource packs each screen needs, so that only the packs of the screens in
// use are in memory:
//
//   start-up (0) -> menu (1) -> loading (2) -> level (3) -> loading -> menu ...
//                         \-> cartoon gallery (4) -> loading -> menu
//
// It keeps what the screens share (the current box and level, the loaded
// level document, the mode flags, the session counters), runs the age gate
// after the start-up screen, checks level files against their digests and
// reports achievements. Every analytics event of the game goes through its
// class operation logEventWithParameters (the analytics funnel), which adds
// the player's progress figures and hands the event to the two analytics
// clients. Install tracking starts here once the age gate allows it.
//
// The class spans several files by topic: the life cycle and shared state
// (KVBRootController.cpp), the screen changes and packs
// (KVBRootControllerTransitions.cpp), the age gate
// (KVBRootControllerAgeGate.cpp), the analytics funnel
// (KVBRootControllerAnalytics.cpp), level digests, achievements and install
// tracking (KVBRootControllerServices.cpp). It installs itself as the screens'
// GameRoot while it exists. Main thread only.
class KVBRootController : public RootController, public GameRoot {
public:
  // The age gate waits this long after activation for the banner feed.
  static constexpr double kAgeGateWaitSeconds = 3;
  // A return after more than this many seconds away starts a new session.
  static constexpr double kSessionBreakSeconds = 600;

  // Loads the start-up pack at once and makes the start-up screen (child 0).
  explicit KVBRootController(ViewController* parent);
  ~KVBRootController() override;

  // The application's root controller when it is this class, else null.
  static KVBRootController* sharedRootController();

  // --- Life cycle ---
  // Starts the analytics, records the launch dates, shows the start-up
  // screen at once and counts the session.
  void activate() override;
  void suspend() override;
  // Counts a new session after more than 600 s away.
  void resume() override;
  // The screen that deactivated hands over to the next one.
  void onChildDeactivated(int childID) override;
  // While the age gate waits, new touches are not taken.
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;

  // Frees the menu's packs and deletes the menu.
  void deleteMenu();
  // A new loading screen (its text follows the current language).
  void recreateLoadingController() override;
  // Loads the box's cover picture at once unless it is loaded (the loading
  // screen draws it).
  static void loadCoverImmediately(int pack);
  void loadCover(int pack) override { loadCoverImmediately(pack); }

  // --- Shared state ---
  void setMap(XMLNode* map) override;
  XMLNode* getMap() const override { return loadedMap_.get(); }
  void setMapName(const std::string& name) override { mapName_ = name; }
  std::string getMapName() const override { return mapName_; }
  void setMapsList(std::vector<std::string> list) override { mapsList_ = std::move(list); }
  std::vector<std::string> getMapsList() const override { return mapsList_; }
  void setPack(int pack) override { pack_ = pack; }
  int getPack() const override { return pack_; }
  void setLevel(int level) override { level_ = level; }
  int getLevel() const override { return level_; }
  void setPicker(bool picker) override { picker_ = picker; }
  bool isPicker() const override { return picker_; }
  void checkLevelFile(const std::string& data) override { checkMapIsValid(data); }
  bool greetingRequested() const override { return showGreeting_; }
  void setGreetingRequested(bool greet) override { showGreeting_ = greet; }
  void setSurvival(bool survival) override { survival_ = survival; }
  bool isSurvival() const { return survival_; }
  int winsInCurrentSession() const override { return winsInCurrentSession_; }
  void setWinsInCurrentSession(int wins) override { winsInCurrentSession_ = wins; }
  // Moments on the main thread's clock (ViewController::absoluteTime).
  std::optional<double> suspendedAt() const { return suspendedAt_; }
  void setSuspendedAt(std::optional<double> moment) { suspendedAt_ = moment; }
  double activationDate() const { return activationDate_; }
  void setActivationDate(double moment) { activationDate_ = moment; }
  CloudSupport* cloudNotificationListener() const { return cloudNotificationListener_.get(); }

  MenuController* menuController();
  LoadingController* loadingController();
  // Whether the cartoon gallery returns to the main menu (entered from it)
  // rather than to the season select.
  bool galleryReturnsToMainMenu() const { return galleryFromMainMenu_; }

  // --- Flags of the run (on the shared root controller) ---
  static bool isHacked();
  static void setHacked();
  bool isMarkedHacked() const override { return hacked_; }
  void markHacked() override { hacked_ = true; }
  static bool isShowGreeting();
  static void setShowGreeting(bool show);

  // --- Level files and achievements ---
  // Marks the run as hacked when the level file's MD5 differs from the
  // shipped digest of the current box and level.
  static void checkMapIsValid(const std::string& data);
  void setNextViewTransition(int kind) override { setViewTransition(kind); }
  // The build version ("CFBundleVersion").
  static std::string getAppVersion();
  // The device supports the achievements service and the GameCenter object
  // exists (made by startAdultTracking).
  static bool isGameCenterEnabled();
  bool gameCenterEnabled() const override { return isGameCenterEnabled(); }
  // Reports the achievement as complete when the service is enabled
  // (through AchievementReporter, as the rest of the game does).
  static void postAchievementName(const std::string& identifier, const std::string& name);
  static void postAchievementNameAfterDelay(const std::string& identifier, const std::string& name,
                                            float seconds);
  // The identifier and the name.
  void postDelayedAchievement(const std::vector<std::string>& identifierAndName);

  // --- Age gate ---
  // The banner feed has arrived: a waiting age gate decides now.
  static void bannerFeedArrived();
  static bool hasBannerFeedArrived();
  // Forgets the feed (tests).
  static void forgetBannerFeed();
  bool isAgeGateWaiting() const { return ageGateWaiting_; }

  // --- Analytics funnel ---
  // Every analytics event of the game: the global parameters with the
  // caller's over them to the event analytics, and with the player's profile
  // added to the people analytics for the allowed events. Either is off when
  // its switch ("BANNER_PARAMS_128" / "BANNER_PARAMS_256") is set.
  static void logEventWithParameters(const std::string& name,
                                     const PlistValue::Dictionary& parameters);
  static void logEvent(const std::string& name);
  static PlistValue::Dictionary getGlobalLoggingParams();
  static PlistValue::Dictionary getGlobalPeopleLoggingParams();
  std::set<std::string> createPeopleAnalyticsAllowedEventsSet() const;
  // The events the people analytics receive, kept for the run.
  static const std::set<std::string>& peopleAnalyticsAllowedEvents();
  void startStatistics();
  // Whole weeks from 1 January 2013, 00:00 UTC, to the first launch.
  static int launchWeekNumber();
  // The sister applications found on the device: their codes, with
  // ":version" when asked and known. Computed once per run.
  static std::vector<std::string> getSisterAppsWithVersions(bool withVersions);
  // "code=version" (or "code=") for each sister application.
  static std::vector<std::string> getSisterAppsOL();
  // Forgets the run's list (tests).
  static void forgetSisterApps();
  // The number of boxes whose level 0 is unlocked.
  static int getUnlockedBoxesCount();
  // Outside banners are off: these do nothing.
  static void showBanner() {}
  static void hideBanner() {}
  void showExternalBannerOnTop(bool /*onTop*/) {}

  // --- Install tracking ---
  // When tracking is allowed and has not succeeded, tracks the install; in
  // every case makes the GameCenter object (once), which signs the player in
  // to the achievements service.
  void startAdultTracking() override;
  void trackInstall();
  InstallTracker& installTracker() { return *installTracker_; }

private:
  static void installPeopleAnalyticsAllowedEvents(std::set<std::string> events);
  // The alert presenter installed while the root controller lives; blocking
  // alerts show nothing.
  static void presentAlertAsPopup(const AlertRequest& request);
  // Makes the captures of the start-up screen's fade ahead of it.
  void prepareStartupFade();

  // Transitions (KVBRootControllerTransitions.cpp).
  void startupFinished();
  void makeLoadingScreenAndMeter();
  void openRequestedLevel();
  void openMapPicker();
  void menuFinished();
  void loadingFinished();
  void levelFinished();
  void galleryFinished();
  void mapPickerFinished();
  void showMenuWithView(int viewToShow);
  void showMenuAfterFinishedPack();
  void createMenu();
  void loadLevelPacks(bool wholeLevelObjectsPack);
  void freeLevelPacks();
  void startLoadingScreen(int nextController);
  void freeCovers();

  // Age gate (KVBRootControllerAgeGate.cpp).
  void runAgeGate();
  void decideAgeGate();
  static std::optional<bool> hideAgeQuestionFromFeed();
  void hideAgeQuestion(MenuController& menu);
  void finishAgeGate(MenuController& menu);

  std::string mapName_;
  Ref<XMLNode> loadedMap_;
  int pack_ = 0;
  int level_ = 0;
  bool picker_ = false;
  bool survival_ = false;
  bool showGreeting_ = false;
  bool hacked_ = false;
  Ref<CloudSupport> cloudNotificationListener_;
  std::vector<std::string> mapsList_;
  int winsInCurrentSession_ = 0;
  std::optional<double> suspendedAt_;
  double activationDate_ = 0;
  bool ageGateWaiting_ = false;
  // The cartoon gallery was last entered from the main menu.
  bool galleryFromMainMenu_ = false;
  std::unique_ptr<InstallTracker> installTracker_;
  Ref<GameCenter> gameCenter_;
};
