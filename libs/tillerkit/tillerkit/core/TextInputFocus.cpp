/*
 * Keeps the focused receiver in one weak reference that the three calls share.
 */
#include "tillerkit/core/TextInputFocus.h"

namespace {

WeakRef<TextInputReceiver>& focus() {
  static WeakRef<TextInputReceiver> receiver;
  return receiver;
}

}  // namespace

TextInputReceiver* TextInputFocus::current() { return focus().get(); }

void TextInputFocus::set(TextInputReceiver* receiver) { focus() = receiver; }

void TextInputFocus::release(TextInputReceiver* receiver) {
  // The comparison keeps a receiver that lets go late from clearing the focus a newer one has
  // taken.
  if (focus().get() == receiver) focus() = nullptr;
}
