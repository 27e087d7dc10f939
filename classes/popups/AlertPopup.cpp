/*
 * Builds a message panel sized to its contents and reports which button closed it. The constructor
 * stacks the title and message in a column, hangs the button block below, and adds up both heights
 * for the panel. Each button carries its index in the list as its id, and that index comes back
 * through onButtonPressed to the callback.
 */
#include "classes/popups/AlertPopup.h"

#include "classes/popups/PopupPanel.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kOkLabel = 32;

Ref<Text> wrappedText(int font, const std::string& text, float width) {
  Ref<Text> element = Text::createWithFontAndString(font, "");
  element->setAlignment(HCENTER);
  element->setStringAndWidth(text, width);
  return element;
}

// Side by side as short buttons, or as long buttons one below the other when
// three or more would not fit across the panel.
Ref<BaseElement> buttonBlock(const std::vector<std::string>& titles, ButtonDelegate* delegate) {
  std::vector<Ref<GenericButton>> buttons;
  const bool across = titles.size() <= 2;
  for (size_t i = 0; i < titles.size(); ++i) {
    const int index = static_cast<int>(i);
    buttons.push_back(across ? MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
                                   titles[i], 1, index, delegate)
                             : MenuButtons::createButtonWithTextAutoScaleFromIDDelegate(
                                   titles[i], 1, index, delegate));
  }
  if (across) return createButtonRow(byArt(20, 40), buttons);
  // Reached with three or more titles only, so front() exists here.
  Ref<VBox> column = create<VBox>(byDevice(10, 20, 40), HCENTER, buttons.front()->width);
  for (const Ref<GenericButton>& button : buttons) column->addChild(button.get());
  column->setAnchors(BOTTOM | HCENTER);
  return column;
}

}  // namespace

AlertPopup::AlertPopup(const std::string& title, const std::string& message,
                       std::vector<std::string> buttons,
                       std::function<void(int buttonIndex)> onDismiss)
    : onDismiss_(std::move(onDismiss)) {
  // Without this an empty list would leave the popup with no button to close it; pressing the
  // added one reports index 0.
  if (buttons.empty()) buttons.push_back(gameString(gameStringID(kOkLabel)));
  const float step = byDevice(30, 60, 120);
  Ref<VBox> column = create<VBox>(byDevice(10, 20, 40), HCENTER, popupPanelWidth() - step);
  column->setAnchors(TOP | HCENTER);
  column->y = step;
  if (!title.empty())
    column->addChild(wrappedText(MenuArt::BIG_FONT, title, popupTextRoom()).get());
  if (!message.empty()) {
    column->addChild(wrappedText(MenuArt::SMALL_FONT, message, popupTextRoom()).get());
  }
  Ref<BaseElement> block = buttonBlock(buttons, this);
  // The block hangs from the panel's bottom edge, so a negative y lifts it by half a step.
  block->y = -step / 2;
  // The 2.5 steps are the space around the two blocks. With a step of 60 that is 150: 60 above the
  // column, 30 below the buttons, and the remaining 60 between them.
  Ref<BaseElement> panel = createPopupPanel(column->height + block->height + 2.5f * step);
  panel->addChild(column.get());
  panel->addChild(block.get());
  addChild(panel.get());
}

void AlertPopup::onButtonPressed(int buttonIndex) {
  // The buttons can be pressed again until the popup is gone, so the flag makes sure that the
  // callback runs at most once.
  if (dismissed_) return;
  dismissed_ = true;
  hidePopup();
  if (onDismiss_) {
    // The callback may show another alert or drop this one.
    Ref<AlertPopup> keep(this);
    onDismiss_(buttonIndex);
  }
}
