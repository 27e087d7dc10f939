#pragma once

#include <string>
#include <vector>

#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/HBox.h"

// The pieces the game's popups are laid out with.

// The panel of every popup: the popup texture's top, tiled centre and bottom
// pieces, `height` high (made even), centred in its parent. An empty element
// of that height when the texture is missing (reported).
Ref<BaseElement> createPopupPanel(float height);

// The width of the panel: its widest piece.
float popupPanelWidth();

// The width of the panel's paper, inside its cardboard frame.
float popupPaperWidth();

// The room a line of text has across the panel's paper: the paper less a
// margin on either side, so that no letter comes near the frame.
float popupTextRoom();
// That margin: 8 points of the base phone.
float popupTextMargin();

// A row of buttons, `gap` apart and centred on one line, as high as the
// first button, hanging from the bottom centre of its parent; their labels
// share one size.
Ref<HBox> createButtonRow(float gap, const std::vector<Ref<GenericButton>>& buttons);

// The label of a text button: child 0 of its up or down picture.
BaseElement* buttonLabel(GenericButton& button, int state);

// A question on a panel `height` high: the message wrapped in the small font
// to the paper's text room, in a centred column narrower than the panel by
// the device step (30 / 60 / 120), `gapAboveInLines` times its height below
// the column's top, over a row of the buttons at the panel's bottom; the
// column moves up by half the row's height so that the two share the panel.
Ref<BaseElement> createQuestionPanel(float height, const std::string& message,
                                     const std::vector<Ref<GenericButton>>& buttons,
                                     float gapAboveInLines = 0);
