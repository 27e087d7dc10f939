/*
 * Calls a stored member function on a target, holding a reference so that the target outlives the
 * call.
 */
#include "tillerkit/base/Selector.h"

#include "tillerkit/base/Diagnostics.h"

void Selector::perform(Object* target, Object* param) const {
  if (target == nullptr || isNull()) {
    return;
  }
  // The casts in Selector::of make the calls below valid only for this class.
  if (!isTarget_(target)) {
    reportAssertion("Selector performed on an object of another class");
    return;
  }
  Ref<Object> keepTarget = holdDuringCall(target);
  if (method1_ != nullptr) {
    (target->*method1_)(param);
  } else {
    (target->*method0_)();
  }
}

Ref<Object> holdDuringCall(Object* object) {
  if (object == nullptr || object->retainCount() == 0) {
    return nullptr;
  }
  return Ref<Object>(object);
}
