#pragma once

#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/TimelineDelegate.h"

// The sparkle of the candy-magnet booster: four stars centred on the effect
// that pop up 0.3 s apart, shrink away while they turn, rest, and start
// again; each round of the first star plays the magnet's hum. Drawn with
// additive light on each candy piece while the magnet is on.
class CandyMagnetEffect : public BaseElement, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 23;
  static constexpr int STARS = 4;
  static constexpr int SOUND = 112;
  // The key frame of the scale track where a star jumps to full size.
  static constexpr int POP_KEY_FRAME = 2;

  CandyMagnetEffect();
  static Ref<CandyMagnetEffect> create() { return ::create<CandyMagnetEffect>(); }

  // Enables or disables the effect; switching on starts the first star
  // again (the others follow it). Off keeps the stars where they are.
  void activate(bool on);

  // The stars turn 90 degrees a second on top of their timelines.
  void update(float delta) override;
  void draw() override;

  void timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* keyFrame, int index) override;

  DynamicArray* starsArray() const { return starsArray_.get(); }

private:
  // A star with its timeline (id 0); null when the picture is missing.
  Ref<Image> createStarWithAnim();
  Image* star(int i) const;

  Ref<DynamicArray> starsArray_;
};
