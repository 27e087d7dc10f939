/*
 * Runs the level screen from activation to exit and plays one level after another in the same
 * scene. Activation starts the music, prepares the first level and shows the view; startNextLevel
 * then loads each following map, or schedules the exit after the last level of the pack. The scene
 * reports back through gameWon and gameLost, and a win is saved before its result panel appears.
 * The hint, replay and magnet flags are shared by starts, restarts and reports, so the order in
 * which they are set and cleared matters.
 */
#include "classes/play/GameController.h"

#include <cstdio>

#include "classes/play/promo/CrossPromoKvb3View.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/GameRoot.h"
#include "platform/TimerQueue.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/core/PeriodicalUpdateDispatcher.h"
#include "tillerkit/visual/GameView.h"

namespace {

constexpr int kLastLevel = KVBPreferences::LEVELS_PER_PACK - 1;
constexpr const char* kDeactivateTag = "deactivate";

}  // namespace

GameController::UnlimitedBoosters GameController::unlimited;

GameController::GameController(ViewController* parent) : ViewController(parent) {
  createGameView();
  if (!KVBPreferences::isMagnetTutorialShowed()) createTutorialForMagnet();
}

GameController::~GameController() {
  // The job queued by deactivateLater captures this, so it has to be cancelled before the object
  // goes. The promotion view and the scene hold plain pointers back to the controller; clearing
  // them keeps whichever outlives it from calling a destroyed object.
  TimerQueue::shared().cancelAll(this);
  if (crossPromo_) crossPromo_->_cGame = nullptr;
  if (gameScene != nullptr) {
    gameScene->gameController = nullptr;
    gameScene->setGameSceneDelegate(nullptr);
  }
}

std::string GameController::packAndLevel(const char* format) {
  const GameRoot& root = GameRoot::current();
  // Two ints of at most 11 characters each, one separator and the closing zero need 24 bytes, so
  // "%d-%d" fits; a format with much more text would be cut by snprintf.
  char text[32];
  std::snprintf(text, sizeof text, format, root.getPack(), root.getLevel());
  return text;
}

// --- Life cycle -------------------------------------------------------------------------

void GameController::activate() {
  GameRoot::current().setNextViewTransition(TRANSITION_NONE);
  ViewController::activate();
  box_->setDelegate(this);
  KVBSoundMgr::stopMusic();
  KVBSoundMgr::playMusic(KVBSoundMgr::GAME_MUSIC);
  initGameView();
  showView(0);
  if (shouldShowMagnetTutorial()) showTutorialForMagnet();
}

void GameController::initGameView() {
  setPaused(false);
  if (!launchReplay_) {
    // Asked only while no replay is held, so a later call keeps the one already found. playHint_
    // has to be set before levelFirstStart, since starting the level chooses its hint.
    const GameRoot& root = GameRoot::current();
    launchReplay_ = LaunchReplay::requested(root.getPack(), root.getLevel());
    if (launchReplay_) playHint_ = true;
  }
  levelFirstStart();
}

void GameController::update() {
  if (launchReplay_) launchReplay_->frame(gameScene);
  ViewController::update();
}

void GameController::deactivate() {
  box_->setDelegate(nullptr);
  ViewController::deactivate();
}

void GameController::levelStarted() {
  updateSuperpowersCountAnimated(false);
  updateHintsCountAnimated(false);
  updateCandyMagnetCountAnimate(false);
  const GameRoot& root = GameRoot::current();
  KVBPreferences::setLastPackAndLevel(packAndLevel("%d-%d"));
  setBoxCloseHandled(false);
  // A replay brings its own hint and takes precedence. While a hint is being recorded nothing is
  // loaded, which leaves the recording in hints_ alone.
  if (launchReplay_) {
    hints_.useHint(launchReplay_->hint());
  } else if (!recordHint_) {
    hints_.loadHint(root.getPack(), root.getLevel());
  }
  gameScene->updateHintCurtains();
}

void GameController::levelFirstStart() {
  levelStarted();
  box_->levelFirstStart();
  isGamePaused = false;
  gameScene->touchable = true;
  hud_->touchable = true;
}

void GameController::levelStart() {
  box_->levelStart();
  isGamePaused = false;
  gameScene->touchable = true;
  hud_->touchable = true;
  box_->touchable = false;
  if (PeriodicalUpdateDispatcher* periodical = PeriodicalUpdateDispatcher::sharedDispatcher()) {
    periodical->firePeriodicalUpdate();
  }
  superpowersButton_->touchable = !playHint_;
}

