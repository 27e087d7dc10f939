/*
 * Builds the hint popup in its constructor and turns a button press into calls on the level
 * controller. The type picks the texts, makePanel gives the panel with its gift, and the message
 * is then fitted into the space that the gift and the hint button leave. That is why the hint
 * button gets its position before the message is laid out. A press is logged, hides the popup,
 * gives the level back and, for the hint button, asks for the hint last.
 */
#include "classes/hints/HintPopup.h"

#include <algorithm>
#include <string>

#include "classes/hints/HintPopupDelegate.h"
#include "classes/popups/PopupPanel.h"
#include "classes/progress/KVBPreferences.h"
#include "classes/services/AnalyticsEvents.h"
#include "classes/services/GameRoot.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/VerticallyTiledImage.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kPanelResource = 13;
constexpr int kPanelTop = 7;
constexpr int kPanelCentre = 6;
constexpr int kPanelBottom = 5;
constexpr float kPanelHeight = 180;
constexpr float kPanelScaleX = 0.9f;
constexpr float kPanelX = 10;
constexpr int kGiftResource = 242;
constexpr int kCloseResource = 21;
constexpr int kCloseQuad = 38;
constexpr int kPromotionText = 0xD5;
constexpr int kPromotionButton = 0xD6;
constexpr float kTextHeight = 140;
// The panel's cardboard above its paper.
constexpr float kFrameAbovePaper = 10;
constexpr float kButtonY = -7;

float scale() { return static_cast<float>(deviceScale()); }

// The current level as the events name it: "box_level".
std::string currentLevel() {
  const GameRoot& root = GameRoot::current();
  return std::to_string(root.getPack()) + "_" + std::to_string(root.getLevel());
}

}  // namespace

HintPopupType HintPopup::notifyRestartedPackLevel(int box, int level) {
  return HintOffer::shared().notifyRestartedPackLevel(box, level);
}

HintPopup::HintPopup(int popupType, HintPopupDelegate* controller)
    : gameController(controller), type(popupType) {
  std::string text;
  std::string buttonText;
  // Another type still gets the panel and both buttons, only with empty texts and without the
  // "shown" event.
  if (type == HINT_POPUP_PROMOTION) {
    text = gameString(gameStringID(kPromotionText));
    buttonText = gameString(gameStringID(kPromotionButton));
    AnalyticsEvents::current().logEvent("CUSTOM_PROMOLEVSCR_SHOWN",
                                        {{"level", PlistValue(currentLevel())}});
  } else {
    reportAssertion("No hint popup of type " + std::to_string(type));
  }
  Ref<BaseElement> gift;
  // Sets gift as well; it stays empty when the picture cannot be made, and the message layout
  // below allows for that.
  Ref<BaseElement> panel = makePanel(gift);

  Ref<GenericButton> close = MenuButtons::createRoundPopupButtonWithResQuadButtonIDDelegate(
      kCloseResource, kCloseQuad, CLOSE_BUTTON, this);
  close->setAnchors(CENTER);
  // The button is a child of the popup, not of the panel, so the panel's scale has to be worked in
  // by hand: a panel 300 wide at device scale 1 gives 150 * 0.9 - 10 = 125.
  close->x = panel->width / 2 * kPanelScaleX - 10 * scale();
  close->y = 14 * scale() - panel->height / 2 * panel->scaleY;
  addChild(close.get());

  Ref<GenericButton> action =
      MenuButtons::createButtonWithTextIDDelegateScaleText(buttonText, HINT_BUTTON, this, true);
  action->anchor = CENTER;
  action->parentAnchor = HCENTER | BOTTOM;
  action->y = kButtonY * scale();
  action->setScale(1);

  if (Ref<Text> message = Text::createWithFontAndString(MenuArt::SMALL_FONT, text)) {
    // The paper right of the gift and above the button, a margin clear of
    // them and of the frame, is the message's room: it fills the room's
    // width, or its height up to 140 points.
    const float paperRight = popupPaperWidth() * kPanelScaleX / 2;
    // The gift's x is its centre, so half its width leads to its right edge. Without a gift the
    // room starts at the paper's left edge.
    const float left = (gift ? gift->x + gift->width / 2 : -paperRight) + popupTextMargin();
    const float right = paperRight - popupTextMargin();
    const float top = -panel->height / 2 + byDeviceScale(kFrameAbovePaper) + popupTextMargin();
    // The button's centre lies action->y from the panel's bottom edge: with a panel 180 high, a
    // button 60 high and y = -7, its top is at 90 - 7 - 30 = 53, and the margin comes off that.
    const float bottom = panel->height / 2 + action->y - action->height / 2 - popupTextMargin();
    message->setAnchors(CENTER);
    message->setAlignment(HCENTER);
    message->x = (left + right) / 2;
    message->y = (top + bottom) / 2;
    message->setWidth(right - left);
    // Measured only after setWidth, as the line breaks decide both sizes. The floor of 1 keeps an
    // empty text from dividing by zero below.
    const float width = std::max(message->getRealWidth(), 1.0f);
    const float height = std::max(message->height, 1.0f);
    const float highest = std::min(kTextHeight * scale(), bottom - top);
    // The tighter side decides: a text 200 by 160 in a room 200 wide and 100 high gets min(1,
    // 0.625) = 0.625.
    message->setScale(std::min((right - left) / width, highest / height));
    panel->addChild(message.get());
  }
  panel->addChild(action.get());
}

// The tiled panel in the middle of the screen with the gift at its top.
Ref<BaseElement> HintPopup::makePanel(Ref<BaseElement>& giftPicture) {
  Ref<VerticallyTiledImage> panel = Image::createWithResID<VerticallyTiledImage>(kPanelResource);
  panel->setTileVerticallyTopCenterBottom(kPanelTop, kPanelCentre, kPanelBottom);
  panel->setAnchors(TOP | HCENTER);
  panel->setHeight(static_cast<int>(kPanelHeight * scale()));
  panel->y = (SCREEN_HEIGHT - kPanelHeight * scale()) / 2;
  // Keeps the panel's 0.9 squeeze off the gift, message and button. Their layout therefore
  // multiplies the paper's width by kPanelScaleX itself.
  panel->passTransformationsToChilds = false;
  panel->scaleX = kPanelScaleX;
  panel->x = kPanelX * scale();
  addChild(panel.get());

  if (Ref<Image> gift = Image::createWithResIDQuad(kGiftResource, 0)) {
    gift->setAnchors(TOP | HCENTER);
    gift->x = -100 * scale();
    gift->y = -10 * scale();
    panel->addChild(gift.get());
    giftPicture = Ref<BaseElement>(gift.get());
  }
  return panel;
}

void HintPopup::onButtonPressed(int buttonID) {
  if (buttonID == CLOSE_BUTTON || buttonID == HINT_BUTTON) {
    AnalyticsEvents::current().logEvent(
        buttonID == CLOSE_BUTTON ? "CUSTOM_HINTPROMOLEVSCR_CLOSED" : "CUSTOM_HINTPROMOLEVSCR_USED",
        {{"level", PlistValue(currentLevel())},
         {"times", PlistValue(KVBPreferences::getHintPopupTimes())},
         {"times_session", PlistValue(KVBPreferences::getHintPopupSessionTimes())}});
  }
  // Reached for an unknown button ID too, which closes the popup without an event. With no
  // controller, closing is all that happens.
  hidePopup();
  if (gameController == nullptr) return;
  // The level is given back first: a hint that must be bought first opens
  // the shop, which holds the level again until it closes.
  gameController->superpowersPopupClosed();
  if (buttonID == HINT_BUTTON) gameController->useHints();
}
