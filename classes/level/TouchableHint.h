#pragma once

#include "classes/level/TouchableHintDelegate.h"
#include "tillerkit/visual/BaseElement.h"

// The on-screen finger that shows one gesture of a recorded hint; the level
// holds one or two of them while a hint plays.
//
// This is the level's side of it, a stand-in until the hint fingers are
// built: it shows no gesture, is always finished and takes no touch. The
// working finger takes its place behind these operations.
class TouchableHint : public BaseElement {
public:
  TouchableHintDelegate* delegate = nullptr;  // not retained: the level

  void setDelegate(TouchableHintDelegate* newDelegate) { delegate = newDelegate; }
  // Whether the finger has shown its whole gesture.
  virtual bool isHintFinishedMoving() const { return true; }
  // Shows the gesture again from its start.
  virtual void restartHintMove() {}
  // Whether the player's touch follows the shown gesture.
  virtual bool handleTouchDown(Vector /*point*/) { return false; }
  virtual bool handleTouchUp(Vector /*point*/) { return false; }
  virtual bool handleTouchMove(Vector /*point*/) { return false; }
};
