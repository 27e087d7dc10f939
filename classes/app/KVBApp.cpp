#include "classes/app/KVBApp.h"

#include "banners/BannerSystemsManager.h"
#include "banners/ServerConfigManager.h"
#include "classes/app/KVBApplicationSettings.h"
#include "classes/app/KVBUIViewController.h"
#include "classes/menu/MenuController.h"
#include "classes/play/GameController.h"
#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBResourceMgr.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/root/KVBRootController.h"
#include "classes/widgets/TimedButton.h"
#include "platform/CloudStore.h"
#include "platform/Config.h"
#include "platform/CrashReporter.h"
#include "platform/LocalNotifications.h"
#include "platform/PushClient.h"
#include "platform/TimerQueue.h"
#include "platform/Window.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Accelerometer.h"
#include "tillerkit/core/ApplicationSettings.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/media/MovieMgr.h"
#include "tillerkit/media/SoundMgr.h"
#include "tillerkit/visual/font/FontFaceChain.h"

// Construction, the factories, the launch and the life cycle; the
// notifications are in KVBAppNotifications.cpp.

KVBApp::KVBApp() {
  AppIdentity::install(&identity_);
  AnalyticsEvents::install(&funnel_);
  ActiveScreen::install(&activeScreen_);
  NotificationRegistration::install(&notificationRegistration_);
}

KVBApp::~KVBApp() {
  TimerQueue::shared().cancelAll(this);
  PushClient::shared().setTransport(nullptr);
  NotificationRegistration::install(nullptr);
  ActiveScreen::install(nullptr);
  AnalyticsEvents::install(nullptr);
  AppIdentity::install(nullptr);
}

// --- Factories ------------------------------------------------------------------------

Ref<RootController> KVBApp::createRootController() {
  if (sharedRootController() != nullptr) reportAssertion("Assert");
  return create<KVBRootController>(nullptr);
}

Ref<ApplicationSettings> KVBApp::createAppSettings() {
  if (sharedAppSettings() != nullptr) reportAssertion("Assert");
  Ref<ApplicationSettings> settings = create<KVBApplicationSettings>();
  settings->init();
  return settings;
}

Ref<ResourceMgr> KVBApp::createResourceMgr() {
  if (sharedResourceMgr() != nullptr) reportAssertion("Assert");
  return create<KVBResourceMgr>();
}

Ref<SoundMgr> KVBApp::createSoundMgr() {
  if (sharedSoundMgr() != nullptr) reportAssertion("Assert");
  return create<KVBSoundMgr>(sharedResourceMgr(), soundOutput());
}

Ref<Preferences> KVBApp::createPreferences() {
  if (sharedPreferences() != nullptr) reportAssertion("Assert");
  return create<KVBPreferences>();
}

Ref<AppUIViewController> KVBApp::createUIViewController() {
  if (sharedUIViewController() != nullptr) reportAssertion("Assert");
  return create<KVBUIViewController>();
}

// --- Launch -------------------------------------------------------------------------------

void KVBApp::applicationDidFinishLaunching(ApplicationHost& application) {
  applicationDidFinishLaunchingWithOptions(application, launchOptions_);
}

bool KVBApp::applicationDidFinishLaunchingWithOptions(ApplicationHost& application,
                                                      const PlistValue::Dictionary& launchOptions) {
  fillApplicationInfo();
  TimedButton::registerLayoutTag();
  Application::applicationDidFinishLaunching(application);
  if (sharedRootController() == nullptr) return true;  // no window: the host stops the run
  // The menu's first frame, the start's busiest, sets up the system fonts
  // for its buttons' labels; fontconfig reading its configuration was about
  // a sixth of that frame. Set up here on a thread of their own, they are
  // ready by then (or that frame waits only for the rest).
  fontSetUp_ = std::make_unique<OperationQueue>(1);
  fontSetUp_->addOperation([] { FontFaceChain::shared(); });
  CrashReporter& crashReporter = CrashReporter::shared();
  crashReporter.configure(
      Config::string("crash_report_beta_id", "e83f5a1c07b94d62a5e0c3f18b7d92a4"),
      Config::string("crash_report_live_id", "1f4c7b2e95d03a68c2b7e41f0a9d6c35"));
  crashReporter.start();
  if (!KVBPreferences::isSuperpowerHashValid()) KVBPreferences::resetSuperpowersCount();
  if (auto* preferences = dynamic_cast<KVBPreferences*>(sharedPreferences())) {
    if (!preferences->is114SuperpowerHashValid()) preferences->zero114SuperpowersCount();
  }
  // An earlier version's promotion record leaves the preferences at once:
  // a player who stays in the menus would keep it in every save.
  CrossPromoKvb3Loader::moveCacheOutOfPreferences();
  logLaunchEvent(launchOptions);
  LocalNotifications::shared().setApplicationIconBadgeNumber(0);
  PushClient& push = PushClient::shared();
  push.setTransport(&pushTransport_);
  push.startSession(Config::string("push_app_key", "a3e7c1f90b52d84e6f1a0c97b3d28e45"),
                    launchOptions, false, false);
  if (KVBPreferences::isRegisteredForNotification()) registerForNotification();
  checkNotificationsEverySecond();
  return true;
}

