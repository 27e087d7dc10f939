#pragma once

#include "classes/level/mechanisms/BoxGap.h"
#include "classes/level/mechanisms/BoxGapDelegate.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/visual/BaseElement.h"

// The box gaps of a level under their numbers (children by id), and the one
// mouse that visits them in number order, catches the candy and carries it
// from gap to gap until a tap makes it let go.
class BoxGapContainer : public BaseElement, public BoxGapDelegate {
public:
  // Numbers a gap may have.
  static constexpr int MAX_GAPS = 64;

  // The gap becomes child `childID`; gap 1 gets the mouse, which comes out there.
  void addChildWithID(BaseElement* child, int childID) override;

  bool isHoldingCandy() const;
  // Whether the mouse is out and the point within the current gap's radius.
  bool canCatchCandy(const ConstraintedPoint* point) const;
  void catchCandy(ConstraintedPoint* point);
  void releaseCandy();
  // A tap (level coordinates) on the mouse holding the candy lets it go.
  bool onTouchDownXY(float touchX, float touchY) override;
  // The level was won: the mouse does not come out again once it has left.
  void levelWon() { mouseDisabled = true; }

  void gapBecameActive() override {}
  void gapBecameInactive() override {}
  void gapEndedDissapear() override;

  BoxGap* currentActiveGap = nullptr;  // a child; borrowed
  int currentActiveGapIndex = -1;
  Ref<GameObject> gapMouse;
  bool mouseDisabled = false;

private:
  void createMouse();
  // The gap after `number` in number order, wrapping to the lowest; null without gaps.
  BoxGap* gapAfter(int number, int* found);
};
