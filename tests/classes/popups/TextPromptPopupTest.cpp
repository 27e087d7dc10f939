#include "classes/popups/TextPromptPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classes/widgets/MenuArtFixture.h"
#include "tillerkit/core/TextInputFocus.h"

namespace {

// A prompt over the phone's menu art; its answers are recorded.
class TextPromptPopupTest : public ::testing::Test {
protected:
  Ref<TextPromptPopup> prompt(AlertKeyboard keyboard) {
    TextAlertRequest request;
    request.message = "Your number";
    request.buttons = {"Send", "Cancel"};
    request.placeholder = "+44";
    request.keyboard = keyboard;
    request.onAnswer = [this](int button, const std::string& text) {
      answers.emplace_back(button, text);
    };
    return create<TextPromptPopup>(request);
  }

  MenuArtScope art;
  std::vector<std::pair<int, std::string>> answers;
};

// The field takes the keyboard while it is up and keeps to its keyboard's
// characters; return submits what was typed.
TEST_F(TextPromptPopupTest, TypingFillsTheFieldAndReturnSubmits) {
  Ref<TextPromptPopup> popup = prompt(AlertKeyboard::PhonePad);
  ASSERT_EQ(TextInputFocus::current(), popup.get());
  TextInputFocus::current()->insertText("+49 15a1");
  EXPECT_EQ(popup->typed(), "+49151");
  popup->deleteBackward();
  EXPECT_EQ(popup->typed(), "+4915");
  popup->returnPressed();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::make_pair(0, std::string("+4915")));
  // Closed: the keyboard goes nowhere, and a second press changes nothing.
  EXPECT_EQ(TextInputFocus::current(), nullptr);
  popup->onButtonPressed(1);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(TextPromptPopupTest, EachKeyboardKeepsToItsCharacters) {
  const struct {
    AlertKeyboard keyboard;
    const char* typed;
    const char* kept;
  } cases[] = {
      {AlertKeyboard::EmailAddress, "ann @ex.org\t", "ann@ex.org"},
      {AlertKeyboard::PhonePad, "+1 (555) 0100", "+15550100"},
      {AlertKeyboard::Default, "Ann \xC3\xA9", "Ann \xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Ref<TextPromptPopup> popup = prompt(c.keyboard);
    popup->insertText(c.typed);
    EXPECT_EQ(popup->typed(), c.kept);
  }
  // A character of several bytes is deleted whole; escape dismisses.
  Ref<TextPromptPopup> popup = prompt(AlertKeyboard::Default);
  popup->insertText("a\xC3\xA9");
  popup->deleteBackward();
  EXPECT_EQ(popup->typed(), "a");
  popup->insertText(std::string(200, 'x'));
  EXPECT_EQ(popup->typed().size(), TextPromptPopup::MAX_LENGTH);
  popup->escapePressed();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].first, 1);
}

}  // namespace
