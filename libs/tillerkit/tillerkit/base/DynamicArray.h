#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/base/Object.h"

// A sparse array of object references addressed by a small integer index.
//
// Unlike a dense list it keeps holes: an index keeps its object until it is
// cleared, and count() covers every index up to the highest one used since the
// array was made or last emptied. Every stored object is retained. Indices out
// of range are reported through the assertion routine and change nothing.
//
// Range-for visits entries 0 .. count() - 1 in order, holes as null. Changing
// the array during such a loop is reported and ends the loop.
class DynamicArray : public Object {
public:
  // Capacity 10, over-allocation step 10.
  DynamicArray();
  // Capacity n (at least 1), over-allocation step 0.
  explicit DynamicArray(int capacity);
  DynamicArray(int capacity, int overRealloc);
  ~DynamicArray() override;

  int count() const { return highestIndex_ + 1; }
  int capacity() const { return static_cast<int>(map_.size()); }
  uint64_t mutationsCount() const { return mutationsCount_; }

  // The entry at k (null for a hole or an index outside the capacity).
  Object* objectAtIndex(int k) const;
  Object* firstObject() const { return objectAtIndex(0); }
  Object* lastObject() const;
  // The first null entry of the whole capacity, else capacity().
  int getFirstEmptyIndex() const;
  // The first index of the whole capacity holding that very object, else -1.
  int getObjectIndex(const Object* object) const;

  // The entry at k cast to T (null when it is empty or not a T).
  template <class T>
  T* objectAs(int k) const {
    return dynamic_cast<T*>(objectAtIndex(k));
  }

  // Stores the object at k (null clears the entry), growing as needed.
  void setObjectAt(Object* object, int k);
  // Stores the object after the highest index and returns its index; holes
  // below are never reused.
  int addObject(Object* object);
  // Inserts at k (at most count()), moving the entries from k up by one.
  void insertObjectAtIndex(Object* object, int k);
  // Clears the entry at k; count() stays.
  void unsetObjectAtIndex(int k);
  // Clears every entry; count() stays.
  void unsetAll();
  // Removes the entry at k, moving the entries above it down by one.
  void removeObjectAtIndex(int k);
  // Removes the first entry holding that very object; nothing when absent.
  void removeObject(const Object* object);
  // Clears every entry and makes count() 0.
  void removeAllObjects();
  // Makes the capacity n plus the over-allocation step.
  void setNewSize(int n);

  class Iterator {
  public:
    Iterator(const DynamicArray* array, int index);
    Object* operator*() const;
    Iterator& operator++();
    bool operator!=(const Iterator& other) const;

  private:
    bool mutated() const;
    const DynamicArray* array_;
    int index_;
    uint64_t mutations_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, count()); }

private:
  bool inCapacity(int k) const;
  void reportIndex(int k) const;
  void grow(int n);

  std::vector<Object*> map_;
  int highestIndex_ = -1;
  int overRealloc_ = 0;
  uint64_t mutationsCount_ = 0;
};
