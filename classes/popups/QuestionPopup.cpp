/*
 * Keeps what a question asks and forwards a press to its delegate once the id is found among its
 * buttons.
 */
#include "classes/popups/QuestionPopup.h"

#include <algorithm>

#include "tillerkit/base/Diagnostics.h"

QuestionPopup::QuestionPopup(std::string name, int textID, std::vector<Button> buttons,
                             QuestionPopupDelegate* delegate)
    : name_(std::move(name)), textID_(textID), buttons_(std::move(buttons)), delegate_(delegate) {}

void QuestionPopup::pressButton(int buttonID) {
  bool known = std::any_of(buttons_.begin(), buttons_.end(),
                           [buttonID](const Button& b) { return b.buttonID == buttonID; });
  if (!known) {
    reportAssertion("the question popup has no button " + std::to_string(buttonID));
    return;
  }
  // The delegate may close the popup, which can drop the last reference.
  Ref<QuestionPopup> keep(this);
  // The popup does not hide itself on a press; closing is left to the delegate. Without a delegate
  // the press has no effect.
  if (delegate_) delegate_->onButtonPressed(buttonID);
}
