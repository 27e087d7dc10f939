#include "classes/root/KVBRootController.h"

#include "GameCenter/GameCenter.h"
#include "banners/BannerSystemsManager.h"
#include "banners/ServerConfigManager.h"
#include "classes/Superpowers/BoosterScreens.h"
#include "classes/Superpowers/FreeSuperpowersChecker.h"
#include "classes/VideoPlayer/GalleryServices.h"
#include "classes/menu/MenuController.h"
#include "classes/play/promo/BannerSlots.h"
#include "classes/popups/AlertPopup.h"
#include "classes/popups/TextPromptPopup.h"
#include "classes/progress/AchievementReporter.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/DailyRewardServerConfig.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/ResourcePacks.h"
#include "classes/root/InstallTracker.h"
#include "classes/root/LoadingController.h"
#include "classes/root/StartupController.h"
#include "classes/services/ActiveScreen.h"
#include "platform/Log.h"
#include "platform/TimerQueue.h"
#include "platform/WallClock.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/helpers/ReviewRequestDelegate.h"
#include "tillerkit/visual/View.h"

namespace {

// Rate-the-app chances before the first prompt.
constexpr int kFirstReviewCountdown = 30;

// Two frames of the start-up screen that only wait for the loading batch's
// first pictures (the third and fourth after its picture: the first two
// start the batch and decode the start-up's own): each makes one capture of
// the fade to the menu ahead of it (a capture is a screen's worth of fresh
// memory).
constexpr double kScreenImageDelays[] = {3.0 / 60, 4.0 / 60};

}  // namespace

namespace {

// A text prompt (the cross-promotion's contact input) as the game's popup.
void presentTextAlertAsPopup(const TextAlertRequest& request) {
  Ref<TextPromptPopup> popup = create<TextPromptPopup>(request);
  popup->setName("alert");
  if (!ActiveScreen::current().addPopupToActiveView(popup.get())) {
    Log::info("text prompt not shown (no screen yet)");
    return;
  }
  popup->showPopup();
}

}  // namespace

KVBRootController::KVBRootController(ViewController* parent)
    : RootController(parent), installTracker_(std::make_unique<InstallTracker>()) {
  if (ResourceMgr* resources = Application::sharedResourceMgr()) {
    resources->initLoading();
    resources->loadPack(ResourcePacks::startup());
    resources->loadImmediately();
  }
  addChildWithID(create<StartupController>(this), ROOT_CHILD_STARTUP);
  setViewTransition(TRANSITION_NONE);
  cloudNotificationListener_ = create<CloudSupport>();
  GameRoot::install(this);
  GalleryServices::install();
  BoosterScreens::install();
  setAlertPresenter(&presentAlertAsPopup);
  setTextAlertPresenter(&presentTextAlertAsPopup);
  // The daily gift's schedule asks the configuration feed from the start.
  ServerConfigManager::instance().addDelegate(&DailyRewardServerConfig::instance());
  ServerConfigManager::instance().fetchXML();
}

KVBRootController::~KVBRootController() {
  setAlertPresenter(nullptr);
  setTextAlertPresenter(nullptr);
  GalleryServices::uninstall();
  BoosterScreens::uninstall();
  TimerQueue::shared().cancelAll(this);
  // The GameCenter object goes with the root, and the posts it would take.
  AchievementReporter::cancelDelayedPosts();
  if (&GameRoot::current() == this) GameRoot::install(nullptr);
}

// Platform alerts, blocking ones too, are the game's own popups, on the
// screen the player sees.
void KVBRootController::presentAlertAsPopup(const AlertRequest& request) {
  Ref<AlertPopup> popup =
      create<AlertPopup>(request.title, request.message, request.buttons, request.onDismiss);
  popup->setName("alert");
  if (!ActiveScreen::current().addPopupToActiveView(popup.get())) {
    Log::info("alert not shown (no screen yet): \"" + request.title + "\" " + request.message);
    return;
  }
  popup->showPopup();
}

KVBRootController* KVBRootController::sharedRootController() {
  return dynamic_cast<KVBRootController*>(Application::sharedRootController());
}

// --- Life cycle ---------------------------------------------------------------------

