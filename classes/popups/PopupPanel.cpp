/*
 * Supplies the shared measures and building blocks of popup layouts. The widths start from the
 * panel art: the widest piece gives the panel, a fixed share of it the paper, and the paper less
 * two margins the room for text. createQuestionPanel puts the pieces together, with a centred
 * message column over a row from createButtonRow.
 */
#include "classes/popups/PopupPanel.h"

#include <algorithm>
#include <cmath>

#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/VerticallyTiledImage.h"
#include "tillerkit/visual/font/Text.h"

Ref<BaseElement> createPopupPanel(float height) {
  const int evenHeight = static_cast<int>(std::ceil(height));
  Ref<VerticallyTiledImage> panel = Image::createWithResID<VerticallyTiledImage>(MenuArt::POPUP);
  if (!panel) {
    Ref<BaseElement> empty = create<BaseElement>();
    // Rounds up to an even number, as 301 + 1 = 302, so that callers can lay out against a height
    // even without the art.
    empty->height = static_cast<float>(evenHeight + evenHeight % 2);
    empty->setAnchors(CENTER);
    return empty;
  }
  panel->setTileVerticallyTopCenterBottom(MenuArt::PANEL_TOP, MenuArt::PANEL_CENTER,
                                          MenuArt::PANEL_BOTTOM);
  panel->setHeight(evenHeight);
  panel->setAnchors(CENTER);
  return panel;
}

float popupPanelWidth() {
  float widest = 0;
  // The pieces may differ in width, so all three are measured.
  for (int piece : {MenuArt::PANEL_TOP, MenuArt::PANEL_CENTER, MenuArt::PANEL_BOTTOM}) {
    widest = std::max(widest, getQuadSize(MenuArt::POPUP, piece).x);
  }
  return widest;
}

// The paper spans columns 10.5 to 277.5 of the panel's 288.
float popupPaperWidth() { return popupPanelWidth() * (267.0f / 288); }

float popupTextMargin() { return byDeviceScale(8); }

float popupTextRoom() { return popupPaperWidth() - 2 * popupTextMargin(); }

Ref<HBox> createButtonRow(float gap, const std::vector<Ref<GenericButton>>& buttons) {
  // front() must not be called on an empty vector; a row without buttons gets height 0.
  const float rowHeight = buttons.empty() ? 0 : buttons.front()->height;
  Ref<HBox> row = create<HBox>(gap, VCENTER, rowHeight);
  row->setAnchors(BOTTOM | HCENTER);
  std::vector<GenericButton*> labelled;
  for (const Ref<GenericButton>& button : buttons) {
    row->addChild(button.get());
    labelled.push_back(button.get());
  }
  // Runs once all the buttons are collected, since the shared scale has to suit every label in the
  // row.
  MenuButtons::shareLabelScale(labelled);
  return row;
}

BaseElement* buttonLabel(GenericButton& button, int state) {
  // A button without a picture for this state gives null, so callers must check the result.
  BaseElement* picture = button.getChild(state);
  return picture != nullptr ? picture->getChild(0) : nullptr;
}

Ref<BaseElement> createQuestionPanel(float height, const std::string& message,
                                     const std::vector<Ref<GenericButton>>& buttons,
                                     float gapAboveInLines) {
  const float step = byDevice(30, 60, 120);
  Ref<BaseElement> panel = createPopupPanel(height);
  Ref<VBox> column = create<VBox>(step, HCENTER, std::trunc(panel->width - step));
  column->setAnchors(CENTER);
  Ref<Text> text = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  text->setAlignment(HCENTER);
  text->setStringAndWidth(message, popupTextRoom());
  // The offset is in multiples of the wrapped text's height, so the text must be set first: 0.5
  // with a text 80 high gives 40.
  column->addChildWithAdditionalOffset(text.get(), gapAboveInLines * text->height);
  Ref<HBox> row = createButtonRow(byArt(20, 40), buttons);
  // The column is centred in the panel and the row takes up the bottom; a row 60 high moves the
  // column up by 30, to the middle of the space left above it.
  column->y -= row->height / 2;
  panel->addChild(column.get());
  panel->addChild(row.get());
  return panel;
}
