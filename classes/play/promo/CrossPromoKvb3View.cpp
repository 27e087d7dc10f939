// The campaign's record, phase, posting, contact input, buttons and the
// hand-back to the level screen.

#include "classes/play/promo/CrossPromoKvb3View.h"

#include "classes/play/GameController.h"
#include "classes/play/LevelBanners.h"
#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "classes/play/promo/GulpoAnimController.h"
#include "classes/play/promo/MagicGulpoController.h"
#include "classes/play/promo/MagicWandAnimController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/resources/KVBSoundMgr.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/GameStrings.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Selector.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/core/Alerts.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/helpers/GameObject.h"

namespace {

constexpr int kTapSound = 54;
constexpr int kLetterPopupSound = 44;
constexpr int kSecondsPerDay = 86400;
// The first box's third level: the teaser books its result itself.
constexpr int kTeaserBookedPack = 0;
constexpr int kTeaserBookedLevel = 2;
// levelWonPromoKvb3 compares with "less than": two completed levels leave the win alone, the third
// lets the campaign start.
constexpr int kLevelsBeforeCampaign = 3;

// The texts of the questions.
enum PromoString : int {
  STRING_CLOSE_TEASER_QUESTION = 319,
  STRING_CONFIRM_CLOSE = 320,
  STRING_DISMISS = 321,
  STRING_EMAIL_MESSAGE = 325,
  STRING_EMAIL_PLACEHOLDER = 326,
  STRING_PHONE_MESSAGE = 327,
  STRING_PHONE_PLACEHOLDER = 328,
  STRING_SUBMIT = 330,
  STRING_EMAIL_RETRY = 349,
  STRING_PHONE_RETRY = 350,
  STRING_CLOSE_RELEASE_QUESTION = 351,
};

std::string text(int index) { return gameString(gameStringID(index)); }

// Compares against ASCII ranges only, so the result does not depend on the locale and accented
// letters are refused.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The pieces of a text split at every occurrence of the separator.
std::vector<std::string> split(const std::string& text, char separator) {
  // Starting with one empty piece means the result always has one piece more than there are
  // separators: "a@b" gives "a" and "b", "@b" gives an empty piece and "b", and an empty text
  // gives one empty piece.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  return pieces;
}

// Accepts null, so callers can pass the level's parts without testing each one.
void setReachable(BaseElement* element, bool reachable) {
  if (element != nullptr) element->touchable = reachable;
}

}  // namespace

CrossPromoKvb3View::CrossPromoKvb3View(CrossPromoKvb3Loader* loader)
    : _loader(loader != nullptr ? loader : &CrossPromoKvb3Loader::instance()) {
  setAnchorParentAnchor(CENTER, CENTER);
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
  // The view starts disabled and is enabled only when it has something to show, in takeWinOver or
  // levelWonHandled.
  setEnabled(false);
}

CrossPromoKvb3View::~CrossPromoKvb3View() {
  // The loader can outlive the view and holds a plain pointer to it. The comparison leaves another
  // object's registration in place.
  if (_loader->delegate() == this) _loader->setDelegate(nullptr);
  if (_controller) _controller->_gulpo = nullptr;
}

// --- Asked by the level screen ----------------------------------------------------------

void CrossPromoKvb3View::initMenu(GameController* controller) {
  // The fields are reset before the update, because updateServerConfig may read the record within
  // this call. Resetting _sharedData afterwards would wipe the phase just read, and
  // loaderFinishedWith only ever raises that field.
  _cGame = controller;
  _promoActive = false;
  _touchLock = true;
  _sharedData = PROMO_PHASE_NONE;
  _inputType = PROMO_ALERT_NONE;
  _animId = PROMO_ANIM_IDLE;
  _alertClose = true;
  updateServerConfig();
}

bool CrossPromoKvb3View::isReady() const { return _loader->getStatus() == PROMO_LOADER_READY; }

// False while a request is running, whatever the record in hand says.
bool CrossPromoKvb3View::isReleasedTimeGame() const {
  return isReady() && CrossPromoKvb3Loader::boolValue(_loader->getValue("released"));
}