// A launch from a tapped push message counts as such even on the first launch.
void KVBApp::logLaunchEvent(const PlistValue::Dictionary& launchOptions) {
  if (launchOptions.count(kRemoteNotificationLaunchKey) != 0) {
    KVBRootController::logEventWithParameters("LAUNCH_SESSION_START", {{"via_push", 1}});
  } else if (KVBPreferences::isFirstLaunch()) {
    KVBRootController::logEvent("LAUNCH_FIRST_TIME");
  } else {
    KVBRootController::logEventWithParameters("LAUNCH_SESSION_START", {{"via_push", 0}});
  }
}

void KVBApp::fillApplicationInfo() {
  ApplicationInfo& info = applicationInfo();
  info.bundleIdentifier = identity_.bundleIdentifier();
  info.shortVersion = identity_.shortVersion();
  info.bundleVersion = identity_.bundleVersion();
  info.storeURLTemplate =
      Config::string("store_url_template", "https://apps.marrowbell.org/app/id{id}");
  info.localizedString = [](int stringId) -> std::optional<std::string> {
    ResourceMgr* resources = sharedResourceMgr();
    return resources != nullptr ? resources->getString(stringId) : std::nullopt;
  };
}

// --- Life cycle -------------------------------------------------------------------------

namespace {

// The root's child screen while it is the one shown, else null.
template <typename Screen>
Screen* activeScreen(int childID) {
  KVBRootController* root = KVBRootController::sharedRootController();
  if (root == nullptr || root->activeChildID() != childID) return nullptr;
  auto* screen = dynamic_cast<Screen*>(root->getChild(childID));
  return screen != nullptr && screen->controllerState() == CONTROLLER_ACTIVE ? screen : nullptr;
}

GameController* activeLevelScreen() { return activeScreen<GameController>(ROOT_CHILD_GAME); }

}  // namespace

void KVBApp::applicationWillResignActive(ApplicationHost& /*application*/) {
  // The level pauses first, so that the player comes back to its pause menu.
  if (GameController* level = activeLevelScreen()) level->applicationWillResignActive();
  Preferences::sharedSavePreferences();
  rearmDailyGiftReminder();
  RootController* root = sharedRootController();
  if (root != nullptr && !root->isSuspended()) {
    root->suspend();
    if (!root->isSuspended()) return;
    if (sharedSoundMgr() != nullptr) sharedSoundMgr()->suspend();
    // A playing movie follows the application, as it does on the platform.
    if (sharedMovieMgr() != nullptr) sharedMovieMgr()->applicationWillResignActive();
  }
}

void KVBApp::applicationDidBecomeActive(ApplicationHost& /*application*/) {
  RootController* root = sharedRootController();
  if (root != nullptr && root->isSuspended()) {
    // Back in the foreground: the banner feed may have news.
    BannerSystemsManager::sharedInstance().fetchXML();
    root->resume();
    if (!root->isSuspended()) {
      if (sharedSoundMgr() != nullptr) sharedSoundMgr()->resume();
      if (sharedMovieMgr() != nullptr) sharedMovieMgr()->continuePlayback();
    }
  }
  if (GameController* level = activeLevelScreen()) level->applicationDidBecomeActive();
  // A save that failed (a full disk) goes again.
  Preferences::sharedSavePreferences();
  if (auto* menu = activeScreen<MenuController>(ROOT_CHILD_MENU))
    menu->applicationDidBecomeActive();
  LocalNotifications::shared().setApplicationIconBadgeNumber(0);
  deliverDueNotifications();
  // Another device may have saved progress while the game was away.
  CloudStore::shared().checkForExternalChange();
  // The configuration may have changed too (the daily gift's period).
  ServerConfigManager::instance().fetchXML();
  // And the cross-promotion record (a contact post that failed goes again).
  CrossPromoKvb3Loader::instance().loadFromServer();
}

void KVBApp::applicationWillTerminate(ApplicationHost& application) {
  Application::applicationWillTerminate(application);
  Preferences::sharedSavePreferences();
}
