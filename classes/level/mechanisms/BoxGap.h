#pragma once

#include "classes/level/mechanisms/BoxGapDelegate.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TimelineDelegate.h"

// A hole in the box from which the level's one mouse comes out, stays for
// the gap's active time and catches a candy that comes within its radius.
// While the mouse is at this gap it is the gap's child.
class BoxGap : public GameObject, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 185;
  // The mouse's animations.
  enum MouseLook {
    OUT_EMPTY = 0,
    OUT_WITH_CANDY = 1,
    LOOK_AROUND = 2,
    HOLD = 3,
    LEAVE_EMPTY = 4,
    LEAVE_WITH_CANDY = 5,
    BOUNCE = 6,
  };

  // A gap without a picture (its texture is missing) still works.
  BoxGap() = default;
  using GameObject::GameObject;

  // A gap at (x, y) whose mouse faces `angle` degrees, catching within
  // `radius`, out for `activeTime` seconds at each visit.
  static Ref<BoxGap> createWithPosXYAngleRadiusActiveTime(float x, float y, float angle,
                                                          float radius, float activeTime);

  float radius = 0;
  float mouseRotation = 0;
  float activeTime = 0;
  float elapsedTime = 0;
  GameObject* gapMouse = nullptr;           // the container's mouse; borrowed
  ConstraintedPoint* candyPoint = nullptr;  // the held candy; borrowed
  Vector mouseAppearCandyPos[4]{};
  Vector mouseDisappearCandyPos[3]{};
  Ref<Timeline> mouseBounceTimeline;
  Ref<BaseElement> candyMover;
  BoxGapDelegate* delegate = nullptr;  // the container; borrowed

  bool isActive() const { return active; }
  // The mouse comes out here, holding `point` when it is not null.
  void makeActiveWithMouse(GameObject* mouse, ConstraintedPoint* point);
  // The mouse leaves (with the candy it holds).
  void makeInactive();
  bool canCatchCandy(const ConstraintedPoint* point) const;
  void catchCandy(ConstraintedPoint* point);
  // The mouse lets go and leaves empty.
  void releaseCandy();
  bool isHoldingCandy() const { return candyPoint != nullptr; }

  void timelineFinished(Timeline* timeline) override;
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;
  void update(float delta) override;
  // A tap (scene coordinates) within the radius while the mouse is not bouncing.
  bool onTouchDownXY(float touchX, float touchY) override;

private:
  bool active = false;

  void placeCandy(Vector p);
  bool mousePlays(int look) const;
  void buildMotions();
};
