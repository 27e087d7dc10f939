#pragma once

#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

// Told which button of a question popup was pressed.
class QuestionPopupDelegate {
public:
  virtual ~QuestionPopupDelegate() = default;
  virtual void onButtonPressed(int buttonID) = 0;
};

// A plain modal question: a text and a row of buttons, each text given as a
// string id (string table in the high 16 bits, entry in the low 16 bits).
// It stands in for the game's popup element until that exists: it records
// what is asked and passes a press on to its delegate; the screen it is
// added to draws nothing of it.
class QuestionPopup : public Object {
public:
  struct Button {
    int textID;
    int buttonID;
  };

  // The delegate is not retained; its owner outlives the popup's screen.
  QuestionPopup(std::string name, int textID, std::vector<Button> buttons,
                QuestionPopupDelegate* delegate);

  const std::string& name() const { return name_; }
  int textID() const { return textID_; }
  const std::vector<Button>& buttons() const { return buttons_; }
  bool isShown() const { return shown_; }

  void showPopup() { shown_ = true; }
  void hidePopup() { shown_ = false; }

  // What a touch on the button does: tells the delegate. An id the popup
  // does not have is reported and ignored.
  void pressButton(int buttonID);

private:
  std::string name_;
  int textID_;
  std::vector<Button> buttons_;
  QuestionPopupDelegate* delegate_;
  bool shown_ = false;
};
