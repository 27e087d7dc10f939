#pragma once

#include <string>
#include <vector>

#include "classes/popups/Popup.h"
#include "tillerkit/visual/ButtonDelegate.h"
#include "tillerkit/visual/ScrollableContainer.h"

// A popup that lists rows under a title and a line about them, on a panel as
// high as the screen allows; the rows scroll when there are more than the
// panel holds. Its OK button closes it. The rows are built by the caller, as
// wide as rowWidth().
class ListPopup : public Popup, public ButtonDelegate {
public:
  ListPopup(const std::string& title, const std::string& summary,
            const std::vector<Ref<BaseElement>>& rows);

  // The width of the list on this device.
  static float rowWidth();

  void onButtonPressed(int buttonID) override;

  ScrollableContainer* list = nullptr;  // owned by the panel
  BaseElement* rows = nullptr;          // the column of rows, owned by the list
};
