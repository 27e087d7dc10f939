#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/base/Selector.h"

// One delayed call: an object, the operation to call on it and its argument,
// with the frame time left before the call. The object and the argument are
// not retained: whoever queues the call keeps them alive until it fires or is
// cancelled.
class Dispatch : public Object {
public:
  Dispatch(Object* object, Selector selector, Object* param, float delay);

  // Calls the operation on the object, with `param` as its argument when the
  // operation takes one.
  void dispatch();

  float delay;  // seconds of frame time left
  Object* object;
  Selector selector;
  Object* param;
};
