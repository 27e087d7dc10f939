/*
 * Builds the menu's popups, shows them over the active view and takes them down again. The box,
 * cartoon and daily reward popups are held in the popup member until popupDidFinish reports the
 * held one gone, while the game finished popup is held by a local and handed to the view. The
 * popups built here all carry one shared name, and closePopup uses it to find the one to hide. The
 * star label and openBox serve the same flow: a box that lacks stars leads to a popup with the
 * count, a box whose gate opens leads to its levels.
 */
#include <algorithm>
#include <cstdio>

#include "classes/menu/BoxStarGate.h"
#include "classes/menu/MenuController.h"
#include "classes/popups/PopupPanel.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/BoosterShopService.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/RichText.h"
#include "tillerkit/visual/font/Text.h"

// The menu's popups and the dispatch of their buttons.

namespace {

// closePopup looks for this name among the active view's children, so a popup without it can't be
// closed that way.
constexpr const char* kPopupName = "popup";
constexpr int kBoxSelectionArt = 125;
constexpr int kStar = 7;
constexpr int kBlueStar = 27;

// Texts.
constexpr int kCollect = 35;
// Like the other text constants, an index that goes through gameStringID first; it is not passed
// to gameString directly.
constexpr int kMoreStars = 36;
constexpr int kWinStarsMessage = 37;
constexpr int kGameFinished = 38;
constexpr int kStarsCount = 31;
constexpr int kWatch = 171;
constexpr int kNewCartoon = 172;
constexpr int kSisterApp = 252;
constexpr int kGameFinishedMore = 312;

Ref<Text> centredText(int font, const std::string& text) {
  Ref<Text> element = Text::createWithFontAndString(font, text);
  element->setAlignment(HCENTER);
  return element;
}

Ref<Text> wrappedText(int font, const std::string& text, float width) {
  // Created empty so that the alignment is already set when setStringAndWidth breaks the text into
  // lines.
  Ref<Text> element = Text::createWithFontAndString(font, "");
  element->setAlignment(HCENTER);
  element->setStringAndWidth(text, width);
  return element;
}

// The round close button near the top right corner of a centred panel.
Ref<GenericButton> closeButtonAtCorner(int buttonID, ButtonDelegate* delegate,
                                       const BaseElement& panel, Vector shift) {
  Ref<GenericButton> close = MenuButtons::createRoundPopupButtonWithResQuadButtonIDDelegate(
      MenuArt::POPUP, MenuArt::CANCEL_CROSS, buttonID, delegate);
  close->setAnchors(CENTER);
  // Measured from the centre, with the scale counted in: a panel 300 wide at scale 1 has its edge
  // at 150, and a shift of -24 puts the button's middle at 126. y grows downwards, so half the
  // height is subtracted to reach the top edge.
  close->x = shift.x + panel.width * panel.scaleX / 2;
  close->y = shift.y - panel.height * panel.scaleY / 2;
  return close;
}

}  // namespace

// The popup of a box whose season lacks stars. A box whose gate can open
// now (a count of zero or less) is opened rather than told it needs "-3"
// more stars.
void MenuController::showCantUnlockPopupForPack(int box) {
  const int missing = missingStarsForPack(box);
  // The gate is tried only when no star is missing, because && stops at the first false. If the
  // gate refuses, the popup below is shown even for a count of zero or less.
  if (missing <= 0 && runStarGateForPack(box)) {
    openBox(box);
    return;
  }
  popup = create<BluePopup>();
  popup->setDelegate(this);
  popup->setName(kPopupName);

  Ref<BaseElement> panel = createPopupPanel(byDevice(330, 660, 1320));
  popup->addChild(panel.get());
  // The negative offset pulls the rows closer together than their heights would put them.
  Ref<VBox> column = create<VBox>(byArt(-10, -20), HCENTER, panel->width);
  column->setAnchors(TOP | HCENTER);
  column->y = byDevice(30, 60, 120);
  column->addChild(centredText(MenuArt::BIG_FONT, gameString(gameStringID(kCollect))).get());
  char count[16];
  // The clamp matters when the gate refused: a count of -3 is shown as 0. The space keeps the
  // number off the star, and ten digits, the space and the terminator take 12 of the 16 bytes.
  std::snprintf(count, sizeof count, "%d ", std::max(missing, 0));
  column->addChild(createTextWithStar(count).get());
  column->addChild(centredText(MenuArt::BIG_FONT, gameString(gameStringID(kMoreStars))).get());
  column->addChild(
      wrappedText(MenuArt::SMALL_FONT, gameString(gameStringID(kWinStarsMessage)), byArt(250, 500))
          .get());
  panel->addChild(column.get());

  popup->addChild(closeButtonAtCorner(MENU_BUTTON_BOX_MISSING_OK, this, *panel,
                                      {byDevice(-24, -48, -96), byDevice(10, 20, 40)})
                      .get());
  if (View* view = getView(activeViewID())) view->addChildTopmost(popup.get());
  popup->showPopup();
}

