#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "tillerkit/base/WeakTarget.h"

class FieldTable;

// Base of every reference-counted object of the framework and the game.
//
// The count is intrusive and atomic: objects are made on the resource thread
// and handed to the main thread. A new object starts with a count of zero;
// the first Ref that takes it owns it. Weak references (WeakRef) may point
// at it; they read as null once it is freed.
class Object : public WeakTarget {
public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  void retain() const { refCount_.fetch_add(1, std::memory_order_relaxed); }
  void release() const;
  int retainCount() const { return refCount_.load(std::memory_order_relaxed); }

  // Named fields, for the layout factory: the class's field table (with its
  // base classes' tables behind it), or null when the class declares none.
  virtual const FieldTable* fieldTable() const { return nullptr; }

  // The type code of the named field ('i' int, 'f' float, 'B' bool,
  // '@' object pointer), or null when the class has no such field.
  const char* getIVarType(const char* name) const;
  // The address of the named field inside this object, or null.
  void* getIVar(const char* name);
  // Typed setters. A name the class does not know is reported and ignored;
  // so is a value of the wrong kind. An object is stored without retaining it.
  bool setIVar(const char* name, intptr_t value);
  bool setIVarInt(const char* name, int value);
  bool setIVarFloat(const char* name, float value);
  bool setIVarBool(const char* name, bool value);
  bool setIVarObject(const char* name, Object* value);

private:
  mutable std::atomic<int> refCount_{0};
};

// A strong reference: retains what it points to and releases it when it lets go.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) { retainPtr(); }
  Ref(const Ref& o) : p_(o.p_) { retainPtr(); }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.get()) {
    retainPtr();
  }
  ~Ref() { releasePtr(); }

  Ref& operator=(const Ref& o) { return assign(o.p_); }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      releasePtr();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Ref& operator=(T* p) { return assign(p); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  operator T*() const { return p_; }

  void reset() { assign(nullptr); }

private:
  // Retains the new object before releasing the old one, so storing the object
  // a reference already holds keeps it alive.
  Ref& assign(T* p) {
    if (p) p->retain();
    T* old = std::exchange(p_, p);
    if (old) old->release();
    return *this;
  }
  void retainPtr() {
    if (p_) p_->retain();
  }
  void releasePtr() {
    if (p_) p_->release();
  }

  T* p_ = nullptr;
};

// Makes a new object owned by the returned reference.
template <class T, class... Args>
Ref<T> create(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// Casts along the class hierarchy; null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}
