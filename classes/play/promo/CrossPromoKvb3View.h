#pragma once

#include <functional>
#include <optional>
#include <string>

#include "classes/play/promo/ServerAnswer.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/TimelineDelegate.h"

class CrossPromoKvb3Loader;
class GameController;
class GulpoAnimController;
class MagicWandAnimController;
class MagicGulpoController;

// The campaign phase of this device; it only grows.
enum CrossPromoPhase : int {
  PROMO_PHASE_NONE = 0,      // no record yet
  PROMO_PHASE_TEASER = 1,    // the teaser is due
  PROMO_PHASE_NOTIFY = 2,    // the letter popup was shown: the result panel carries the letter
  PROMO_PHASE_RELEASED = 3,  // the game is out: the release level is due
  PROMO_PHASE_FINISHED = 4,  // the release popup was shown
};

// Which question the view put up last.
enum PromoAlertKind : int {
  PROMO_ALERT_NONE = 0,
  PROMO_ALERT_EMAIL = 1,
  PROMO_ALERT_PHONE = 2,
  PROMO_ALERT_CLOSE_TEASER = 3,
  PROMO_ALERT_CLOSE_RELEASE = 4,
};

// Which animation step the view's timeline callbacks are in.
enum PromoAnimStep : int {
  PROMO_ANIM_IDLE = 0,
  PROMO_ANIM_PORTAL = 1,
  PROMO_ANIM_TEASER_LETTER = 2,
  PROMO_ANIM_POPUP_CLOSING_ONLY = 3,
  PROMO_ANIM_POPUP_CLOSING = 4,
  PROMO_ANIM_POPUP_APPEARING = 5,
  PROMO_ANIM_RELEASE_POPUP_APPEARING = 6,
  PROMO_ANIM_RESULT_LETTER = 7,
  PROMO_ANIM_RELEASE_LEVEL = 8,
  PROMO_ANIM_MAGIC_LETTER = 11,
};

// The campaign's buttons, all reported to the view, and its popup slot.
enum PromoButtonID : int {
  PROMO_POPUP_SLOT = 9900,  // child id of the popup shown now
  PROMO_BUTTON_TEASER_CLOSE = 9901,
  PROMO_BUTTON_NOTIFY = 9902,
  PROMO_BUTTON_PHONE = 9903,
  PROMO_BUTTON_EMAIL = 9904,
  PROMO_BUTTON_DONE = 9905,
  PROMO_BUTTON_LETTER = 9910,
  PROMO_BUTTON_LETTER_POPUP_CLOSE = 9912,
  PROMO_BUTTON_PLAY = 9913,
  PROMO_BUTTON_RELEASE_CLOSE = 9914,
};

