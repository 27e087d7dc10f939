#include <array>
#include <string>

#include "classes/menu/MapPickerController.h"
#include "classes/menu/MenuController.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/Rollbar.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

// The age question before the first game, and the intro movie that leads
// into the first level. The root controller decides when the question is
// asked (KVBRootControllerAgeGate.cpp); the popup, its number wheel and the
// answer are the menu's.

namespace {

// Countries where the age question is asked.
constexpr std::array<const char*, 3> kAgeQuestionCountries = {"US", "UM", "VI"};
constexpr const char* kHideShareKey = "VIEW_VIDEO_SELECTOR_hide_share";
constexpr int kAdultAge = 13;
constexpr int kOldestAge = 99;
// Places in the age popup's art.
constexpr int kWheelFrame = 0;
constexpr int kBalloon = 5;
constexpr int kLinkUp = 6;
constexpr int kLinkDown = 7;
constexpr int kOkPlace = 8;
constexpr int kBalloonTextPlace = 9;
constexpr int kTitlePlace = 10;
// Texts.
constexpr int kOk = 32;
constexpr int kAgeTitle = 208;
constexpr int kAgeMessage = 209;

Ref<Text> placedText(int font, int textID, float widthFactor, float scale, int place) {
  const Vector size = getQuadSize(MenuArt::AGE_POPUP, place);
  Ref<Text> text = Text::createWithFontAndString(font, "");
  text->setAlignment(HCENTER);
  text->setStringAndWidth(gameString(gameStringID(textID)), widthFactor * size.x);
  text->setScale(scale);
  setElementPositionWithQuadOffset(text.get(), MenuArt::AGE_POPUP, place);
  text->parentAnchor = TOP | LEFT;
  return text;
}

// The balloon's message in the middle of its place in the balloon, wrapped
// to the place's width at three quarters of its size, smaller only when its
// lines would be higher than the place.
Ref<Text> balloonMessage() {
  constexpr float kScale = 0.75f;
  const Vector place = getQuadSize(MenuArt::AGE_POPUP, kBalloonTextPlace);
  Ref<Text> message = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  message->setName("baloonText");
  message->setAlignment(HCENTER);
  message->setStringAndWidth(gameString(gameStringID(kAgeMessage)), place.x / kScale);
  message->setScale(message->height * kScale > place.y ? place.y / message->height : kScale);
  setElementPositionWithQuadCenter(message.get(), MenuArt::AGE_POPUP, kBalloonTextPlace);
  message->anchor = CENTER;
  message->parentAnchor = TOP | LEFT;
  return message;
}

Ref<GenericButton> linkButton(ButtonDelegate* delegate) {
  Ref<Image> up = Image::createWithResIDQuad(MenuArt::AGE_POPUP, kLinkUp);
  Ref<Image> down = Image::createWithResIDQuad(MenuArt::AGE_POPUP, kLinkDown);
  up->setAnchors(CENTER);
  down->setAnchors(CENTER);
  Ref<GenericButton> link =
      create<GenericButton>(up.get(), down.get(), static_cast<int>(MENU_BUTTON_AGE_GATE_LINK));
  link->setDelegate(delegate);
  setElementPositionWithQuadCenter(link.get(), MenuArt::AGE_POPUP, kLinkUp);
  link->anchor = CENTER;
  link->parentAnchor = TOP | LEFT;
  return link;
}

}  // namespace

bool MenuController::shouldHideAgeRestrictions() {
  if (KVBPreferences::isAgeRestrictionsProcessed()) return true;
  const std::string country = Device::getCountryISOCode();
  for (const char* asked : kAgeQuestionCountries) {
    if (country == asked) return false;
  }
  return true;
}

bool MenuController::showAgeRestricions() {
  Ref<BluePopup> agePopup = createAgeRestrictionsPopup();
  View* view = activeView();
  if (!agePopup || view == nullptr) {
    roll = nullptr;
    reportAssertion("The age question cannot be shown");
    return false;
  }
  popup = agePopup;
  view->addChild(popup.get());
  AnalyticsEvents::current().logEvent("COPPA_SCREEN_SHOWN",
                                      {{"age", KVBPreferences::userCoppaAge()}});
  return true;
}