void MenuController::showNewCartoonPopup() {
  popup = create<BluePopup>();
  popup->setDelegate(this);
  popup->setName(kPopupName);

  Ref<Text> message =
      wrappedText(MenuArt::SMALL_FONT, gameString(gameStringID(kNewCartoon)), popupTextRoom());
  Ref<GenericButton> watch = createButtonWithTextIDDelegate(gameString(gameStringID(kWatch)),
                                                            MENU_BUTTON_CARTOON_WATCH, this);
  // The button hangs by its bottom edge from the popup's centre, so its y can be given as half the
  // panel's height.
  watch->anchor = BOTTOM | HCENTER;
  watch->parentAnchor = CENTER;

  int h = static_cast<int>(message->height + watch->height + byDevice(30, 60, 120));
  // Made even so that half of it is a whole number where the button is placed: 301 becomes 302,
  // and the button's y is 151.
  h += h % 2;
  Ref<BaseElement> panel = createPopupPanel(static_cast<float>(h));
  panel->setAnchors(TOP | HCENTER);
  // Hung from the top, the panel is centred by half of the room left over: 200 high on a screen of
  // 480, it starts at 140.
  panel->y = (SCREEN_HEIGHT - static_cast<float>(h)) / 2;

  message->setAnchors(CENTER);
  // Raised from the centre to leave the lower part of the panel to the button.
  message->y -= byDevice(20, 40, 80);
  watch->y = static_cast<float>(h) / 2;  // its bottom edge on the panel's

  const Vector shift{byDeviceColumn(-24, -48, -40, -80), byDeviceColumn(10, 20, 16, 32)};
  popup->addChild(panel.get());
  popup->addChild(message.get());
  popup->addChild(watch.get());
  popup->addChild(closeButtonAtCorner(MENU_BUTTON_CARTOON_CLOSE, this, *panel, shift).get());
  if (View* view = getView(activeViewID())) view->addChildTopmost(popup.get());
  popup->showPopup();
}