// The in-level campaign for the next game, child 6 of the level view, above
// the scene, the buttons and the result panel. It learns the phase from the
// promotion record (CrossPromoKvb3Loader), answers the level screen at each
// win whether the teaser or the release sequence takes the win over, builds
// those sequences and their popups, carries the letter of the result panel,
// asks the player for an e-mail address or a telephone number and posts the
// phase and contact data back.
//
// One class over several files by topic: CrossPromoKvb3View.cpp (the record,
// the phase, posting, contact input, buttons, hand-back to the level),
// CrossPromoKvb3ViewLetter.cpp (the result panel's letter),
// CrossPromoKvb3ViewTeaser.cpp (the teaser scene, portal, letter flight,
// letter popup and the timeline callbacks) and CrossPromoKvb3ViewRelease.cpp
// (the release level, the wand and the release popup). Main thread only.
class CrossPromoKvb3View : public BaseElement,
                           public ButtonDelegate,
                           public TimelineDelegate,
                           public ServerAnswer {
public:
  // The preference set once the player pressed the release popup's play
  // button or confirmed its close: the campaign ends for good.
  static constexpr const char* RELEASE_CANCELED_KEY = "RELEASE_CANCELED";
  // The preference set to "true" once phase 4 was reached or received.
  static constexpr const char* PHASE_FINISHED_KEY = "PHASEFINISHED";
  // The level view's child that holds the view, and the result panel's child
  // that holds the letter.
  static constexpr int LEVEL_VIEW_CHILD = 6;
  static constexpr int LETTER_HOLDER_CHILD = 7;

  // Disabled until the level screen enables it. The loader defaults to the
  // shared one (tests pass their own).
  explicit CrossPromoKvb3View(CrossPromoKvb3Loader* loader = nullptr);
  ~CrossPromoKvb3View() override;

  // --- Asked by the level screen (CrossPromoKvb3View.cpp) ---
  // Ties the view to the level screen and asks for the record.
  void initMenu(GameController* controller);
  bool isReady() const;
  bool isActivePromo() const { return _promoActive; }
  bool isReleasedTimeGame() const;
  int getPhaseData() const { return _sharedData; }
  // Asks the loader for the record and listens for the answer.
  void updateServerConfig();
  // Whether the teaser or the release sequence takes this win over: when
  // true the sequence runs, and the level's won handling follows when it
  // ends (cleanTeaserLevel). `completedLevels` counts this win.
  bool levelWonPromoKvb3(int completedLevels);
  // Part of the level's won handling: the letter on the result panel in
  // phase 2 while the release is not cancelled.
  void levelWonHandled(BaseElement* resultPanel);

  // --- The record and the phase (CrossPromoKvb3View.cpp) ---
  void loaderFinishedWith(bool success) override;
  // Days to the release from the record's two server times (0 or less once out).
  int dayBeforeRelease() const;
  // Posts the phase and contact data (at the letter popup, after valid
  // contact input and at the release popup).
  void submitData();
  // The campaign's steps when the teaser's letter popup comes up (phase 2)
  // and when the release popup comes up (phase 4): the phase, the post and
  // the analytics event.
  void notifyPopupReached();
  void releasePopupReached();

  // --- Contact input and questions (CrossPromoKvb3View.cpp) ---
  void showInputEmail(bool retry);
  void showInputPhone(bool retry);
  void showAlertYesNo();
  void showAlertYesNoReleasePopup();
  // The answer to the question put up last: the 0-based button and the
  // text typed in its field (empty without one).
  void alertViewClickedButtonAtIndex(int buttonIndex, const std::string& fieldText);
  static bool isEMailValid(const std::optional<std::string>& text);
  static bool isPhoneValid(const std::optional<std::string>& text);

  // --- Buttons and the hand-back (CrossPromoKvb3View.cpp) ---
  void onButtonPressed(int buttonID) override;
  // Locks or unlocks the result panel under a popup (the level's buttons stay locked).
  void lockScreen(bool lock);
  // Ends a teaser or release sequence: removes its scene and popup and runs
  // the level's won handling.
  void cleanTeaserLevel();

  // --- The result panel's letter (CrossPromoKvb3ViewLetter.cpp) ---
  // The letter, built once; the level screen puts it into the result panel.
  BaseElement* showResultScreenLetter();
  std::string getResultScreenLetterText() const;
  // Shows the letter in the result panel's holder and plays its entrance.
  void updateResultScreenLetterText(BaseElement* resultPanel);
  // The letter's entrance ended: its endless shine and sparkle pulses.
  void startResultScreenLetterLoops();
  // The letter popup over the result panel (the letter's button).
  void showResultScreenKvb3Popup();

  // --- The teaser and its letter popup (CrossPromoKvb3ViewTeaser.cpp) ---
  void playPortalAnimation();
  void createTeaserLevel();
  void addPortalAnimation();
  void playLetterAnimation();
  // The letter popup (not yet in the tree); stores the close button's id.
  Ref<BaseElement> createPopupIdbuttonRelease(bool withButton, int closeID, bool release);
  void appearPopup(BaseElement* popup);
  void showNotifyPopup();
  void addNotifyPopupTextBox();
  void showInputPopup();
  void showDonePopup();
  void effectChangeTextForElementOutBt(BaseElement* elementIn, BaseElement* elementOut,
                                       bool button);
  void addedCloseButton(BaseElement* element);
  Timeline* dissAppear(BaseElement* element);
  void dissAppearPopup();
  void closePopupTeaserLetter();
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;
  void timelineFinished(Timeline* timeline) override;

  // --- The release level, wand and popup (CrossPromoKvb3ViewRelease.cpp) ---
  void createReleasePromoLevel();
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  void testWandWithGulpoY(float x, float y);
  void wandCleadAnimation();
  Ref<MagicGulpoController> showMagicGulpo();
  void showReleasePopup();
  void addReleasePopupTextBox();

  // The popup in the slot, or none.
  BaseElement* popupSlot();
  GameController* controller() const { return _cGame; }
  BaseElement* letter() const { return _letter; }
  std::optional<std::string> email() const { return _email; }
  std::optional<std::string> phone() const { return _phone; }
  int inputType() const { return _inputType; }
  int animId() const { return _animId; }
  void setAnimId(int animId) { _animId = animId; }

  bool _soundFly = false;
  GameController* _cGame = nullptr;  // not owned: the level screen owns the view
  int _inputType = PROMO_ALERT_NONE;
  std::optional<std::string> _email;
  std::optional<std::string> _phone;
  CrossPromoKvb3Loader* _loader = nullptr;  // the shared loader (or a test's)
  int _animId = PROMO_ANIM_IDLE;
  BaseElement* _letter = nullptr;  // kept by the result panel's holder
  int _popupButtonCloseId = PROMO_BUTTON_TEASER_CLOSE;
  Ref<GulpoAnimController> _controller;
  MagicWandAnimController* _wand = nullptr;  // a child of the view
  bool _touchLock = true;
  int _sharedData = PROMO_PHASE_NONE;
  bool _promoActive = false;
  bool _alertClose = true;

private:
  // CrossPromoKvb3ViewTeaser.cpp: a few sparkles where the flying letter is.
  void sparkleAlongFlight(float x, float y);

  // CrossPromoKvb3View.cpp
  void takeWinOver(bool teaser);
  void askForText(int message, int placeholder, AlertKeyboard keyboard);
  void askYesNo(int message);
  std::function<void(int, const std::string&)> answerHandler();
  void contactEntered(const std::string& typed, bool phone);
  void playPressed();
  // Removes the named element wherever it lies in the view's subtree.
  void removeDescendantWithName(const char* name);

  // A sequence holds the level's won handling, which runs when it ends.
  bool heldWin_ = false;
  Ref<BaseElement> letterKeeper_;  // the letter, built once
};
