#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "tillerkit/visual/Animation.h"
#include "tillerkit/visual/TimelineDelegate.h"

// The level's hidden blue star: invisible in normal play, it grows in,
// glowing and sparkling, while the superpower mode is on and the candy is
// near; when the candy reaches it the star spins away and six petals burst
// out of it like a flower opening. The level decides when it is shown,
// hidden and collected; the element keeps its state and its animations and
// bobs gently where the level put it.
class HiddenElement : public KVBGameObject, public TimelineDelegate {
public:
  static constexpr int RESOURCE = 233;
  static constexpr int COLLECT_SOUND = 90;
  // States of blueStarState.
  static constexpr int SHOWN = 0;
  static constexpr int HIDDEN = 1;
  static constexpr int COLLECTED = 2;

  HiddenElement() = default;
  // A hidden element with its star, glow, shine and petals.
  static Ref<HiddenElement> create();
  // One petal of kind 0 (the first three) or 1 (the later, longer three).
  static Ref<BaseElement> createPetal(int kind);

  // Starts the bob about the current position.
  void createAnimation();
  // Only from hidden: the star, glow and shine appear.
  void showBlueStar();
  // Only from shown: hidden at once (nothing hidden is drawn).
  void hideBlueStar();
  // Once: the star spins away, the petals fly, a sound plays.
  void collectBlueStar();
  void playPetalAnimation();
  // The star sparkles once it has appeared.
  void timelineFinished(Timeline* timeline) override;
  // Its parts, unless hidden.
  void draw() override;

  float radius = 0;  // the candy shows it within this distance
  int blueStarState = HIDDEN;
  Ref<BaseElement> petalsContainer;
  Ref<Image> shine;
  Ref<Image> glow;
  Ref<Animation> blueStar;

private:
  void addParts();
  // The star plays `timelineID`; the shine and glow stop and vanish.
  void genericHideBlueStar(int timelineID);
};
