// The level screen's buttons, the use of a hint and the level's analytics
// event.

#include <cstdio>

#include "classes/play/GameController.h"
#include "classes/play/NotificationPermissionsPopup.h"
#include "classes/progress/CloudSupport.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/visual/GameView.h"

namespace {

constexpr int kTapSound = 54;
constexpr int kElectricSound = 70;
// The scene's own id for its superpowers switch.
constexpr int kSceneSuperpowersButton = 2;

void logEvent(const char* event, PlistValue::Dictionary parameters = {}) {
  AnalyticsEvents::current().logEvent(event, parameters);
}

// Sent just before openShop at each of its call sites here, so the event is logged even when no
// shop opens afterwards.
void logTab(const char* tab) {
  logEvent("SUPPOWSCR_SCREEN_SHOWN", {{"tab", PlistValue(std::string(tab))}});
}

}  // namespace

// Takes the presses of the HUD and the pause menu, along with those of the result panel. A case
// that breaks ends with the tap sound; one that returns stays quiet.
void GameController::onButtonPressed(int buttonID) {
  // Comes before the switch because pausePressed and quitPressed turn the HUD off again; done
  // after it, this would undo their setting.
  hud_->touchable = true;
  banners_.hideBanner();
  // Lifts every finger slot in the scene, so a press leaves no touch hanging. While a hint plays
  // this would lift the replayed fingers too and could spoil the shown solution.
  if (!playHint_) clearGameSceneTouches();
  switch (buttonID) {
    case GAME_BUTTON_CONTINUE: resumeFromPause(); break;
    case GAME_BUTTON_RESTART: restartPressed(true); break;
    case GAME_BUTTON_LEVEL_SELECT:
      quitPressed("LEVMENU_LEVSELBT_PRESSED", EXIT_TO_LEVEL_SELECT);
      break;
    case GAME_BUTTON_MAIN_MENU: quitPressed("LEVMENU_MMENUBT_PRESSED", EXIT_TO_MAIN_MENU); break;
    case GAME_BUTTON_RESULT_MENU:
      box_->touchable = false;
      exitCode = EXIT_TO_LEVEL_SELECT;
      KVBSoundMgr::stopAll();
      // boxClosed runs here only if the closing has not been handled yet; Replay and Next test the
      // same flag.
      if (!boxCloseHandled_) boxClosed();
      postAnalyticsLevelEvent("LEVWONSCR_MENUBT_PRESSED", LEVEL_EVENT_STARS);
      deactivateLater(LEAVE_DELAY);
      break;
    case GAME_BUTTON_PAUSE: pausePressed(); break;
    case GAME_BUTTON_SKIP_TO_NEXT: nextPressed(false); break;
    case GAME_BUTTON_REPLAY:
      if (!boxCloseHandled_) boxClosed();
      postAnalyticsLevelEvent("LEVWONSCR_REPLAYBT_PRESSED", LEVEL_EVENT_STARS);
      restartPressed(false);
      break;
    case GAME_BUTTON_NEXT: nextPressed(true); break;
    case GAME_BUTTON_SUPERPOWERS:
      // The button has already flipped itself when this runs, so toggling once more puts it back
      // as it was.
      if (playHint_ || show_tutorial_magnet) {
        superpowersButton_->toggle();
        return;  // silently
      }
      superpowersPressed();
      break;
    case GAME_BUTTON_GET_SUPERPOWERS:
      postAnalyticsLevelEvent("PAUSCR_GETSUPPOWBT_PRESSED", 0);
      logTab("sp");
      tmpDimTime = gameScene->dimTime;
      gameScene->dimTime = 0;
      openShop(BOOSTER_TAB_SUPERPOWERS, true);
      break;
    case GAME_BUTTON_USE_HINT:
      if (KVBPreferences::getHintsCount() < 1 && !unlimited.hints()) {
        logTab("hint");
        openShop(BOOSTER_TAB_HINTS, true);
      } else {
        restartLevelWithHint();
      }
      // Logged on both branches, even when restartLevelWithHint declines to start.
      logEvent("CUSTOM_HINTPROMORESULT_PRESSED",
               {{"level", PlistValue(packAndLevel("%i_%i"))},
                {"times", PlistValue(KVBPreferences::getHintPromoTimes())},
                {"times_session", PlistValue(KVBPreferences::getHintPromoSessionTimes())}});
      break;
    case GAME_BUTTON_RECORD_OVERRIDE:
    case GAME_BUTTON_RECORD_WITH_CANDY:
      recordPressed(buttonID == GAME_BUTTON_RECORD_WITH_CANDY);
      break;
    case GAME_BUTTON_RECORD: startRecordHint(false); break;
    case GAME_BUTTON_HINT:
      // restartLevelWithHint refuses in these cases as well; testing here also leaves out the tap
      // sound.
      if (playHint_ || blockedBySceneMode()) return;  // silently
      restartLevelWithHint();
      break;
    case GAME_BUTTON_CANDY_MAGNET: magnetPressed(); break;
    case GAME_BUTTON_ACCEPT_MAGNET_TUTORIAL: acceptMagnetTutorial(); break;
    default: reportAssertion("Unknown level button " + std::to_string(buttonID)); break;
  }
  KVBSoundMgr::sharedPlaySound(kTapSound);
}

