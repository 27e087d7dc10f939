#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "kiln/ConstraintedPoint.h"
#include "tillerkit/base/DynamicArray.h"
#include "tillerkit/core/DelayedDispatcher.h"
#include "tillerkit/visual/Image.h"

// A lantern that swallows the candy and lets it out of whichever lantern the
// player taps. The lanterns of a level live in one class-wide list, which
// owns them, and share one captured candy point: while it is held every
// lantern shows the candy inside, and the point rides the lanterns.
class Lantern : public KVBGameObject {
public:
  // States of lanternState.
  static constexpr int IDLE = 0;
  static constexpr int HOLDING = 1;
  static constexpr int RESOURCE = 184;

  // A lantern without a picture (its texture is missing) still works.
  Lantern() = default;
  using KVBGameObject::KVBGameObject;

  // A lantern at `position`, added to the class-wide list; clears the
  // captured candy.
  static Ref<Lantern> createWithPosition(Vector position);
  // Every lantern of the level, in the order they were made (made on first use).
  static DynamicArray* getAllLanterns();
  // Empties the class-wide list, which frees the lanterns.
  static void removeAllLanterns();
  // The candy point the lanterns hold, or null.
  static ConstraintedPoint* capturedCandy();

  int lanternState = IDLE;
  Vector prevPos{};
  Ref<Image> idleForm;
  Ref<Image> activeForm;
  Ref<Image> innerCandy;
  Ref<Image> fire;
  Ref<DelayedDispatcher> delayedDispatcher;

  // The point stays at this lantern, without gravity; every lantern holds.
  void captureCandy(ConstraintedPoint* point);
  // captureCandy for the delayed dispatcher (anything but a point is ignored).
  void captureCandyPoint(Object* point) {
    if (auto* p = dynamic_cast<ConstraintedPoint*>(point)) captureCandy(p);
  }
  // The candy starts to leave from this lantern (given back at its next step).
  void initiateReleasingCandy();
  // Gives the held candy back here, with this lantern's last motion.
  void releaseCandy();
  // Ready to swallow the candy again.
  void becomeCandyAware();
  // The held candy's looks that start a little after the capture.
  void startFireLoop();
  void startCandyLoop();

  // A tap (scene coordinates) near a holding lantern starts a release.
  bool onTouchDownXY(float touchX, float touchY) override;
  void update(float delta) override;
  void draw() override;

private:
  void buildChildren();
  Ref<Image> addPart(int quad);
};
