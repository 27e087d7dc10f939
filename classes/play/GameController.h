#pragma once

#include <memory>
#include <string>

#include "classes/hints/HintPopupDelegate.h"
#include "classes/level/GameScene.h"
#include "classes/level/GameSceneDelegate.h"
#include "classes/level/GameSceneOwner.h"
#include "classes/play/BoxOpenClose.h"
#include "classes/play/BoxOpenCloseDelegate.h"
#include "classes/play/FingerSlots.h"
#include "classes/play/LaunchReplay.h"
#include "classes/play/LevelBanners.h"
#include "classes/play/LevelHintSeam.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/BoosterShopService.h"
#include "classes/services/SuperpowersPopupDelegate.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/ToggleButton.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

class CrossPromoKvb3View;
class GameView;

// How the player left a level: what the root controller shows next.
enum GameExitCode : int {
  EXIT_TO_MAIN_MENU = 0,
  EXIT_TO_LEVEL_SELECT = 1,
  EXIT_PACK_FINISHED = 2,  // the last level of the box was won
  EXIT_TO_GALLERY = 3,
};

// Every button of the level screen reports one of these.
enum GameButtonID : int {
  GAME_BUTTON_CONTINUE = 0,
  GAME_BUTTON_RESTART = 1,
  GAME_BUTTON_LEVEL_SELECT = 2,
  GAME_BUTTON_MAIN_MENU = 3,
  GAME_BUTTON_RESULT_MENU = 4,
  GAME_BUTTON_PAUSE = 5,
  GAME_BUTTON_SKIP_TO_NEXT = 6,
  GAME_BUTTON_REPLAY = 7,
  GAME_BUTTON_NEXT = 8,
  GAME_BUTTON_SUPERPOWERS = 9,
  GAME_BUTTON_GET_SUPERPOWERS = 10,
  GAME_BUTTON_USE_HINT = 11,
  GAME_BUTTON_RECORD_OVERRIDE = 12,
  GAME_BUTTON_RECORD_WITH_CANDY = 13,
  GAME_BUTTON_RECORD = 14,
  GAME_BUTTON_HINT = 15,
  GAME_BUTTON_CANDY_MAGNET = 16,
  GAME_BUTTON_ACCEPT_MAGNET_TUTORIAL = 17,
};

// What a level analytics event adds to "level".
enum LevelEventMask : int {
  LEVEL_EVENT_STARS = 1,
  LEVEL_EVENT_SUPERPOWERS = 2,
  LEVEL_EVENT_BLUE_STAR = 4,
};

