#pragma once

#include <string>

#include "tillerkit/base/WeakRef.h"
#include "tillerkit/base/WeakTarget.h"

// What takes the keyboard's typed text: the field of a text prompt.
class TextInputReceiver : public WeakTarget {
public:
  virtual ~TextInputReceiver() = default;
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  // Return submits, escape dismisses.
  virtual void returnPressed() {}
  virtual void escapePressed() {}
};

// The one receiver of typed text at a time: the host hands it what the
// keyboard types. Held weakly; main thread only.
class TextInputFocus {
public:
  static TextInputReceiver* current();
  static void set(TextInputReceiver* receiver);
  // Drops the focus only when `receiver` holds it.
  static void release(TextInputReceiver* receiver);
};