// A held solution of this level is replaced only when the developer says so.
void GameController::recordPressed(bool candy) {
  const GameRoot& root = GameRoot::current();
  if (!hints_.hasProcessedHintFor(root.getPack(), root.getLevel())) {
    startRecordHint(candy);
    return;
  }
  AlertRequest question;
  question.title = "Override hint";
  question.message = "Really override hint?";
  question.buttons = {"NO", "YES"};
  // The question may outlive the level screen: its answer asks first.
  WeakRef<ButtonDelegate> self(static_cast<ButtonDelegate*>(this));
  // Index 0 is NO, the first label; any other index starts a recording over the held hint.
  question.onDismiss = [this, self, candy](int button) {
    if (button != 0 && self) startRecordHint(candy);
  };
  presentAlert(question);
}

// While this holds, the restart, pause and hint handlers return at once. Restart and pause still
// give the tap sound, since only their own handler returns.
bool GameController::blockedBySceneMode() const {
  return gameScene->forceSpUsing || show_tutorial_magnet;
}

void GameController::resumeFromPause() {
  if (!isGamePaused) reportAssertion("Continue pressed while the level plays");
  // pausePressed put dimTime aside and set it to 0. With 0.3 saved, the scene gets 0.3 back and
  // goes on from there.
  gameScene->dimTime = tmpDimTime;
  tmpDimTime = 0;
  logEvent("LEVMENU_CONTBT_PRESSED");
  setPaused(false);
  banners_.hideCurtainBanner();
}

void GameController::restartPressed(bool logRestart) {
  if (blockedBySceneMode()) return;
  // Both hint modes end before the restart, so the new run takes the player's touches and records
  // none of them.
  playHint_ = false;
  recordHint_ = false;
  superpowersButton_->touchable = false;
  candyMagnetButton_->touchable = false;
  restartSequence(true);
  // Replay passes false because it has already posted an event of its own.
  if (logRestart) postAnalyticsLevelEvent("LEVSCR_RESTARTBT_PRESSED", LEVEL_EVENT_SUPERPOWERS);
}

void GameController::quitPressed(const char* event, int code) {
  pauseMenu_->touchable = false;
  hud_->touchable = false;
  postAnalyticsLevelEvent(event, 0);
  // Set before levelQuit, so the code is in place for whatever the quit sets off.
  exitCode = code;
  KVBSoundMgr::stopAll();
  levelQuit();
  banners_.hideCurtainBanner();
}

void GameController::pausePressed() {
  if (blockedBySceneMode()) return;
  tmpDimTime = gameScene->dimTime;
  gameScene->dimTime = 0;
  if (isGamePaused) reportAssertion("Pause pressed while the level is paused");
  setPaused(true);
  // The next press makes the HUD touchable again at the top of onButtonPressed, so Continue needs
  // no line for it.
  hud_->touchable = false;
  logEvent("LEVSCR_MENUBT_PRESSED", {{"level", PlistValue(packAndLevel("%i_%i"))}});
}

// The result panel's next (with the won level's bookkeeping) or the skip.
void GameController::nextPressed(bool bookkeeping) {
  if (bookkeeping) {
    KVBSoundMgr::sharedStopSound(kElectricSound);
    if (!boxCloseHandled_) boxClosed();
    postAnalyticsLevelEvent("LEVWONSCR_NEXTBT_PRESSED", LEVEL_EVENT_STARS);
  }
  box_->touchable = false;
  // One of three things follows: the permission popup, an interstitial, or the next level at once.
  // After the first two, startNextLevel is not called from here.
  if (shouldAskForNotificationPermission()) {
    KVBPreferences::setAskedForNotificationOnLevel(GameRoot::current().getLevel());
    banners_.showNotificationPermissionsPopup();
  } else if (!banners_.showInterstitial()) {
    startNextLevel();
  }
}