void KVBRootController::activate() {
  installPeopleAnalyticsAllowedEvents(createPeopleAnalyticsAllowedEventsSet());
  startStatistics();
  const double now = WallClock::now();
  if (KVBPreferences::isFirstLaunch()) {
    KVBPreferences::setFirstLaunchDate(now);
    resetReviewCounters(kFirstReviewCountdown);
  }
  KVBPreferences::setLastLaunchDate(now);
  RootController::activate();
  activateChild(ROOT_CHILD_STARTUP);
  // The start-up picture is on screen before the first frame of the timer.
  if (ViewController* startup = getChild(ROOT_CHILD_STARTUP)) {
    if (View* view = startup->getView(startup->activeViewID())) {
      gl().pushMatrix();
      applyLandscape();
      view->draw();
      gl().popMatrix();
      if (GLCanvas* canvas = Application::sharedCanvas()) canvas->swapBuffers();
    }
  }
  // The loading starts once the picture is shown: before, it took the
  // processor from the first frame.
  if (auto* startup = dynamic_cast<StartupController*>(getChild(ROOT_CHILD_STARTUP))) {
    startup->startLoading();
  }
  // From now on screens change through black, the start-up picture's going
  // included: it fades out instead of being cut off.
  setViewTransition(TRANSITION_FADE_BLACK);
  prepareStartupFade();
  KVBPreferences::setGameSessionsCount(KVBPreferences::getGameSessionsCount() + 1);
  KVBPreferences::setCurtainBannerWasForcedInThisSession(false);
  BannerSlots::installShared();
  BannerSystemsManager::sharedInstance().setFeedArrivedHandler(&bannerFeedArrived);
  FreeSuperpowersChecker::sharedChecker().registerForPeriodicalUpdates();
  GalleryServices::startCartoonSource();
  activationDate_ = absoluteTime();
}

// The start-up screen's fade to the menu starts in the frame that shows the
// menu, its busiest: its two captures are made, and its drawing and the
// menu capture's set up, in earlier, lighter frames of the start-up screen,
// one setting up a frame (the map picker takes the captures as well).
void KVBRootController::prepareStartupFade() {
  for (const double delay : kScreenImageDelays) {
    const bool first = delay == kScreenImageDelays[0];
    TimerQueue::shared().schedule(this, "prepareScreenImage", delay, [this, first] {
      if (activeChildID() != ROOT_CHILD_STARTUP) return;
      prepareScreenImage();
      if (first) {
        prepareFadeDrawing();
      } else {
        prepareCaptureDrawing(MenuController::createCaptureRehearsal().get());
      }
    });
  }
}

void KVBRootController::suspend() {
  RootController::suspend();
  suspendedAt_ = absoluteTime();
}

void KVBRootController::resume() {
  RootController::resume();
  if (suspendedAt_ && absoluteTime() - *suspendedAt_ > kSessionBreakSeconds) {
    KVBPreferences::setGameSessionsCount(KVBPreferences::getGameSessionsCount() + 1);
    winsInCurrentSession_ = 0;
  }
  suspendedAt_.reset();
}

void KVBRootController::touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) {
  if (ageGateWaiting_) return;
  RootController::touchesBeganWithEvent(touches, event);
}

// --- Shared state ---------------------------------------------------------------------

void KVBRootController::setMap(XMLNode* map) { loadedMap_ = map; }

MenuController* KVBRootController::menuController() {
  return dynamic_cast<MenuController*>(getChild(ROOT_CHILD_MENU));
}

LoadingController* KVBRootController::loadingController() {
  return dynamic_cast<LoadingController*>(getChild(ROOT_CHILD_LOADING));
}

bool KVBRootController::isHacked() {
  KVBRootController* root = sharedRootController();
  return root != nullptr && root->hacked_;
}

void KVBRootController::setHacked() {
  if (KVBRootController* root = sharedRootController()) root->hacked_ = true;
}

bool KVBRootController::isShowGreeting() {
  KVBRootController* root = sharedRootController();
  return root != nullptr && root->showGreeting_;
}

void KVBRootController::setShowGreeting(bool show) {
  if (KVBRootController* root = sharedRootController()) root->showGreeting_ = show;
}
