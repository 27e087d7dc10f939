#pragma once

#include "tillerkit/base/Object.h"

// An operation to call later on some object: a member function of an Object
// subclass taking no argument or one Object* argument. Unlike a bare callable,
// a Selector is a plain value that compares equal to another made from the
// same member function, so schedulers can find and cancel what was queued.
//
//   Selector s = Selector::of(&Popup::close);
//   s.perform(popup, nullptr);
//
// A member function inherited from a base class names that base's function
// (&Derived::inherited is the base's), and virtual functions are called
// virtually, as a message would be.
class Selector {
public:
  // The null selector: performs nothing.
  Selector() = default;

  template <class C>
  static Selector of(void (C::*method)()) {
    Selector s;
    s.method0_ = static_cast<Method0>(method);
    s.isTarget_ = &isA<C>;
    return s;
  }

  template <class C>
  static Selector of(void (C::*method)(Object*)) {
    Selector s;
    s.method1_ = static_cast<Method1>(method);
    s.isTarget_ = &isA<C>;
    return s;
  }

  bool isNull() const { return isTarget_ == nullptr; }
  // Whether the member function takes the argument.
  bool takesParam() const { return method1_ != nullptr; }

  // Calls the member function on the target, with `param` when it takes one
  // (ignored otherwise). A null target does nothing, like a message to nil; a
  // target that is not of the function's class is reported and skipped. A
  // target owned through references is kept alive until the call returns,
  // even when the call releases its last owner.
  void perform(Object* target, Object* param) const;

  bool operator==(const Selector& other) const = default;

private:
  using Method0 = void (Object::*)();
  using Method1 = void (Object::*)(Object*);

  template <class C>
  static bool isA(Object* object) {
    return dynamic_cast<C*>(object) != nullptr;
  }

  Method0 method0_ = nullptr;
  Method1 method1_ = nullptr;
  // Tells whether an object is of the function's class; also tells apart
  // functions of unrelated classes whose member pointers look alike.
  bool (*isTarget_)(Object*) = nullptr;
};

// A reference that keeps the object alive across a call that may drop its
// last owner; null (keeping nothing) for an object no reference owns yet,
// which holding and letting go would destroy.
Ref<Object> holdDuringCall(Object* object);