void CrossPromoKvb3View::updateServerConfig() {
  _loader->loadFromServer();
  // An answer handled at once (no server configured) has told nobody yet:
  // the record in hand is read now.
  if (isReady()) {
    // The argument is not used by loaderFinishedWith, which reads everything from the loader's
    // record.
    loaderFinishedWith(false);
    return;
  }
  _loader->setDelegate(this);
}

// Returns true when a promotion sequence takes the win over. heldWin_ is then set, which refuses a
// second takeover, and the level's own won handling waits until cleanTeaserLevel calls
// levelWonHandler.
bool CrossPromoKvb3View::levelWonPromoKvb3(int completedLevels) {
  if (!isActivePromo() || !isReady() || _cGame == nullptr) return false;
  if (completedLevels < kLevelsBeforeCampaign || heldWin_) return false;
  const bool cancelled = Preferences::sharedGetBooleanForKey(RELEASE_CANCELED_KEY);
  const bool released = isReleasedTimeGame();
  // The phase must match exactly, so a device that has moved on to the notify phase does not see
  // the teaser again; its wins are served by levelWonHandled.
  if (!released && _sharedData == PROMO_PHASE_TEASER) {
    const GameRoot& root = GameRoot::current();
    if (root.getPack() == kTeaserBookedPack && root.getLevel() == kTeaserBookedLevel) {
      LevelBanners::bookTeaserLevel(root.getPack(), root.getLevel(),
                                    _cGame->scene()->starsCollected);
    }
    takeWinOver(true);
    playPortalAnimation();
    return true;
  }
  // The cancel flag is set by pressing play or by confirming the close question, and either one
  // keeps this popup from coming back.
  if (released && !cancelled && _sharedData == PROMO_PHASE_RELEASED) {
    takeWinOver(false);
    createReleasePromoLevel();
    return true;
  }
  return false;
}

// The sequence takes the screen: the level's parts stop taking touches.
void CrossPromoKvb3View::takeWinOver(bool teaser) {
  heldWin_ = true;
  // The box may be missing here, while the HUD and scene go through setReachable, which accepts
  // null. The scene is shut off only for the teaser.
  if (BoxOpenClose* box = _cGame->box()) setReachable(box->result(), false);
  setReachable(_cGame->hud(), false);
  if (teaser) setReachable(_cGame->scene(), false);
  setEnabled(true);
}

// Serves the result panel once the device has reached the notify phase. The view has to be enabled
// again here because no sequence took this win over.
void CrossPromoKvb3View::levelWonHandled(BaseElement* resultPanel) {
  if (Preferences::sharedGetBooleanForKey(RELEASE_CANCELED_KEY)) return;
  if (_sharedData != PROMO_PHASE_NOTIFY) return;
  setEnabled(true);
  updateResultScreenLetterText(resultPanel);
}

// --- The record and the phase -----------------------------------------------------------

void CrossPromoKvb3View::loaderFinishedWith(bool /*success*/) {
  // The success flag is ignored because after a failure the loader already holds the cached or
  // built-in record. An inactive campaign returns at once and leaves phase and contact data
  // untouched.
  _promoActive = CrossPromoKvb3Loader::boolValue(_loader->getValue("promo_active"));
  if (!_promoActive) return;
  _email = CrossPromoKvb3Loader::stringValue(_loader->getValue("email"));
  _phone = CrossPromoKvb3Loader::stringValue(_loader->getValue("tel"));
  const auto shared = _loader->getValue("shared_data");
  // A null shared_data means the campaign has no phase for this device yet and starts the teaser;
  // a missing key reads as 0 through intValue.
  int phase =
      shared && shared->is_null() ? PROMO_PHASE_TEASER : CrossPromoKvb3Loader::intValue(shared);
  // A released game lifts an earlier phase to the released one, so a device that never finished
  // the teaser still gets the release popup. A finished device is not set back.
  if (phase < PROMO_PHASE_RELEASED &&
      CrossPromoKvb3Loader::boolValue(_loader->getValue("released"))) {
    phase = PROMO_PHASE_RELEASED;
  }
  if (phase == PROMO_PHASE_FINISHED) {
    Preferences::sharedSetStringForKey("true", PHASE_FINISHED_KEY);
  }
  // The phase only moves forward here: an answer older than the phase reached on this device must
  // not bring back a popup already shown.
  if (phase > _sharedData) _sharedData = phase;
}

