#pragma once

#include "tillerkit/base/FrameworkTypes.h"

class TouchableHint;

// What a hint finger tells the level while it shows a recorded gesture.
class TouchableHintDelegate {
public:
  virtual ~TouchableHintDelegate() = default;

  // The finger (0 or 1) moved from `from` to `to` (screen coordinates).
  virtual void onHintMovedFromToIndex(Vector from, Vector to, int index) = 0;
  // The finger's trail now shows with this alpha.
  virtual void onAlphaChangedIndex(float alpha, int index) = 0;
  // The finger finished its gesture.
  virtual void hintFinishMove(TouchableHint* hint) = 0;
};
