#pragma once

#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ScrollableContainerProtocol.h"
#include "tillerkit/visual/ScrollbarProvider.h"

// A clipped viewport over a larger content element, the container, which the
// player drags with a finger. On release the content keeps moving with a
// decaying inertia, may spring back when it was dragged past an edge
// (bounce), and may snap to scroll points, telling its delegate where it
// heads and where it arrives. Touches meant for the content's children
// (buttons) are held back for touchPassTimeout seconds, so that a drag does
// not press them. The content is drawn inside a GL scissor box, skipping the
// children that lie outside the viewport.
//
// The container is the viewport's child 0, anchored LEFT|TOP: its x, y is
// its offset from the viewport's corner, and scrolled content has x, y <= 0
// (the scroll is minus that). Children added to the viewport go into the
// container. A scroll point is stored as the container position that brings
// a content point to the viewport's corner.
//
// Motion is stepped by a fixed 1 / SETTING_FPS per update, not by the
// frame's own time. Owners set the option fields right after construction:
//
//   Ref<ScrollableContainer> list = create<ScrollableContainer>(320, 480, column);
//   list->shouldBounceVertically = true;
class ScrollableContainer : public BaseElement, public ScrollbarProvider {
public:
  // A w x h viewport over the content. Sizes not above 0 are reported (and
  // kept); a missing container is reported and replaced by an empty one of
  // the viewport's size.
  ScrollableContainer(float w, float h, BaseElement* container);
  // A w x h viewport over a new empty content element of cw x ch.
  ScrollableContainer(float w, float h, float containerWidth, float containerHeight);
  ~ScrollableContainer() override;

  // --- State ---
  Ref<BaseElement> container;      // also held as child 0
  Vector dragStart{-1000, -1000};  // last point of the drag; (-1000, -1000): none
  Vector staticMove;               // what the last drag step moved
  Vector move;                     // inertia velocity, points per second
  float inertiaTimeoutLeft = 0;    // seconds in which a release still flings
  bool movingToSpoint = false;
  int targetSpoint = -1;
  int lastTargetSpoint = -1;  // last target told to the delegate
  float spointMoveMultiplier = 0;
  std::vector<Vector> spoints;  // container positions
  int spointsNum = -1;          // -1 until scroll points are turned on
  int spointsCapacity = -1;
  ScrollableContainerProtocol* delegate = nullptr;  // not retained
  int touchState = 0;                               // 0 idle, 1 touched, 2 dragging
  float touchTimer = 0;                             // until a held touch-down goes to the children
  float touchReleaseTimer = 0;  // until a quick tap's held touch-up goes to them
  Vector savedTouch;
  Vector totalDrag;          // clamped drag since the touch-down
  bool passTouches = false;  // touches go to the children as they come
  float fixedDelta;          // time step of update()

  // --- Options ---
  float inertiaTimeout = 0.1f;
  // A fling may pass scroll points; snapping starts once it has slowed down.
  bool canSkipScrollPoints = false;
  // Allow dragging past the edges (at half speed) and spring back.
  bool shouldBounceHorizontally = false;
  bool shouldBounceVertically = false;
  float touchMoveIgnoreLength = 0;  // drag length up to which held child touches survive
  float maxTouchMoveLength;         // largest accepted move per touch event and axis
  float touchPassTimeout = 0.1f;    // 0 passes touches to the children at once
  bool resetScrollOnShow = true;
  // When a child handled the event, the container does not drag.
  bool dontHandleTouchDownsHandledByChilds = false;
  bool dontHandleTouchMovesHandledByChilds = false;
  bool dontHandleTouchUpsHandledByChilds = false;
  // Cancel the children's touch once the drag is longer than
  // touchMoveIgnoreLength, even after it was passed to them.
  bool untouchChildsOnMove = false;
  // The children get a held touch-down only when its touch ends as a tap,
  // never when the hold time runs out: for children that press on
  // touch-down (a TouchBaseElement), so that a drag, however slow its
  // start, presses nothing. A tap is a touch whose drag stays within
  // touchMoveIgnoreLength (tapDistance() suits).
  bool holdTouchesUntilTap = false;
  // Without skipping, a release faster than this snaps in the fling's
  // direction; -1 always snaps to the nearest point.
  float minAutoScrollToSpointLength = -1;
  // With skipping, the inertia speed below which snapping starts.
  float moveToStartMovingToSpoint = 150;