int CrossPromoKvb3View::dayBeforeRelease() const {
  const int release = CrossPromoKvb3Loader::intValue(_loader->getValue("promo_time"));
  // Whole days, cut toward zero. With the built-in times, 1448946000 - 1443515788 = 5430212
  // seconds, or 62 days; less than a day gives 0, and a release more than a day past gives a
  // negative count.
  const int now = CrossPromoKvb3Loader::intValue(_loader->getValue("server_time"));
  // In 64 bits: two far-apart times must not overflow.
  return static_cast<int>((static_cast<long long>(release) - now) / kSecondsPerDay);
}

void CrossPromoKvb3View::submitData() {
  std::optional<std::string> country;
  // An empty code becomes none, which makes the loader remove country_code from the record instead
  // of posting an empty one.
  if (std::string code = Device::getCountryISOCode(); !code.empty()) country = code;
  _loader->sendToServerEmailUrlTelDataUserAgeCountryCode(_sharedData, _email, _phone,
                                                         KVBPreferences::userCoppaAge(), country);
  _loader->setDelegate(this);
}

void CrossPromoKvb3View::notifyPopupReached() {
  // The phase is set before submitData, which posts _sharedData. The loader also caches it at
  // once, so the step is kept even if the server does not answer.
  _sharedData = PROMO_PHASE_NOTIFY;
  submitData();
  AnalyticsEvents::current().logEvent("KVB3_NOTIFYME_SHOWN", {});
}

void CrossPromoKvb3View::releasePopupReached() {
  // The finished phase matches neither branch of levelWonPromoKvb3, so the release popup does not
  // take over another win in this session. The preference is written here as well, without waiting
  // for the server.
  _sharedData = PROMO_PHASE_FINISHED;
  submitData();
  Preferences::sharedSetStringForKey("true", PHASE_FINISHED_KEY);
  AnalyticsEvents::current().logEvent("KVB3_PLAYNOW_SHOWN", {});
}

// --- Contact input and questions --------------------------------------------------------

void CrossPromoKvb3View::showInputEmail(bool retry) {
  // _inputType is set before the alert is shown, because alertViewClickedButtonAtIndex uses it to
  // tell which question was answered. A retry changes only the message.
  _inputType = PROMO_ALERT_EMAIL;
  askForText(retry ? STRING_EMAIL_RETRY : STRING_EMAIL_MESSAGE, STRING_EMAIL_PLACEHOLDER,
             AlertKeyboard::EmailAddress);
}

void CrossPromoKvb3View::showInputPhone(bool retry) {
  _inputType = PROMO_ALERT_PHONE;
  askForText(retry ? STRING_PHONE_RETRY : STRING_PHONE_MESSAGE, STRING_PHONE_PLACEHOLDER,
             AlertKeyboard::PhonePad);
}

void CrossPromoKvb3View::showAlertYesNo() {
  // The same handler serves the two close questions, so the type set here decides what a
  // confirmation does.
  _inputType = PROMO_ALERT_CLOSE_TEASER;
  askYesNo(STRING_CLOSE_TEASER_QUESTION);
}

void CrossPromoKvb3View::showAlertYesNoReleasePopup() {
  _inputType = PROMO_ALERT_CLOSE_RELEASE;
  askYesNo(STRING_CLOSE_RELEASE_QUESTION);
}

void CrossPromoKvb3View::askForText(int message, int placeholder, AlertKeyboard keyboard) {
  TextAlertRequest request;
  request.message = text(message);
  // The order matters: index 0 is the confirming button, and alertViewClickedButtonAtIndex treats
  // every other index as a refusal.
  request.buttons = {text(STRING_SUBMIT), text(STRING_DISMISS)};
  request.placeholder = text(placeholder);
  request.keyboard = keyboard;
  request.onAnswer = answerHandler();
  presentTextAlert(request);
}

void CrossPromoKvb3View::askYesNo(int message) {
  AlertRequest request;
  request.message = text(message);
  request.buttons = {text(STRING_CONFIRM_CLOSE), text(STRING_DISMISS)};
  auto answer = answerHandler();
  // A yes/no alert has no text field, so the shared handler gets an empty text, which the close
  // cases do not read.
  request.onDismiss = [answer](int buttonIndex) { answer(buttonIndex, ""); };
  presentAlert(request);
}

