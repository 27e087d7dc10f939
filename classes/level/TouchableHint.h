#pragma once

#include <vector>

#include "classes/level/ReplayEventRecord.h"
#include "classes/level/TouchableHintDelegate.h"
#include "tillerkit/visual/CircleElement.h"
#include "tillerkit/visual/TimelineDelegate.h"

class HintParticles;
class Image;

// The glowing finger that shows one finger of a gesture of a recorded hint,
// in screen coordinates, until the player repeats it: a tap bobs up and
// comes down on its spot while a ring spreads from it; a swipe travels along
// the recorded points, slowly at first and faster further on, its trail
// drawn by the delegate from the move reports. A one-finger demonstration
// starts again as soon as it ends; the two fingers of a two-finger gesture
// wait until the level restarts both.
class TouchableHint : public CircleElement, public TimelineDelegate {
public:
  // Shows finger 1 of the gesture, or finger 2 of a two-finger gesture. The
  // gesture is borrowed (the hint keeps it); its points are kept.
  TouchableHint(ReplayEventRecord* gesture, bool firstFinger);

  float radius = 0;                    // how near a touch must come: 80 times the device scale
  bool hasBeenClose = false;           // a swipe: the player's finger came within the radius
  int index = 0;                       // the recorded finger slot; passed back in every report
  ReplayEventRecord* event = nullptr;  // not retained
  Ref<HintParticles> particles;
  Ref<Image> fxImage;    // a tap's spreading ring
  Ref<Image> container;  // the glow
  Vector nextKeyPos{};   // where a swipe finger heads
  bool isHintMoving = false;
  std::vector<Ref<TouchRecord>> points;
  TouchableHintDelegate* delegate = nullptr;  // not retained: the level

  void setDelegate(TouchableHintDelegate* newDelegate) { delegate = newDelegate; }
  // The last demonstration has ended and has not been started again.
  bool isHintFinishedMoving() const { return hintFinishedMoving_; }
  void setIsHintFinishedMoving(bool finished) { hintFinishedMoving_ = finished; }
  void restartHintMove();

  // Whether the player's touch repeats the shown gesture: a touch-down near
  // a tap; for a swipe, a finger that came near the moving finger and then
  // left its circle or lifted.
  bool handleTouchDown(Vector point);
  bool handleTouchMove(Vector point);
  bool handleTouchUp(Vector point);

  // Reports the swipe's move, then moves the children and the timeline.
  void update(float delta) override;

  void timelineFinished(Timeline* timeline) override;
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame,
                                        int keyIndex) override;

  // How long one demonstration lasts, for the tests and the replay's users.
  static constexpr float TAP_LENGTH = 0.7f;

private:
  void addGlow();
  void addParticles();
  void prepareForTap();
  void prepareForSwipe();
  bool isTap() const { return event != nullptr && event->type == REPLAY_EVENT_TAP; }
  bool isSwipe() const { return event != nullptr && event->type == REPLAY_EVENT_SWIPE; }
  bool isNear(Vector point) const;

  bool hintFinishedMoving_ = false;
};