  // How far a tap may move: a quarter of the largest move step (10 points
  // on a phone, 20 on a retina phone or a tablet, 40 on a retina tablet).
  float tapDistance() const;

  // --- Children (forwarded to the container, anchored LEFT|TOP) ---
  int addChild(BaseElement* child) override;
  void addChildWithID(BaseElement* child, int childID) override;
  void removeChildWithID(int childID) override;
  void removeChild(BaseElement* child) override;
  BaseElement* getChild(int childID) override;
  int childsCount() override;

  // --- Frame ---
  void update(float dt) override;
  // The content inside the scissor box, placed on whole pixels.
  void draw() override;
  // Draws the container and those of its children that touch the viewport.
  void postDraw() override;
  // Forgets held touches and inertia; back to (0, 0) when resetScrollOnShow.
  // Not forwarded to the children.
  void show() override;

  // --- Touches (true when the container took the event) ---
  bool onTouchDownXY(float touchX, float touchY) override;
  bool onTouchMoveXY(float touchX, float touchY) override;
  bool onTouchUpXY(float touchX, float touchY) override;

  // --- Motion ---
  // Moves the container toward the target at `speed` points per second for
  // `delta` seconds along the straight line, without overshooting; ends the
  // inertia.
  void moveToPointDeltaSpeed(Vector target, float delta, float speed);
  // Moves the container by d, kept inside the scroll range along each axis
  // without bounce (content smaller than the viewport stays at 0); returns
  // the displacement applied.
  Vector moveContainerBy(Vector d);

  // --- Scroll points ---
  // Starts snapping to the nearest point in that direction ((0, 0): the
  // nearest point).
  void startMovingToSpointInDirection(Vector direction);
  // Chooses the snap target: the nearest point within 90 degrees of the
  // direction (the nearest of all when none is), and the snap speed.
  void calculateNearsetScrollPointInDirection(Vector direction);
  // Glides to point i at a speed scaled by the multiplier.
  void moveToScrollPointMoveMultiplier(int i, float multiplier);
  // Makes room for n scroll points (once only).
  void turnScrollPointsOnWithCapacity(int n);
  // Adds the point that brings content point (x, y) to the viewport's
  // corner; returns its index (-1 when it could not be added).
  int addScrollPointAtXY(float contentX, float contentY);
  void addScrollPointAtXYWithID(float contentX, float contentY, int pointID);
  int getTotalScrollPoints() const { return spointsNum; }
  // The container position of point i ((0, 0) after a report when there is
  // no such slot).
  Vector getScrollPoint(int i);
  int getTouchState() const { return touchState; }
  void setDelegate(ScrollableContainerProtocol* newDelegate) { delegate = newDelegate; }

  // --- Scroll ---
  Vector getScroll();
  Vector getMaxScroll();
  // Jumps to the scroll, ending inertia and snapping.
  void setScroll(Vector s);
  // Jumps to point i and tells the delegate it was reached.
  void placeToScrollPoint(int i);
  void provideScrollPosMaxScrollPosScrollCoeff(Vector* scrollPos, Vector* maxScrollPos,
                                               Vector* scrollCoeff) override;

private:
  void attachContainer(BaseElement* content);
  // One drag step to (x, y): moves the content and ends the hold of a
  // touch-down meant for the children.
  bool dragTo(float touchX, float touchY);
  // Whether a release at (x, y) ends a drag rather than a tap: a quick
  // flick may be reported by its down and its up alone.
  bool releaseEndsADrag(float touchX, float touchY) const;
  void bounce(float d);
  // One step toward the snap target, or the start of a snap once a fling
  // has slowed down.
  void snap(float d);
  void applyInertia(float d);
  bool validScrollPoint(int i) const { return i >= 0 && i < spointsNum; }
  bool inScrollRange(Vector p) const;
  void endSnap();
  void drawVisibleChilds();
};
