#pragma once

#include <vector>

#include "classes/widgets/Lift.h"
#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/Image.h"

class ScrollableContainer;

// Told which scroll point a lift scrollbar's knob is over.
class LiftScrollbarDelegate {
public:
  virtual ~LiftScrollbarDelegate() = default;
  virtual void changedActiveSpointFromTo(int from, int to) = 0;
};

// A horizontal scrollbar bound to a scroll container with scroll points (a
// season's box list). Its knob, the lift, follows the container's scroll each
// frame over a centred track of u = 20 x the device scale per scroll point
// (the whole bar when the points do not fit); dragging the knob scrolls the
// container in proportion, and a release makes the container glide to the
// nearest point. The scroll point under the knob is told to the delegate
// each time it changes. Made with Image::createWithResIDQuad<HLiftScrollbar>
// (the bar's picture), then createLift, setContainer and setDelegate.
class HLiftScrollbar : public Image, public LiftDelegate {
public:
  using Image::Image;
  ~HLiftScrollbar() override;

  // The knob of quad `quad` (pressed: `pressedQuad`, where the artist drew
  // it relative to the other), centred on the bar's left edge and moving
  // over the bar's width less the device scale at each end.
  void createLift(int res, int quad, int pressedQuad);
  // The container to follow (not retained); its scroll points are read now.
  void setContainer(ScrollableContainer* newContainer);
  void setDelegate(LiftScrollbarDelegate* newDelegate) { delegate = newDelegate; }

  // The knob's place for each scroll point and the midpoints between them.
  void calcScrollPoints();
  // Places the knob from the container's scroll.
  void updateLift();
  // Tells the delegate the point under the knob, as moved from point 0.
  void updateActiveSpoint();

  void update(float dt) override;
  // Every release that reaches the bar lets the container settle.
  bool onTouchUpXY(float touchX, float touchY) override;

  // LiftDelegate: the knob scrolls the container; let go, it settles.
  void percentXY(float px, float py) override;
  void touchContainer() override;

  int getTotalScrollPoints() const { return spointsNum; }
  // The knob's place for scroll point i; (0, 0) after a report when there
  // is no such point.
  Vector getScrollPoint(int i) const;

  Lift* lift = nullptr;                       // a child of the bar
  ScrollableContainer* container = nullptr;   // not retained
  LiftScrollbarDelegate* delegate = nullptr;  // not retained
  int spointsNum = 0;
  std::vector<Vector> spoints;        // the knob's place per scroll point
  std::vector<Vector> spointsLimits;  // sorted by x, then midpoints to the next
  std::vector<int> limitPoints;       // the scroll point of each sorted entry
  int activeSpoint = 0;

private:
  // The knob's track: its length and its margin from minX.
  struct Track {
    float travel = 0;
    float margin = 0;
  };
  Track track(int points) const;
  // The scroll point under a knob at x.
  int activePointAt(float knobX) const;
};
