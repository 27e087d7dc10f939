#pragma once

#include <memory>

#include "tillerkit/base/WeakTarget.h"

// A reference that does not keep its target alive and reads as null once the
// target is gone (T derives from WeakTarget through one path). It keeps the
// address for comparisons: a reference whose target went away equals no live
// pointer.
//
//   WeakRef<Object> target = object;
//   if (Object* o = target.get()) ...  // null once `object` was freed
template <class T>
class WeakRef {
public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* target) { *this = target; }

  WeakRef& operator=(T* target) {
    target_ = target;
    lifetime_ = target != nullptr ? static_cast<const WeakTarget*>(target)->lifetime()
                                  : std::weak_ptr<const void>();
    return *this;
  }

  // The target, or null when there is none or it was freed.
  T* get() const { return target_ != nullptr && !lifetime_.expired() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Whether a target was given and has gone away since.
  bool expired() const { return target_ != nullptr && lifetime_.expired(); }

private:
  T* target_ = nullptr;
  std::weak_ptr<const void> lifetime_;
};