// The level screen, child 3 of the root controller. It builds its game view
// once (the level scene, the heads-up display with its buttons and booster
// counters, the candy-magnet tutorial, the pause menu), plays one level after
// another in it, hands the player's fingers to the scene by slot, spends the
// boosters and leaves by setting an exit code and deactivating.
//
// Spread over files by topic: GameController.cpp (life cycle, the scene's
// reports, restarts and exits), GameControllerView.cpp (the view, pausing),
// GameControllerButtons.cpp (the buttons and hints), GameControllerTouches.cpp
// (fingers) and GameControllerBoosters.cpp (booster counters and their use,
// the magnet tutorial). Main thread only.
class GameController : public ViewController,
                       public GameSceneDelegate,
                       public GameSceneOwner,
                       public ButtonDelegate,
                       public SuperpowersPopupDelegate,
                       public HintPopupDelegate,
                       public BoxOpenCloseDelegate {
public:
  // The game view's children.
  static constexpr int VIEW_SCENE = 0;
  static constexpr int VIEW_HUD = 1;
  static constexpr int VIEW_MAGNET_TUTORIAL = 2;
  static constexpr int VIEW_PAUSE_MENU = 3;
  static constexpr int VIEW_BOX = 5;
  static constexpr int VIEW_CROSS_PROMO = 6;
  // The booster buttons' art: the superpowers, hints and candy magnet.
  static constexpr int SUPERPOWERS_HUD = 244;
  static constexpr int HINTS_HUD = 238;
  static constexpr int MAGNET_HUD = 243;

  explicit GameController(ViewController* parent);
  ~GameController() override;

  // --- Life cycle (GameController.cpp) ---
  void activate() override;
  void deactivate() override;
  // The frame: a command-line replay repeats its shown gesture first.
  void update() override;
  void initGameView();
  void levelStarted();
  void levelFirstStart();
  void levelStart();
  // The next level of the box; after the last one of the box, leaves with
  // EXIT_PACK_FINISHED (except in the development list) that many seconds
  // later: 0.1 s, 0.2 s once an interstitial has closed.
  static constexpr double LEAVE_DELAY = 0.1;
  static constexpr double LEAVE_DELAY_AFTER_INTERSTITIAL = 0.2;
  void startNextLevel(double leaveDelay = LEAVE_DELAY);
  // On the last level of the box: sets EXIT_PACK_FINISHED and stops the sounds.
  bool lastLevelInPack();
  void unlockNextLevel();
  // Leaves the level screen (the callers set the exit code first).
  void levelQuit();
  void levelRestart() {}
  // Sets the exit code and deactivates.
  void exitWithCode(int code);
  // The application goes away: the level pauses unless something already
  // holds it; back again, sounds stay paused under the pause menu.
  void applicationWillResignActive();
  void applicationDidBecomeActive();

  // --- The scene's reports (GameController.cpp, GameControllerBoosters.cpp) ---
  void gameWon() override;
  void gameLost() override;
  void activateSuperpowers() override;
  void deactivateSuperpowers() override;
  void showSuperpowersInfoPopup() override;
  BaseElement* getSuperpowerButton() override;
  void levelReload() override;

  bool playHint() const override { return playHint_; }
  bool recordHint() const override { return recordHint_; }
  LevelHintRecords* levelHint() const override { return hints_.records(); }
  void processTouchesBegan(DynamicArray* touches) override;
  void processTouchesMoved(DynamicArray* touches) override;
  void processTouchesEnded(DynamicArray* touches) override;
  void processTouchesCanceled(DynamicArray* touches) override;

  // --- A won level (GameControllerWon.cpp) ---
  // Fills the result panel with the recorded win, closes the box over the
  // level and logs the win.
  void levelWonHandler();
  // The end of a won level, once per win: the box's achievements, the
  // rate-the-app question, the score digest and the box's leaderboard score.
  void boxClosed() override;
  bool boxCloseHandled() const override { return boxCloseHandled_; }
  void setBoxCloseHandled(bool handled) { boxCloseHandled_ = handled; }
  // The box's Perfect achievement 3 s later when all its levels have 3 stars.
  static void checkForBoxPerfect(int pack);
  BoxOpenClose* box() const { return box_.get(); }

  // --- The view (GameControllerView.cpp) ---
  // Play, or the pause menu over the held level.
  void setPaused(bool paused);
  void fadeButtons(bool /*faded*/) override {}
  void freezeScene(bool frozen);

  // --- Buttons and hints (GameControllerButtons.cpp) ---
  void onButtonPressed(int buttonID) override;
  void restartLevelWithHint();
  void startRecordHint(bool candy);
  void postAnalyticsLevelEvent(const std::string& event, int mask);

  // --- Fingers (GameControllerTouches.cpp) ---
  void touchesBeganWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMovedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEndedWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelledWithEvent(const TouchSet& touches, const TouchEvent& event) override;
  // Every finger up: the slots freed, the scene told, its trails cleared.
  void clearGameSceneTouches();

  // --- Boosters (GameControllerBoosters.cpp) ---
  void updateSuperpowersCountAnimated(bool animated, bool forceShining = false);
  void updateHintsCountAnimated(bool animated);
  void updateCandyMagnetCountAnimate(bool animated);
  BaseElement* getCandyMagnetButton();
  void candyMagnetButtonActive();
  void candyMagnetButtonDeactive();
  bool shouldShowMagnetTutorial();
  void createTutorialForMagnet();
  void showTutorialForMagnet();
  void closeTutorialForMagnet();
  void useHints() override { onButtonPressed(GAME_BUTTON_HINT); }
  void showHintButtonShine(bool shown);
  void superpowersCountChangedAnimated(bool animated) override;
  void hintsCountChangedAnimated(bool animated) override;
  void magnetsCountChangedAnimated(bool animated) override;
  void superpowersPopupClosed() override;

  // The current box and level (counted from 0) in a format of two integers.
  static std::string packAndLevel(const char* format);
  // A booster count as its counter shows it: nothing below 1, else the number.
  static std::string counterText(int count);
  // The counter's scale: smaller for longer numbers.
  static float counterScale(int count);

  GameScene* scene() const { return gameScene; }
  BaseElement* hud() const { return hud_.get(); }
  BaseElement* pauseMenu() const { return pauseMenu_.get(); }
  FingerSlots& fingerSlots() { return touchAddressMap; }
  LevelBanners& banners() { return banners_; }
  CrossPromoKvb3View* crossPromo() const { return crossPromo_.get(); }

  // Whether each booster is unlimited (its counter then shows a sign and is
  // never spent): what the saved progress says, unless a test says otherwise.
  struct UnlimitedBoosters {
    bool (*superpowers)() = &KVBPreferences::isUnlimitedSuperpowersEnabled;
    bool (*hints)() = &KVBPreferences::isUnlimitedHintsEnabled;
    bool (*magnets)() = &KVBPreferences::isUnlimitedMagnetsEnabled;
  };
  static UnlimitedBoosters unlimited;

  GameScene* gameScene = nullptr;  // the view's child 0; not retained
  bool isGamePaused = false;
  bool superpowerCountDecreased = false;
  BaseElement* popup = nullptr;  // the shop shown over the level; not retained
  Ref<VBox> pauseMenuButtonsBox;
  int exitCode = EXIT_TO_MAIN_MENU;
  Ref<Text> mapNameLabel;
  float tmpDimTime = 0;
  bool show_tutorial_magnet = false;
  bool restart_active_magnet = false;

private:
  // GameController.cpp
  // The restart after the caller set its flags: `dim` plays the restart fade.
  void restartSequence(bool dim);
  void levelWon();
  // The completed levels, this win counted when its next level is still locked.
  int completedLevelsWithThisWin() const;
  void levelLost();
  void deactivateLater(double seconds);
  // GameControllerView.cpp
  void createGameView();
  void createHud();
  void addHudButtons();
  void addHudShines();
  // The dark badges the counts sit on.
  void addCounterBadges();
  void createPauseMenu();
  // The cross-promotion view over the level and its letter in the result panel.
  void createCrossPromo();
  void refreshPauseLabel();
  // GameControllerButtons.cpp
  void resumeFromPause();
  void restartPressed(bool logEvent);
  void quitPressed(const char* event, int code);
  void pausePressed();
  void recordPressed(bool candy);
  void superpowersPressed();
  void openShop(BoosterShopTab tab, bool held);
  void holdSceneForShop();
  bool sceneHasCandy() const;
  void nextPressed(bool bookkeeping);
  // GameControllerTouches.cpp
  // Whether the view's buttons took the touches (the base's single followed touch).
  bool viewTookTouches(const TouchSet& touches, const TouchEvent& event, TouchPhase phase);
  void endTouches(const TouchSet& touches, const TouchEvent& event, TouchPhase phase);
  // The touches as the scene's points, with their fingers.
  Ref<DynamicArray> sceneTouches(const TouchSet& touches, const std::vector<int>& fingers);
  void handToScene(DynamicArray* records, TouchPhase phase, bool realTouch);
  // GameControllerBoosters.cpp
  void activateSceneMagnet();
  void magnetPressed();
  bool superpowerTipShows();
  void animateCounter(BaseElement* counter);
  void acceptMagnetTutorial();
  bool blockedBySceneMode() const;

  // GameControllerWon.cpp
  void showResultStars();
  // Records the win in the saved progress (result, blue star, next level)
  // and saves it.
  void recordWin();
  // Saves what the win improved; true when an earlier result was beaten.
  bool saveResult();
  void showHintPanel();
  void logWin(bool bannerShown);

  Ref<GameView> view_;
  Ref<BoxOpenClose> box_;
  Ref<CrossPromoKvb3View> crossPromo_;
  bool boxCloseHandled_ = false;
  bool resultImproved_ = false;  // the recorded win beat an earlier result
  Ref<BaseElement> hud_;
  Ref<BaseElement> pauseMenu_;
  Ref<BaseElement> magnetTutorial_;
  Ref<ToggleButton> superpowersButton_;
  Ref<ToggleButton> candyMagnetButton_;
  Ref<ToggleButton> playHintButton_;
  FingerSlots touchAddressMap;
  LevelHintSeam hints_;
  LevelBanners banners_{*this};
  bool playHint_ = false;
  bool recordHint_ = false;
  std::unique_ptr<LaunchReplay> launchReplay_;  // the command line's --replay, or null
};