// The column is filled before the panel is made, since the panel's height is taken from it. The
// popup isn't stored in the popup member; the view takes it as a child, and closePopup finds it
// there by name.
void MenuController::showGameFinishedPopup() {
  Ref<Popup> finished = create<Popup>();
  finished->setName(kPopupName);

  // The iPad gets the same panel stretched sideways, and the texts are wrapped to the stretched
  // width: a panel 300 wide gives them 390, less the margin.
  const float panelScaleX = IS_IPAD ? 1.3f : 1;
  const float panelWidth = popupPanelWidth() * panelScaleX;
  Ref<VBox> column = create<VBox>(byDevice(10, 20, 40), HCENTER, popupPanelWidth());
  column->setAnchors(CENTER);
  column->y = -byDevice(10, 20, 40);
  column->addChild(
      RichText::createWithStringAndBaseElementsBigFntSmallFntScaleFactorMaxWidthElements(
          gameString(gameStringID(kGameFinished)), MenuArt::BIG_FONT, MenuArt::SMALL_FONT, 1.0f,
          panelWidth - byDevice(40, 80, 160), nullptr)
          .get());
  column->addChild(
      RichText::createWithStringAndBaseElementsBigFntSmallFntScaleFactorMaxWidthElements(
          gameString(gameStringID(kGameFinishedMore)), MenuArt::BIG_FONT, MenuArt::SMALL_FONT, 0.9f,
          panelWidth - byDevice(60, 120, 240), nullptr)
          .get());
  column->addChildWithAdditionalOffset(quadPicture(MenuArt::GAME_FINISHED_ICON, 0).get(),
                                       byDevice(5, 10, 20));

  Ref<BaseElement> panel = createPopupPanel(column->height + byDevice(80, 160, 320));
  if (IS_IPAD) {
    panel->scaleX = panelScaleX;
    // Keeps the stretch to the panel itself; passed on, it would widen the letters and the button
    // as well.
    panel->passTransformationsToChilds = false;
  }
  panel->addChild(column.get());

  Ref<GenericButton> sister = createButtonWithTextIDDelegateScaleText(
      gameString(gameStringID(kSisterApp)), MENU_BUTTON_SISTER_APP, this, true);
  sister->setAnchors(BOTTOM | HCENTER);
  sister->y = byDevice(10, 20, 40);
  panel->addChild(sister.get());

  finished->addChild(panel.get());
  Ref<GenericButton> cancel =
      createCancelPopupButtonDelegate(MENU_BUTTON_GAME_FINISHED_CLOSE, this);
  cancel->setAnchors(TOP | RIGHT);
  // Pushed out over the corner, by a sixth of its width to the right and a quarter of its height
  // up.
  cancel->x += cancel->width / 6;
  cancel->y -= cancel->height / 4;
  finished->addChild(cancel.get());

  // The panel's width doesn't include its scale, so the drawn size is worked out here: 300 at 1.3
  // gives 390. The cancel button hangs from the top right corner of this size.
  finished->setSize({panel->width * panel->scaleX, panel->height});
  finished->showPopup();
  finished->setAnchors(CENTER);
  if (View* view = getView(activeViewID())) view->addChildTopmost(finished.get());
}

// Goes by name and not by the popup member, so it also reaches the game finished popup. The cast
// gives null for a missing child and for one that is no Popup, and both end in the assertion
// report. The member is left alone here; popupDidFinish clears it.
void MenuController::closePopup() {
  View* view = getView(activeViewID());
  auto* shown =
      view != nullptr ? dynamic_cast<Popup*>(view->getChildWithName(kPopupName)) : nullptr;
  if (shown == nullptr) {
    reportAssertion("the menu shows no popup to close");
    return;
  }
  shown->hidePopup();
}

void MenuController::showDailyRewardPopup(DailyReward* reward) {
  // Stored in the same member as the box and cartoon popups, so popupDidFinish releases it in the
  // same way.
  popup =
      BoosterShopService::current().openDailyReward(getView(activeViewID()), reward, this, this);
}

void MenuController::popupDidFinish(BluePopup* finished) {
  // The comparison keeps a late report from an earlier popup from dropping one that was shown
  // since.
  if (finished == popup.get()) popup = nullptr;
}

Ref<BaseElement> MenuController::createTextWithStar(const std::string& text) {
  const bool blueStars = KVBPreferences::atLeastOneBlueStarGained();
  // A text with a slash, such as "12/75", keeps the kStar picture at full size even after a blue
  // star was gained.
  const bool fraction = text.find('/') != std::string::npos;
  Ref<HBox> label = create<HBox>(0, VCENTER, byArt(50, 100));
  label->addChild(Text::createWithFontAndString(MenuArt::BIG_FONT, text).get());
  label->addChild(quadPicture(kBoxSelectionArt, blueStars && !fraction ? kBlueStar : kStar).get());
  const std::string countPrefix = gameString(gameStringID(kStarsCount)).substr(0, 2);
  // rfind from position 0 can match only at the very start, so this tests for a prefix: the first
  // two bytes of the kStarsCount text. A label that begins with them keeps its full size, while
  // another text without a slash, such as "12 ", shrinks to 0.8 beside the blue star.
  if (blueStars && text.rfind(countPrefix, 0) != 0 && !fraction) label->setScale(0.8f);
  return label;
}

void MenuController::openBox(int box) {
  // Set first, so that both calls below already find the new box in pack.
  pack = box;
  preLevelSelect();
  showView(MENU_VIEW_LEVEL_SELECT);
}
