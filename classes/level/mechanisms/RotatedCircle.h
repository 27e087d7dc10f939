#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

// A disc drawn as a vinyl record, with one or two handles on its rim that a
// finger turns it by; the level turns the hooks and bubbles lying on it.
// Discs may overlap: the one touched comes to the top of the pile, and a
// lower disc that shares something with another shows the hidden part of
// its rim faintly through the disc above it.
//
// The body, sheen and centre cap are round and drawn unturned; the label
// and the handles turn with the disc's rotation. The level places the disc,
// sets its size, handles and rotation, keeps `containedObjects` up to date
// and does the turning.
class RotatedCircle : public BaseElement {
public:
  static constexpr int RESOURCE = 178;
  // The disc's size for which its pictures are drawn at scale 1.
  static constexpr float PICTURE_SIZE = 160;

  RotatedCircle();
  static Ref<RotatedCircle> create() { return ::create<RotatedCircle>(); }

  // The element's own width and height stay reachable beside the radius.
  using BaseElement::setSize;
  // The radius in base-phone level units: scales the parts (the label to at
  // least 0.4, the handles to at least 0.75) and places them.
  void setSize(float newSize);
  // Places the parts round the disc's position.
  void updateChildPositions();
  // One handle: the left one is hidden.
  void setHasOneHandle(bool one);
  bool hasOneHandle() const;
  // The lit handle of a side, shown while a finger holds it.
  void setIsLeftControllerActive(bool active);
  void setIsRightControllerActive(bool active);
  bool isLeftControllerActive() const;
  bool isRightControllerActive() const;

  // Whether this disc and `other` hold a same object; never with itself or
  // its copy (same place and size).
  bool containsSameObjectWithCircle(const RotatedCircle& other) const;
  // Whether some other disc of the level shares an object with this one.
  bool containsSameObjectWithAnotherCircle() const;
  // The copy left in this disc's place while it comes to the top: the same
  // place, turn, size, handles (hidden) and contained list (shared).
  Ref<RotatedCircle> copyForFront() const;

  // The rim ring while held, the body, the faint rims of lower discs that
  // cross it, the sheen, the turned label and handles, the centre cap.
  void draw() override;

  float size = 0;
  float sizeInPixels = 0;  // the radius on screen
  int operating = -1;      // the finger turning it, -1 none
  int soundPlaying = -1;   // the turning sound last started, -1 none
  Vector lastTouch;
  Vector handle1;  // level positions of the left and right handles
  Vector handle2;
  DynamicArray* circlesArray = nullptr;  // every disc of the level; not retained
  bool removeOnNextUpdate = false;
  // The hooks and bubbles lying on it.
  Ref<DynamicArray> containedObjects = ::create<DynamicArray>();

  Ref<Image> vinilStickerL, vinilStickerR;
  Ref<Image> vinilHighlightL, vinilHighlightR;
  Ref<Image> vinilControllerL, vinilControllerR;
  Ref<Image> vinilActiveControllerL, vinilActiveControllerR;
  Ref<Image> vinilCenter;
  Ref<Image> vinilTL, vinilTR, vinilBL, vinilBR;

private:
  Ref<Image> part(int quad, int anchorFlags, float mirrorX, float mirrorY);
  float handleScale() const;
  float highlightScale() const;
  void drawHeldRing();
  void drawLowerRims();
};
