#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "platform/Random.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/TimelineDelegate.h"

// One of a level's stars. It bobs in place (timeline 0), may run out after a
// timeout (its ring shows the time left; timeline 1 is its vanishing), may
// follow a path, ride a belt or be pulled by the candy magnet, and in a dark
// level shows whether a light bulb lights it. The level decides when it is
// taken or expires.
class Star : public KVBGameObject, public TransporterBindableObject, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 222;
  // States of setStateWithEffect.
  static constexpr int LIT = 0;
  static constexpr int UNLIT = 1;
  // Timelines: the bob, and the vanishing of a timed star.
  static constexpr int BOB_TIMELINE = 0;
  static constexpr int VANISH_TIMELINE = 1;

  explicit Star(Texture2D* texture);

  // A star at (x, y) with its animations; `timeout` seconds of life, 0 for
  // one that never expires; its bob starts at a phase drawn from `random`
  // (the level's own source: the phase decides where the star is when the
  // candy passes). Null (reported) without its picture.
  static Ref<Star> createAt(float x, float y, float timeout, Random& random);

  Ref<Animation> idle;       // the lit star
  Ref<Animation> offIdle;    // the unlit star
  Ref<Animation> lightUp;    // one-shot turn to lit
  Ref<Animation> lightDown;  // one-shot turn to unlit
  bool isLitByLightBulbChanged = false;
  float time = 0;                 // seconds left on the timer
  float timeout = 0;              // the timer's length; 0 or less: none
  Ref<Animation> timedAnim;       // the timer ring of a timed star
  bool isMagnetForCandy = false;  // a candy magnet already pulls it

  // The ring and vanishing of a timed star (set `timeout` first), the box,
  // the bob (started at a phase drawn from `random`) and the four looks.
  void createAnimations(Random& random);
  // The timer runs down (not below 0), a changed light is shown, then the
  // bob and the path.
  void update(float delta) override;
  // The ring, then the star and its looks.
  void draw() override;

  // LIT: the lit look and colour, with the effect the light-up and a chime.
  // UNLIT: the unlit look and a transparent own frame, with the effect the
  // light-down. Other values only keep the colour from the looks.
  void setStateWithEffect(int state, bool effect);
  // A change is shown at the next update, according to the last value.
  void setIsLitByLightBulb(bool lit);
  bool isLitByLightBulb() const { return litByLightBulb_; }

  void timelineFinished(Timeline* timeline) override;
  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;

  float collisionRadius() const override;
  Vector bindPoint() const override { return Vector{x, y}; }
  void setBindPoint(Vector p) override;
  // The belt holds it still: the bob stops.
  void willBind() override;

private:
  void createTimer();
  void createBob(Random& random);
  Ref<Animation> createLook(int first, int last, int loop, bool shown);
  void playEffect(Animation* effect);
  void clearAllEffects();
  void changeState();

  bool litByLightBulb_ = false;
};
