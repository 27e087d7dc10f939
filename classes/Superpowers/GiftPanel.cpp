/*
 * Builds the panel shared by the gift popups from top to bottom: picture, title, message, button.
 * Each position hangs on the panel or on an element placed before it, so the order of the steps
 * matters. The caller gets the finished panel and adds it to its popup.
 */
#include "classes/Superpowers/GiftPanel.h"

#include <algorithm>

#include "classes/popups/PopupPanel.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "classes/widgets/QuadPictures.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr float kHeight = 250;
constexpr float kTitleY = 110;
constexpr float kTitleWidth = 270;
constexpr float kMessageWidth = 250;
constexpr int kOkLabel = 32;

}  // namespace

Ref<BaseElement> createGiftPanel(const std::string& title, const std::string& message,
                                 ButtonDelegate* delegate) {
  Ref<BaseElement> panel = createPopupPanel(byDeviceScale(kHeight));
  // Keeps the tablet's horizontal stretch, set next, from distorting the picture, texts and
  // button.
  panel->passTransformationsToChilds = false;
  if (IS_IPAD) panel->scaleX = 1.3f;

  Ref<BaseElement> picture = quadPicture(MenuArt::BOOSTER_POPUP, 0);
  picture->setAnchors(TOP | HCENTER);
  panel->addChild(picture.get());

  Ref<Text> heading = Text::createWithFontAndString(MenuArt::BIG_FONT, title);
  heading->setAlignment(HCENTER);
  heading->setAnchorParentAnchor(CENTER, TOP | HCENTER);
  heading->y = byDeviceScale(kTitleY);
  // No wider than the paper leaves room for (the tablet's panel is wider).
  const float headingRoom = std::min(byDeviceScale(kTitleWidth), popupTextRoom() * panel->scaleX);
  // A title 360 wide with room for 270 is scaled by 0.75, while one that fits keeps its size.
  if (heading->width > headingRoom) heading->setScale(headingRoom / heading->width);
  panel->addChild(heading.get());

  Ref<Text> text = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  text->setAlignment(HCENTER);
  text->setStringAndWidth(message, byDeviceScale(kMessageWidth));
  text->setAnchorParentAnchor(CENTER, TOP | HCENTER);
  text->y = (panel->height + heading->y - byDeviceScale(40)) / 2;
  panel->addChild(text.get());

  // The id 0 has to equal BUTTON_OK of the popups that use this panel, because they ignore other
  // ids and OK is their way out.
  Ref<GenericButton> ok = MenuButtons::createShortButtonWithTextIDDelegate(
      gameString(gameStringID(kOkLabel)), 0, delegate);
  ok->setAnchorParentAnchor(CENTER, BOTTOM | HCENTER);
  // y grows downwards, so the negative value lifts the button from the bottom edge.
  ok->y = -byDeviceScale(10);
  panel->addChild(ok.get());
  return panel;
}
