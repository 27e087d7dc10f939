#pragma once

#include <vector>

#include "tillerkit/visual/BaseElement.h"

class Image;
class Text;

// A vertical number wheel: the player spins it to a number from 1 to 99 and
// it settles on the cell nearest its middle. The cells repeat 99 down to 1,
// each run followed by a blank cell, twenty times over, so the wheel can be
// flung far either way; a blank cell in the middle means no choice yet.
// Drawn from the age popup's art (the frame, its clip window, the central
// cell's pitch and the glass over the cells). Main thread only.
class Rollbar : public BaseElement {
public:
  static constexpr int CELLS_COUNT = 2002;
  static constexpr int MIDDLE_BLANK_CELL = 1001;

  Rollbar();

  // A finger inside the wheel takes it; moves drag the cells; letting go
  // after a move flings them.
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;
  // Moves by the speed, settles onto a cell without a finger, slows by
  // friction and is pulled back inside its ends.
  void update(float dt) override;
  // The frame, the cells inside the clip window, then the glass.
  void draw() override;

  // The number in the middle cell minus 1 (0 to 98), or -1 for a blank cell.
  int getIndex() const;
  // The offset that puts `cell` in the middle of the wheel.
  static double offsetForCell(int cell, float cellHeight) { return -cell * cellHeight; }
  // Brings a raw index into -1 .. 98 as the repeating runs require.
  static int wrapIndex(int n);

  // The physics, cells a second and fractions of the speed.
  float friction = 5.0f;
  float minFriction = 0.7f;
  float cellBounceSpeed = 3.0f;
  float boundReturnSpeed = 20.0f;

  double offsetY = 0;  // the scroll position (negative)
  double oldOffsetY = 0;
  double speedY = 0;  // pixels a second
  bool manualMode = false;
  float centralCellHeight = 1;
  int halfVisibleCount = 1;

private:
  bool followsFinger() const;

  double lastTouchY = 0;  // no finger while at minus the screen height
  double preLastTouchY = 0;
  double lastTimeDelta = 0;
  double lastMoveSpeed = 0;
  Vector clipOffset{0, 0};  // the clip window, from the wheel's top left
  Vector clipSize{0, 0};
  Image* scrollTop = nullptr;   // the glass, owned as a child
  std::vector<Text*> elements;  // the cells, owned as children
};
