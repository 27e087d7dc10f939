/*
 * Builds the prompt's panel in its constructor and then takes the text focus, so typing arrives
 * through the receiver methods and button presses through the delegate method. Edits change typed_
 * and then redraw the field from it. The first answer sets dismissed_, after which typing,
 * deleting and further presses are ignored, and then hands the text to the request's callback.
 */
#include "classes/popups/TextPromptPopup.h"

#include "classes/popups/PopupPanel.h"
#include "classes/widgets/DeviceValues.h"
#include "classes/widgets/GameStrings.h"
#include "classes/widgets/MenuArt.h"
#include "classes/widgets/MenuButtons.h"
#include "tillerkit/visual/VBox.h"
#include "tillerkit/visual/font/Text.h"

namespace {

constexpr float kPlaceholderAlpha = 0.5f;
constexpr int kOkLabel = 32;

Ref<Text> wrappedText(const std::string& text, float width) {
  Ref<Text> element = Text::createWithFontAndString(MenuArt::SMALL_FONT, "");
  element->setAlignment(HCENTER);
  element->setStringAndWidth(text, width);
  return element;
}

}  // namespace

TextPromptPopup::TextPromptPopup(const TextAlertRequest& request)
    : onAnswer_(request.onAnswer), keyboard_(request.keyboard), placeholder_(request.placeholder) {
  // The prompt has two buttons whatever the request gives: a single title "Send" becomes "Send"
  // and the OK label, and titles after the second are not used.
  std::vector<std::string> titles = request.buttons;
  while (titles.size() < 2) titles.push_back(gameString(gameStringID(kOkLabel)));
  const float step = byDevice(30, 60, 120);
  Ref<VBox> column = create<VBox>(byDevice(10, 20, 40), HCENTER, popupPanelWidth() - step);
  column->setAnchors(TOP | HCENTER);
  column->y = step;
  if (!request.title.empty()) column->addChild(wrappedText(request.title, column->width).get());
  if (!request.message.empty()) {
    column->addChild(wrappedText(request.message, column->width).get());
  }
  fieldWidth_ = column->width;
  // The field starts with the placeholder so that the column already includes its height when the
  // panel is sized below.
  field_ = wrappedText(placeholder_, fieldWidth_);
  column->addChild(field_.get());
  std::vector<Ref<GenericButton>> buttons;
  // The index doubles as the button id, so 0 and 1 here must stay in step with returnPressed and
  // escapePressed.
  for (int i = 0; i < 2; ++i) {
    buttons.push_back(MenuButtons::createShortButtonWithTextAutoScaleFromIDDelegate(
        titles[static_cast<size_t>(i)], 1, i, this));
  }
  Ref<BaseElement> row = createButtonRow(byArt(20, 40), buttons);
  row->y = -step / 2;
  // Read after the column is filled, since its height depends on its children. The 2.5 steps are
  // the one above the column, the half step the row is shifted by and one between them: with a
  // step of 30 that is 30 + 15 + 30 = 75.
  Ref<BaseElement> panel = createPopupPanel(column->height + row->height + 2.5f * step);
  panel->addChild(column.get());
  panel->addChild(row.get());
  addChild(panel.get());
  showField();
  TextInputFocus::set(this);
}

// A prompt destroyed without an answer still holds the focus, which would then point at a dead
// object.
TextPromptPopup::~TextPromptPopup() { TextInputFocus::release(this); }

// Judges a single byte. The e-mail keyboard takes 0x21 to 0x7e, so the bytes of accented letters
// are dropped, while the default one refuses just control characters such as a line break.
bool TextPromptPopup::accepts(unsigned char c) const {
  switch (keyboard_) {
    case AlertKeyboard::PhonePad: return (c >= '0' && c <= '9') || c == '+';
    case AlertKeyboard::EmailAddress: return c > ' ' && c < 0x7f;
    case AlertKeyboard::Default: return c >= ' ' && c != 0x7f;
  }
  return false;
}

void TextPromptPopup::insertText(const std::string& utf8) {
  if (dismissed_) return;
  for (unsigned char c : utf8) {
    // Multi-byte characters come whole in the default keyboard only.
    if (!accepts(c) && !(keyboard_ == AlertKeyboard::Default && c >= 0x80)) continue;
    if (typed_.size() >= MAX_LENGTH) break;
    typed_ += static_cast<char>(c);
  }
  showField();
}

void TextPromptPopup::deleteBackward() {
  if (dismissed_ || typed_.empty()) return;
  // A whole UTF-8 character: its continuation bytes and its lead byte.
  size_t end = typed_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(typed_[end]) & 0xC0) == 0x80) --end;
  // For "a" followed by the two bytes C3 A9, end starts at 2, steps back over A9 to the lead byte
  // at 1, and the erase leaves "a".
  typed_.erase(end);
  showField();
}

// The typed text with a caret, or the placeholder dimmed.
void TextPromptPopup::showField() {
  const bool empty = typed_.empty();
  // The caret belongs to the display alone; typed_ stays without it, so the answer does too.
  field_->setStringAndWidth(empty ? placeholder_ + "_" : typed_ + "_", fieldWidth_);
  // Dimmed alike under either blending of the screens.
  const float level = empty ? kPlaceholderAlpha : 1;
  field_->color = RGBAColor{level, level, level, level};
}

void TextPromptPopup::onButtonPressed(int buttonIndex) {
  if (dismissed_) return;
  // Set before anything else, so a press or key that arrives while the popup closes cannot answer
  // twice. The focus is given up before the callback runs, which leaves it free for a prompt the
  // callback opens.
  dismissed_ = true;
  TextInputFocus::release(this);
  hidePopup();
  if (onAnswer_) {
    // The callback may show another prompt or drop this one.
    Ref<TextPromptPopup> keep(this);
    onAnswer_(buttonIndex, typed_);
  }
}