// The switch cannot be turned off by the button, and without superpowers
// the level is held for the shop.
void GameController::superpowersPressed() {
  const bool available = unlimited.superpowers() || KVBPreferences::getSuperpowersCount() >= 1;
  // A level where superpowers were already used passes this test even with a count of 0, so the
  // player can go on using them there.
  if (!available && !gameScene->superpowerUsed) {
    superpowersButton_->toggle();
    // Without a candy in the scene the switch is put back and no shop is offered.
    if (!sceneHasCandy()) return;
    logEvent("LEVSCR_GETSUPPOWBT_PRESSED", {{"level", PlistValue(packAndLevel("%d_%d"))},
                                            {"type", PlistValue(std::string("sp"))}});
    logTab("sp");
    tmpDimTime = gameScene->dimTime;
    gameScene->dimTime = 0;
    openShop(BOOSTER_TAB_SUPERPOWERS, true);
    return;
  }
  // The button flips before it calls, so finding it off means this press turned it off; toggling
  // brings it back on. Only a switch that has just gone on reaches the scene.
  if (!superpowersButton_->on()) {
    superpowersButton_->toggle();
    return;
  }
  gameScene->onButtonPressed(kSceneSuperpowersButton);
}

// Saves dimTime and stops the scene. Calling it twice in a row would save the 0 over the real
// value.
void GameController::holdSceneForShop() {
  tmpDimTime = gameScene->dimTime;
  gameScene->dimTime = 0;
  gameScene->updateable = false;
  gameScene->touchable = false;
}

void GameController::openShop(BoosterShopTab tab, bool held) {
  if (held) {
    gameScene->updateable = false;
    gameScene->touchable = false;
  }
  popup = BoosterShopService::current().openShop(activeView(), this, tab).get();
  // A shop that did not open cannot close: the level goes on at once.
  if (popup == nullptr && !isGamePaused) superpowersPopupClosed();
}

// True for a whole candy or for both halves together: with noCandy set and only noCandyR set
// beside it, one half is missing and the answer is false.
bool GameController::sceneHasCandy() const {
  return !gameScene->noCandy || (!gameScene->noCandyL && !gameScene->noCandyR);
}

void GameController::restartLevelWithHint() {
  const GameRoot& root = GameRoot::current();
  if (superpowersButton_->on() || playHint_ || gameScene->powerUpCandyMagnetActivate ||
      blockedBySceneMode()) {
    return;
  }
  showHintButtonShine(false);
  // Read before the mark is set further down; read after it, a first use would look like a repeat
  // and cost nothing.
  const bool usedHere = KVBPreferences::getHintUsedForPackLevel(root.getPack(), root.getLevel());
  const bool endless = unlimited.hints();
  // A level's hint is paid for once. With a count of 0 an unused level leads to the shop, while a
  // used one replays and the count stays 0; with 3, a first use leaves 2.
  if (!endless && KVBPreferences::getHintsCount() <= 0 && !usedHere) {
    logTab("hint");
    holdSceneForShop();
    openShop(BOOSTER_TAB_HINTS, true);
    return;
  }
  logEvent("LEVSCR_HINT_USED", {{"level", PlistValue(packAndLevel("%i_%i"))}});
  playHint_ = true;
  recordHint_ = false;
  if (!usedHere && !endless) KVBPreferences::alterHintsCount(-1);
  KVBPreferences::setHintUsedPackLevel(true, root.getPack(), root.getLevel());
  // Comes after the count has changed, so the cloud update does not run on the old one.
  CloudSupport::updateHintsCount();
  superpowersButton_->touchable = false;
  restartSequence(true);
}

// From here handToScene adds the player's touches to hints_ as it passes them on. The recording is
// opened before the restart, so it is ready for the new run's first touch.
void GameController::startRecordHint(bool candy) {
  const GameRoot& root = GameRoot::current();
  playHint_ = false;
  recordHint_ = true;
  hints_.startRecording(root.getPack(), root.getLevel(), candy, candy && gameScene->nightLevel);
  restartSequence(false);
}

// The mask picks the extra parameters bit by bit, so values can be joined with |; 0 sends the
// level alone. The level is written with a dash here, while the events logged directly use an
// underscore.
void GameController::postAnalyticsLevelEvent(const std::string& event, int mask) {
  PlistValue::Dictionary parameters{{"level", PlistValue(packAndLevel("%d-%d"))}};
  if ((mask & LEVEL_EVENT_STARS) != 0) {
    parameters.emplace("stars", PlistValue(gameScene->starsCollected));
  }
  if ((mask & LEVEL_EVENT_SUPERPOWERS) != 0) {
    parameters.emplace("superpowers_enabled", PlistValue(gameScene->superpowerUsed));
  }
  if ((mask & LEVEL_EVENT_BLUE_STAR) != 0) {
    parameters.emplace("blue_star", PlistValue(gameScene->blueStarCollected));
  }
  AnalyticsEvents::current().logEvent(event, parameters);
}
