#pragma once

#include <string_view>
#include <vector>

#include "tillerkit/visual/Image.h"

class Timeline;
class TimelineTrack;

// An image that plays flip-book animations. Each animation is a timeline of
// the element (its id is the animation id) whose action key frames switch the
// atlas quad the image draws ("ACTION_SET_DRAWQUAD"); it is played with
// playTimeline(). Made with Image::create<Animation>(...).
//
// Delays are seconds per frame and loop is a TimelineLoopType. An animation
// of count frames played once lasts (count - 1) × delay (its last frame stays
// from then on); replayed, the last frame also shows for its delay before it
// starts over (count × delay); a single frame lasts one delay.
class Animation : public Image {
public:
  using Image::Image;

  // Adds an animation at that id (reported when the id is taken) showing
  // `first`, then count - 1 more frames: the quads of `further` in order when
  // it is not empty (it must hold count - 1 of them; fewer are reported and
  // the animation is shortened), else counting from first towards last one by
  // one.
  void addAnimationWithIDDelayLoopCountFirstLastArgumentList(int animationID, float delay, int loop,
                                                             int count, int first, int last,
                                                             const std::vector<int>& further);
  // The first `count` quads of `sequence` in order, repeats included.
  void addAnimationWithIDDelayLoopCountSequence(int animationID, float delay, int loop, int count,
                                                const std::vector<int>& sequence);
  // The same at the next free id (timelines->count()), which is returned.
  int addAnimationWithDelayLoopedCountSequence(float delay, int loop, int count,
                                               const std::vector<int>& sequence);
  // Quads first to last (either direction) one by one.
  void addAnimationWithIDDelayLoopFirstLast(int animationID, float delay, int loop, int first,
                                            int last);
  // The same at the next free id, which is returned.
  int addAnimationDelayLoopFirstLast(float delay, int loop, int first, int last);

  // Frame editing; an animation without such a frame is reported.
  // The seconds between frame `index` and the one before it.
  void setDelayAtIndexForAnimation(float delay, int index, int animationID);
  // One more action run with frame `index`, after those already there.
  void setActionTargetParamSubParamAtIndexForAnimation(std::string_view actionName,
                                                       BaseElement* target, int param, int subParam,
                                                       int index, int animationID);
  // The animation pauses when it shows frame `index`.
  void setPauseAtIndexForAnimation(int index, int animationID);
  // Animation a, delay seconds after its last frame, starts animation b.
  void switchToAnimationAtEndOfAnimationDelay(int b, int a, float delay);
  // Brings the current animation forward to frame `frame` (a frame behind the
  // current time is not shown again). Reported without a current animation.
  void jumpTo(int frame);

private:
  // The action track of that animation, or null after a report when it has
  // none or no frame `index` (-1 checks only the track).
  TimelineTrack* animationTrack(int animationID, int index);
};
