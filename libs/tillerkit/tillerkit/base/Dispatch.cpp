/*
 * Makes a queued call unless its object or argument is gone, holding the argument meanwhile.
 */
#include "tillerkit/base/Dispatch.h"

Dispatch::Dispatch(Object* object, Selector selector, Object* param, float delay)
    : delay(delay), object(object), selector(selector), param(param) {}

void Dispatch::dispatch() {
  if (isVoid()) {
    return;
  }
  Ref<Object> keepParam = holdDuringCall(param);
  selector.perform(object, param);
}
