#pragma once

#include "classes/level/objects/DrawingDelegate.h"
#include "tillerkit/visual/BaseElement.h"

// A hidden drawing placed in a level: a small picture that opens the drawing
// of the collection when tapped.
//
// This is a stand-in until the hidden drawings are built: it keeps its place
// and numbers, opens nothing and draws nothing. The working drawing replaces
// it behind the same operations.
class Drawing : public BaseElement {
public:
  static constexpr int RESOURCE = 232;

  // The level picture `hiddenQuad` of the drawing number `drawingIndex`
  // (both counted from 0).
  Drawing(int hiddenQuad, int drawingIndex) : hiddenQuad(hiddenQuad), dg(drawingIndex) {}

  int hiddenQuad = 0;
  int dg = 0;  // the drawing's number, 0 to 20
  bool ingame = true;
  bool drawingVisible = false;          // its pop-up is open
  DrawingDelegate* delegate = nullptr;  // not retained: the level
};
