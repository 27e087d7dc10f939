#pragma once

#include "tillerkit/base/Object.h"
#include "tillerkit/base/Selector.h"
#include "tillerkit/base/WeakRef.h"

// One delayed call: an object, the operation to call on it and its argument,
// with the frame time left before the call. The object and the argument are
// not retained; the call is void once either of them is freed.
class Dispatch : public Object {
public:
  Dispatch(Object* object, Selector selector, Object* param, float delay);

  // Calls the operation on the object, with `param` as its argument when the
  // operation takes one; nothing when the call is void.
  void dispatch();
  // Whether the object or the argument was freed since the call was queued.
  bool isVoid() const { return object.expired() || param.expired(); }

  float delay;  // seconds of frame time left
  WeakRef<Object> object;
  Selector selector;
  WeakRef<Object> param;
};