void GameController::startNextLevel(double leaveDelay) {
  if (KVBPreferences::sharedGetBooleanForKey("MUSIC_ON")) {
    KVBSoundMgr::playMusic(KVBSoundMgr::GAME_MUSIC);
  }
  playHint_ = false;
  deactivateSuperpowers();
  if (lastLevelInPack() && !GameRoot::current().isPicker()) {
    hud_->touchable = false;
    deactivateLater(leaveDelay);
    return;
  }
  gameScene->loadNextMap();
  levelStart();
  levelStarted();
  gameScene->forceSPUsingIfNeeded();
  if (shouldShowMagnetTutorial()) showTutorialForMagnet();
}

bool GameController::lastLevelInPack() {
  if (GameRoot::current().getLevel() != kLastLevel) return false;
  exitCode = EXIT_PACK_FINISHED;
  KVBSoundMgr::stopAll();
  return true;
}

void GameController::unlockNextLevel() {
  const GameRoot& root = GameRoot::current();
  const int next = root.getLevel() + 1;
  if (root.getLevel() >= kLastLevel) return;
  if (KVBPreferences::getUnlockedForPackLevel(root.getPack(), next) == 0) {
    KVBPreferences::setUnlockedForPackLevel(1, root.getPack(), next);
  }
}

// The box closes over the level; then the screen goes.
void GameController::levelQuit() {
  box_->levelQuit();
  gameScene->touchable = false;
}

void GameController::exitWithCode(int code) {
  exitCode = code;
  deactivate();
}

void GameController::deactivateLater(double seconds) {
  TimerQueue::shared().cancel(this, kDeactivateTag);
  // The earlier job under the same tag is cancelled first, so one exit at most is pending. The
  // screen may have been left another way during the delay, hence the state check when the job
  // runs.
  TimerQueue::shared().schedule(this, kDeactivateTag, seconds, [this] {
    if (controllerState() != CONTROLLER_INACTIVE) deactivate();
  });
}

// The restart of the current level, after the caller has set its flags.
void GameController::restartSequence(bool dim) {
  superpowersButton_->touchable = false;
  // A won level's box is closed over it: the restart opens it again.
  if (!gameScene->isEnabled() || box_->boxAnim() == BOX_ANIM_WON) levelStart();
  gameScene->animateRestartDim = dim;
  gameScene->reload();
  levelStarted();
  setPaused(false);
  banners_.hideCurtainBanner();
  levelRestart();
}

void GameController::applicationWillResignActive() {
  if (popup != nullptr || gameScene->drawingPoppedUp != nullptr || gameScene->forceSpUsing ||
      show_tutorial_magnet || isGamePaused) {
    return;
  }
  // The dim time is set aside in tmpDimTime and zeroed before pausing. The early return above
  // matters here too: a second call while paused would overwrite the saved value with 0.
  tmpDimTime = gameScene->dimTime;
  gameScene->dimTime = 0;
  setPaused(true);
  hud_->touchable = false;
}

void GameController::applicationDidBecomeActive() {
  if (isGamePaused && !boxCloseHandled_) KVBSoundMgr::sharedPause();
  if (crossPromo_ && crossPromo_->isReady()) crossPromo_->updateServerConfig();
}

// --- The scene's reports ----------------------------------------------------------------

void GameController::gameWon() {
  if (recordHint_) {
    recordHint_ = false;
    hints_.finishRecording();
  }
  candyMagnetButtonDeactive();
  restart_active_magnet = false;
  levelWon();  // recorded and saved before the replay tells of the win
  if (launchReplay_) launchReplay_->finish(gameScene, true);
  playHint_ = false;
  CloudSupport::updateInBackground();
}

void GameController::gameLost() {
  if (launchReplay_) launchReplay_->finish(gameScene, false);
  levelLost();
  playHint_ = false;
  recordHint_ = false;
}

// The win is recorded and saved at once; the cross-promotion's teaser or
// release sequence may then take the screen, and the result panel follows
// when it ends.
void GameController::levelWon() {
  // Must be counted before recordWin, which unlocks the next level and so removes the sign that
  // this win is new.
  const int completed = completedLevelsWithThisWin();
  recordWin();
  if (crossPromo_ && crossPromo_->levelWonPromoKvb3(completed)) return;
  levelWonHandler();
}

int GameController::completedLevelsWithThisWin() const {
  const GameRoot& root = GameRoot::current();
  int completed = KVBPreferences::getTotalCompletedLevels();
  const int next = root.getLevel() + 1;
  // With 40 levels completed and the next one still locked, this win makes 41. Replaying a level
  // whose successor is open leaves 40, and so does the pack's last level, which has no successor
  // to look at.
  if (next <= kLastLevel && KVBPreferences::getUnlockedForPackLevel(root.getPack(), next) == 0) {
    ++completed;
  }
  return completed;
}

void GameController::levelLost() { candyMagnetButtonDeactive(); }
