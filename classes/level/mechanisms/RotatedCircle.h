#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"

// A disc with one or two handles that a finger turns, turning the hooks and
// bubbles on it.
//
// This is a stand-in until the discs are built: it keeps its place, size
// and handles, turns nothing and draws nothing. The working disc replaces it
// behind the same operations.
class RotatedCircle : public BaseElement {
public:
  static Ref<RotatedCircle> create() { return ::create<RotatedCircle>(); }

  // The disc's size in level units before device scaling.
  void setSize(float newSize) { size = newSize; }
  void setHasOneHandle(bool one) { oneHandle_ = one; }
  bool hasOneHandle() const { return oneHandle_; }

  float size = 0;
  Vector handle1;  // the two handle positions
  Vector handle2;
  int operating = -1;                    // the finger turning it, -1 none
  DynamicArray* circlesArray = nullptr;  // every disc of the level; not retained
  bool removeOnNextUpdate = false;
  // The hooks and bubbles lying on it, which it turns.
  Ref<DynamicArray> containedObjects = ::create<DynamicArray>();

private:
  bool oneHandle_ = false;
};