// The popup's picture holds everything, placed by the quads of the art.
Ref<BluePopup> MenuController::createAgeRestrictionsPopup() {
  Ref<BluePopup> agePopup = create<BluePopup>();
  agePopup->setName("agePopup");
  Ref<Image> picture = Image::createWithResIDQuad(MenuArt::AGE_POPUP_BACKGROUND, 0);
  Ref<Image> balloon = Image::createWithResIDQuad(MenuArt::AGE_POPUP, kBalloon);
  // An empty popup would dim the menu and swallow every touch.
  if (!picture || !balloon) return nullptr;  // reported by the look-ups
  picture->setAnchors(CENTER);
  picture->parentAnchor = CENTER;
  agePopup->addChild(picture.get());

  balloon->setName("baloon");
  setElementPositionWithQuadOffset(balloon.get(), MenuArt::AGE_POPUP, kBalloon);
  balloon->parentAnchor = TOP | LEFT;
  picture->addChild(balloon.get());

  Ref<Text> title = placedText(MenuArt::BIG_FONT, kAgeTitle, 1.5f, 0.65f, kTitlePlace);
  title->x -= getQuadSize(MenuArt::AGE_POPUP, kTitlePlace).x / 4;
  picture->addChild(title.get());

  picture->addChild(balloonMessage().get());

  Ref<Rollbar> wheel = create<Rollbar>();
  wheel->setName("agePicker");
  setElementPositionWithQuadOffset(wheel.get(), MenuArt::AGE_POPUP, kWheelFrame);
  wheel->parentAnchor = TOP | LEFT;
  picture->addChild(wheel.get());
  roll = wheel.get();

  picture->addChild(linkButton(this).get());

  Ref<GenericButton> ok =
      createShortButtonWithTextIDDelegate(gameString(gameStringID(kOk)), MENU_BUTTON_AGE_OK, this);
  ok->setName("okAgePopup");
  setElementPositionWithQuadOffset(ok.get(), MenuArt::AGE_POPUP, kOkPlace);
  ok->parentAnchor = TOP | LEFT;
  ok->x -= byDevice(4, 8, 16);
  picture->addChild(ok.get());
  return agePopup;
}

int MenuController::getSelectedAge() const { return roll != nullptr ? roll->getIndex() + 1 : 0; }

// The OK button takes touches only while the wheel rests on an age, and
// shows it by being half transparent otherwise.
void MenuController::updateAgeGateButton() {
  if (roll == nullptr || !popup) return;
  if (BaseElement* ok = popup->getChildWithName("okAgePopup")) {
    const int age = getSelectedAge();
    ok->touchable = age >= 1 && age <= kOldestAge;
    ok->color = {1, 1, 1, ok->touchable ? 1.0f : 0.5f};
  }
}

void MenuController::answerAgeQuestion() {
  const int age = getSelectedAge();
  if (age < 1 || age > kOldestAge) return;
  if (age >= kAdultAge) {
    KVBPreferences::turnAgeRestrictionsOff();
    GameRoot::current().startAdultTracking();
    recreateOptions();
    recreateDrawings();
    showSocialStripForAge();
  } else {
    KVBPreferences::sharedSetBooleanForKey(true, kHideShareKey);
  }
  KVBPreferences::setAgeRestrictionsProcessed();
  KVBPreferences::setUserCoppaAge(age);
  KVBPreferences::sharedSavePreferences();
  roll = nullptr;
  if (popup) popup->hidePopup();
  popup = nullptr;
  if (shouldPlayVideo()) playIntroVideo();
}

bool MenuController::shouldPlayVideo() {
  const int sessions = KVBPreferences::getGameSessionsCount();
  return sessions <= 1 && KVBPreferences::getAttemptsForPackLevel(0, 0) == 0;
}

// The movie leads straight into the first level: when it ends the map
// picker loads level 0 of box 0.
void MenuController::playIntroVideo() {
  pack = 0;
  level = 0;
  GameRoot& root = GameRoot::current();
  root.setPack(0);
  root.setLevel(0);
  // The level select is not built behind the movie: showing the movie lets
  // the selects' views and pictures go (closeSelectsUnlessShown), so it
  // would be built for nothing, in the frame that starts the movie. The menu
  // builds it when it shows it.
  root.setNextViewTransition(-1);
  if (MapPickerController* picker = mapPicker()) {
    picker->setAutoLoadMap(MapPickerController::getLevelNameForPackLevel(0, 0));
  }
  replayingIntroMovie = true;
  showView(MENU_VIEW_MOVIE);
  playIntroMovie();
}
