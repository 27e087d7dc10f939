/*
 * Turns finger moves into a knob position and into fractions for the delegate. Touch-down stores
 * where the knob was grabbed, moves use that offset while the button is pressed, and a handled
 * release tells the delegate to settle.
 */
#include "classes/widgets/Lift.h"

#include <algorithm>

namespace {

// The finger's place less the grab offset, kept in [low, high] (the upper
// bound first, so that an empty range gives its lower end).
float clampToRange(float value, float low, float high) {
  return std::max(std::min(value, high), low);
}

}  // namespace

bool Lift::onTouchDownXY(float touchX, float touchY) {
  // Keeps the knob from jumping to the finger: grabbed at 58 with x at 50 the offset is 8, and a
  // finger at 100 puts the knob at 92.
  startX = touchX - x;
  startY = touchY - y;
  return GenericButton::onTouchDownXY(touchX, touchY);
}

bool Lift::onTouchMoveXY(float touchX, float touchY) {
  if (state != 1) return GenericButton::onTouchMoveXY(touchX, touchY);
  x = clampToRange(touchX - startX, minX, maxX);
  y = clampToRange(touchY - startY, minY, maxY);
  // An axis whose maximum is 0, as by default, is not reported. When both axes change in one move
  // the delegate is called twice, first with the old yPercent.
  if (maxX != 0) {
    const float fraction = maxX != minX ? (x - minX) / (maxX - minX) : 0;
    if (fraction != xPercent) {
      xPercent = fraction;
      if (liftDelegate != nullptr) liftDelegate->percentXY(xPercent, yPercent);
    }
  }
  if (maxY != 0) {
    const float fraction = maxY != minY ? (y - minY) / (maxY - minY) : 0;
    if (fraction != yPercent) {
      yPercent = fraction;
      if (liftDelegate != nullptr) liftDelegate->percentXY(xPercent, yPercent);
    }
  }
  return true;
}

bool Lift::onTouchUpXY(float touchX, float touchY) {
  startX = 0;
  startY = 0;
  const bool handled = GenericButton::onTouchUpXY(touchX, touchY);
  // The base class decides whether the release counts; one it does not handle is not reported.
  if (handled && liftDelegate != nullptr) liftDelegate->touchContainer();
  return handled;
}
