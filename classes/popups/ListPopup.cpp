#include "classes/popups/ListPopup.h"

#include <cmath>

#include "classes/popups/PopupPanel.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr int kOkLabel = 32;
// Room kept above and below the panel, in base phone units.
constexpr float kScreenMargin = 30;

float step() { return byDevice(30, 60, 120); }

Ref<Text> wrappedText(int font, const std::string& text, float width) {
  Ref<Text> element = Text::createWithFontAndString(font, "");
  element->setAlignment(HCENTER);
  element->setStringAndWidth(text, width);
  return element;
}

}  // namespace

// The rows stand a step in from either side of the panel: clear of its
// frame, as the title is clear of its top.
float ListPopup::rowWidth() { return std::trunc(popupPanelWidth() - 2 * step()); }

ListPopup::ListPopup(const std::string& title, const std::string& summary,
                     const std::vector<Ref<BaseElement>>& shown) {
  const float gap = byDevice(10, 20, 40);
  const float panelHeight = SCREEN_HEIGHT - 2 * byDeviceScale(kScreenMargin);
  Ref<BaseElement> panel = createPopupPanel(panelHeight);

  Ref<VBox> head = create<VBox>(gap / 2, HCENTER, rowWidth());
  head->setAnchors(TOP | HCENTER);
  head->y = step();
  head->addChild(wrappedText(MenuArt::BIG_FONT, title, head->width).get());
  head->addChild(wrappedText(MenuArt::SMALL_FONT, summary, head->width).get());

  Ref<GenericButton> ok = MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
      gameString(gameStringID(kOkLabel)), 1, 0, this);
  ok->setAnchors(BOTTOM | HCENTER);
  ok->y = -step() / 2;

  // The rows' texts bring their own room above and below.
  Ref<VBox> column = create<VBox>(0, LEFT, rowWidth());
  for (const Ref<BaseElement>& row : shown) column->addChild(row.get());
  const float top = head->y + head->height + gap;
  const float bottom = step() / 2 + ok->height + gap;
  Ref<ScrollableContainer> scroll =
      create<ScrollableContainer>(rowWidth(), panel->height - top - bottom, column.get());
  scroll->shouldBounceVertically = true;
  scroll->setAnchors(TOP | HCENTER);
  scroll->y = top;
  list = scroll.get();
  rows = column.get();

  panel->addChild(head.get());
  panel->addChild(scroll.get());
  panel->addChild(ok.get());
  addChild(panel.get());
}

void ListPopup::onButtonPressed(int /*buttonID*/) {
  if (!isClosing()) hidePopup();
}