// The answer reaches the view only while it is alive.
std::function<void(int, const std::string&)> CrossPromoKvb3View::answerHandler() {
  // The weak reference is made through the TimelineDelegate base. The cast back to the view in the
  // handler is valid because the reference was made from this very object.
  WeakRef<TimelineDelegate> self(static_cast<TimelineDelegate*>(this));
  return [self](int buttonIndex, const std::string& typed) {
    if (TimelineDelegate* alive = self.get()) {
      static_cast<CrossPromoKvb3View*>(alive)->alertViewClickedButtonAtIndex(buttonIndex, typed);
    }
  };
}

void CrossPromoKvb3View::alertViewClickedButtonAtIndex(int buttonIndex,
                                                       const std::string& fieldText) {
  const bool confirmed = buttonIndex == 0;
  switch (_inputType) {
    case PROMO_ALERT_CLOSE_TEASER:
      if (confirmed) cleanTeaserLevel();
      break;
    case PROMO_ALERT_CLOSE_RELEASE:
      if (!confirmed) break;
      // Confirming ends the sequence and then stores the cancel flag, which levelWonPromoKvb3 and
      // levelWonHandled test on later wins. Dismissing leaves the popup open.
      cleanTeaserLevel();
      Preferences::sharedSetBooleanForKey(true, RELEASE_CANCELED_KEY);
      break;
    case PROMO_ALERT_EMAIL:
    case PROMO_ALERT_PHONE:
      if (confirmed) contactEntered(fieldText, _inputType == PROMO_ALERT_PHONE);
      break;
    default: break;
  }
}

void CrossPromoKvb3View::contactEntered(const std::string& typed, bool phone) {
  // Invalid input stores nothing and asks again with the retry message, as often as needed until
  // the player dismisses the alert or types something valid.
  if (phone ? !isPhoneValid(typed) : !isEMailValid(typed)) {
    if (phone) {
      showInputPhone(true);
    } else {
      showInputEmail(true);
    }
    return;
  }
  (phone ? _phone : _email) = typed;
  AnalyticsEvents::current().logEvent("KVB3_NOTIFYME_ADDED",
                                      {{"method", PlistValue(phone ? "sms" : "email")}});
  showDonePopup();
}

bool CrossPromoKvb3View::isPhoneValid(const std::optional<std::string>& typed) {
  // Wants a plus sign and at least six digits with nothing between them: "+123456" passes, while
  // "1234567" and "+12 3456" do not.
  if (!typed || typed->size() < 7 || typed->front() != '+') return false;
  for (size_t i = 1; i < typed->size(); ++i) {
    if ((*typed)[i] < '0' || (*typed)[i] > '9') return false;
  }
  return true;
}

// A letter first, one at sign with something on both sides, and a dot with
// something before it and after it.
bool CrossPromoKvb3View::isEMailValid(const std::optional<std::string>& typed) {
  if (!typed || typed->size() < 5 || !isAsciiLetter(typed->front())) return false;
  const std::vector<std::string> atPieces = split(*typed, '@');
  if (atPieces.size() != 2 || atPieces[0].empty() || atPieces[1].empty()) return false;
  const std::vector<std::string> dotPieces = split(*typed, '.');
  return dotPieces.size() >= 2 && !dotPieces[0].empty() && !dotPieces[1].empty();
}

// --- Buttons and the hand-back ----------------------------------------------------------

