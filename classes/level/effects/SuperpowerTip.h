#pragma once

#include <string>

#include "tillerkit/visual/BaseElement.h"

// The speech tip about boosters shown inside a level.
//
// This is a stand-in until the tip is built: it keeps the last message and
// shows nothing. The working tip replaces it behind the same operations.
class SuperpowerTip : public BaseElement {
public:
  void showWithMessage(const std::string& text) { message = text; }

  std::string message;
};
