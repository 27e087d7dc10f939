/*
 * Stores retained object pointers in a vector whose size is the capacity, with null marking a
 * hole, while highestIndex_ separately sets the count. Storing past the end grows the vector
 * first, and inserting or removing shifts the entries above. These operations advance
 * mutationsCount_, which an iterator compares with its starting value to stop a loop whose array
 * changed.
 */
#include "tillerkit/base/DynamicArray.h"

#include <cstdio>
#include <utility>

#include "tillerkit/base/Diagnostics.h"

namespace {

void releaseObject(Object* o) {
  if (o != nullptr) {
    o->release();
  }
}

}  // namespace

DynamicArray::DynamicArray() : DynamicArray(10, 10) {}

DynamicArray::DynamicArray(int capacity) : DynamicArray(capacity, 0) {}

DynamicArray::DynamicArray(int capacity, int overRealloc) : overRealloc_(overRealloc) {
  if (capacity < 1) {
    reportAssertion("Assert");
    capacity = 1;
  }
  map_.assign(static_cast<size_t>(capacity), nullptr);
}

DynamicArray::~DynamicArray() {
  for (int i = 0; i <= highestIndex_; ++i) {
    // The entry is emptied before the release, so a destructor looking here finds null instead of
    // the dying object.
    releaseObject(std::exchange(map_[static_cast<size_t>(i)], nullptr));
  }
}

bool DynamicArray::inCapacity(int k) const { return k >= 0 && k < capacity(); }

void DynamicArray::reportIndex(int k) const {
  char text[64];
  std::snprintf(text, sizeof text, "k = %d, size = %d", k, capacity());
  reportAssertion(text);
}

Object* DynamicArray::objectAtIndex(int k) const {
  if (!inCapacity(k)) {
    reportIndex(k);
    return nullptr;
  }
  return map_[static_cast<size_t>(k)];
}

Object* DynamicArray::lastObject() const {
  return highestIndex_ < 0 ? nullptr : map_[static_cast<size_t>(highestIndex_)];
}

int DynamicArray::getFirstEmptyIndex() const {
  for (int i = 0; i < capacity(); ++i) {
    if (map_[static_cast<size_t>(i)] == nullptr) {
      return i;
    }
  }
  return capacity();
}

// A null argument matches the first empty entry, which may lie at or beyond count().
int DynamicArray::getObjectIndex(const Object* object) const {
  for (int i = 0; i < capacity(); ++i) {
    if (map_[static_cast<size_t>(i)] == object) {
      return i;
    }
  }
  return -1;
}

// Only ever enlarges. With capacity 10 and step 10, storing at index 10 asks for 11 and gets 21
// entries.
void DynamicArray::setNewSize(int n) { grow(n + overRealloc_); }

void DynamicArray::grow(int n) {
  if (n > capacity()) {
    map_.resize(static_cast<size_t>(n), nullptr);
  }
}

void DynamicArray::setObjectAt(Object* object, int k) {
  // Counted before the index is checked, so even a rejected store ends a running loop.
  ++mutationsCount_;
  if (k >= capacity()) {
    setNewSize(k + 1);
  }
  // A negative k skips the growth above and is rejected here.
  if (!inCapacity(k)) {
    reportIndex(k);
    return;
  }
  // Retain the new object before the old one goes: they may be the same.
  if (object != nullptr) {
    object->retain();
  }
  Object* old = std::exchange(map_[static_cast<size_t>(k)], object);
  // Storing null counts too: null at index 5 of an empty array makes count() 6.
  if (k > highestIndex_) {
    highestIndex_ = k;
  }
  // The entry and the count are already up to date when the old object's destructor may run.
  releaseObject(old);
}

int DynamicArray::addObject(Object* object) {
  int k = highestIndex_ + 1;
  setObjectAt(object, k);
  return k;
}

void DynamicArray::insertObjectAtIndex(Object* object, int k) {
  ++mutationsCount_;
  if (k < 0 || k > count()) {
    reportIndex(k);
    return;
  }
  if (k >= capacity() || highestIndex_ + 1 >= capacity()) {
    grow(capacity() + 1 + overRealloc_);
  }
  // Goes from the top down so that no entry is overwritten before it is copied. Inserting at 1
  // into A, B, C moves C to 3, then B to 2. The pointers keep their existing retains.
  for (int i = highestIndex_; i >= k; --i) {
    map_[static_cast<size_t>(i + 1)] = map_[static_cast<size_t>(i)];
  }
  ++highestIndex_;
  if (object != nullptr) {
    object->retain();
  }
  map_[static_cast<size_t>(k)] = object;
}

void DynamicArray::unsetObjectAtIndex(int k) {
  ++mutationsCount_;
  if (!inCapacity(k)) {
    reportIndex(k);
    return;
  }
  Object* old = std::exchange(map_[static_cast<size_t>(k)], nullptr);
  if (old == nullptr) {
    reportAssertion("Assert");
    return;
  }
  old->release();
}

void DynamicArray::unsetAll() {
  for (int i = 0; i <= highestIndex_; ++i) {
    // Holes are skipped because unsetObjectAtIndex() reports clearing an empty entry.
    if (map_[static_cast<size_t>(i)] != nullptr) {
      unsetObjectAtIndex(i);
    }
  }
}

void DynamicArray::removeObjectAtIndex(int k) {
  ++mutationsCount_;
  if (k < 0 || k > highestIndex_) {
    reportIndex(k);
    return;
  }
  Object* removed = map_[static_cast<size_t>(k)];
  if (map_[static_cast<size_t>(highestIndex_)] == nullptr) {
    reportAssertion("Assert");
  }
  for (int i = k; i < highestIndex_; ++i) {
    map_[static_cast<size_t>(i)] = map_[static_cast<size_t>(i + 1)];
  }
  // After the shift this pointer also sits one entry lower, which now owns the retain, so it is
  // cleared without a release.
  map_[static_cast<size_t>(highestIndex_)] = nullptr;
  --highestIndex_;
  // Released last: its destructor may use this array.
  releaseObject(removed);
}

void DynamicArray::removeObject(const Object* object) {
  for (int i = 0; i <= highestIndex_; ++i) {
    // A null argument removes the first hole below count().
    if (map_[static_cast<size_t>(i)] == object) {
      removeObjectAtIndex(i);
      return;
    }
  }
}

void DynamicArray::removeAllObjects() {
  unsetAll();
  // Reset after unsetAll(), whose loop runs up to this index. The capacity stays.
  highestIndex_ = -1;
}

DynamicArray::Iterator::Iterator(const DynamicArray* array, int index)
    : array_(array), index_(index), mutations_(array->mutationsCount_) {}

bool DynamicArray::Iterator::mutated() const { return mutations_ != array_->mutationsCount_; }

Object* DynamicArray::Iterator::operator*() const {
  return array_->map_[static_cast<size_t>(index_)];
}

DynamicArray::Iterator& DynamicArray::Iterator::operator++() {
  ++index_;
  // Runs after each loop body, so a change is noticed before the next entry is read.
  if (mutated()) {
    reportAssertion("Collection was mutated while being enumerated");
    index_ = -1;  // ends the loop: no end iterator has this index
  }
  return *this;
}

bool DynamicArray::Iterator::operator!=(const Iterator& other) const {
  if (index_ < 0) {
    return false;
  }
  // The end was taken when the loop began; a loop body that lowers the count
  // is caught by the mutation check before the index can pass it.
  return index_ != other.index_;
}