void CrossPromoKvb3View::onButtonPressed(int buttonID) {
  // Keeps the view alive to the end of the call, since a handler may hand the screen back and let
  // go of the view before the switch is done.
  Ref<Object> keep = holdDuringCall(this);
  int sound = kTapSound;
  switch (buttonID) {
    case PROMO_BUTTON_TEASER_CLOSE:
      // _alertClose decides whether closing the teaser asks first or ends the sequence directly.
      if (_alertClose) {
        showAlertYesNo();
      } else {
        cleanTeaserLevel();
      }
      break;
    case PROMO_BUTTON_NOTIFY: showInputPopup(); break;
    case PROMO_BUTTON_PHONE: showInputPhone(false); break;
    case PROMO_BUTTON_EMAIL: showInputEmail(false); break;
    case PROMO_BUTTON_DONE:
      // The popup's close id tells where it came from. One opened from the letter on the result
      // panel only closes and makes the panel touchable again; otherwise the whole sequence ends.
      if (_popupButtonCloseId == PROMO_BUTTON_LETTER_POPUP_CLOSE) {
        closePopupTeaserLetter();
        lockScreen(false);
      } else {
        cleanTeaserLevel();
      }
      break;
    case PROMO_BUTTON_LETTER:
      // The same letter opens the release popup in the released phase and the result screen popup
      // in the other phases. The result panel is then locked so that touches do not reach it
      // behind the popup.
      if (_sharedData == PROMO_PHASE_RELEASED) {
        showReleasePopup();
      } else {
        showResultScreenKvb3Popup();
      }
      lockScreen(true);
      sound = kLetterPopupSound;
      break;
    case PROMO_BUTTON_LETTER_POPUP_CLOSE:
      closePopupTeaserLetter();
      lockScreen(false);
      break;
    case PROMO_BUTTON_PLAY: playPressed(); break;
    case PROMO_BUTTON_RELEASE_CLOSE: showAlertYesNoReleasePopup(); break;
    default: break;
  }
  // One sound is played after each press; the letter button replaces the usual tap with its own.
  KVBSoundMgr::sharedPlaySound(sound);
}

void CrossPromoKvb3View::playPressed() {
  // Pressing play counts as the end of the campaign's offers, so the flag is stored first, whether
  // or not the record has a link to open.
  Preferences::sharedSetBooleanForKey(true, RELEASE_CANCELED_KEY);
  AnalyticsEvents::current().logEvent("KVB3_PLAYNOW_PRESSED", {});
  const auto link = CrossPromoKvb3Loader::stringValue(_loader->getValue("apple_link"));
  // The link is opened before cleanTeaserLevel hands the level back. Without a controller or a
  // link nothing opens, and the sequence still ends normally.
  if (_cGame != nullptr && link) _cGame->banners().openInternalLink(*link);
  cleanTeaserLevel();
}

void CrossPromoKvb3View::lockScreen(bool lock) {
  if (_cGame == nullptr || _cGame->box() == nullptr) return;
  // The HUD goes out of reach whether the screen is locked or unlocked; only the result panel
  // follows the flag.
  setReachable(_cGame->hud(), false);
  setReachable(_cGame->box()->result(), !lock);
}

void CrossPromoKvb3View::cleanTeaserLevel() {
  // levelWonHandler below runs code outside this class, so the view holds itself until the final
  // lockScreen call is done.
  Ref<Object> keep = holdDuringCall(this);
  if (_controller) {
    // The creature's running timeline is stopped while the controller still points to it, and only
    // then are the pointer and the controller dropped.
    if (_controller->_gulpo != nullptr && _controller->_gulpo->getCurrentTimeline() != nullptr) {
      _controller->_gulpo->stopCurrentTimeline();
    }
    _controller->_gulpo = nullptr;
    _controller = nullptr;
  }
  // Parts that were never built or are already gone are skipped, so the clean-up works from
  // whatever stage the sequence has reached.
  for (const char* name : {"letter_particles", "letter", "teaserLevel", "gulpoMagic"}) {
    removeDescendantWithName(name);
  }
  if (getChild(PROMO_POPUP_SLOT) != nullptr) removeChildWithID(PROMO_POPUP_SLOT);
  // The level's won handling runs once per win: a popup opened from the
  // result panel ends here without it.
  if (heldWin_ && _cGame != nullptr) {
    // Cleared before the call, so that a clean-up started from inside levelWonHandler cannot run
    // the won handling a second time.
    heldWin_ = false;
    _cGame->levelWonHandler();
  }
  // Comes last to make the result panel touchable again, undoing what takeWinOver or an opened
  // popup switched off.
  lockScreen(false);
}

void CrossPromoKvb3View::removeDescendantWithName(const char* name) {
  // The element found may sit deeper than the view's direct children, so it is removed through its
  // own parent.
  BaseElement* found = getChildWithName(name);
  if (found != nullptr && found->parent != nullptr) found->parent->removeChild(found);
}

// Null while no popup is open, so callers have to test the result.
BaseElement* CrossPromoKvb3View::popupSlot() { return getChild(PROMO_POPUP_SLOT); }
