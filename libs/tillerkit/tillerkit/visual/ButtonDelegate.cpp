/*
 * Passes a button press on to its delegate; the cast gives null for one that is not an Object.
 */
#include "tillerkit/visual/ButtonDelegate.h"

#include "tillerkit/base/Object.h"
#include "tillerkit/base/Selector.h"

void ButtonDelegate::reportPress(ButtonDelegate* delegate, int buttonID) {
  if (delegate == nullptr) {
    return;
  }
  Ref<Object> hold = holdDuringCall(dynamic_cast<Object*>(delegate));
  delegate->onButtonPressed(buttonID);
}
