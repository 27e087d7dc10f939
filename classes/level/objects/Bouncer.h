#pragma once

#include "classes/level/objects/KVBGameObject.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/base/Diagnostics.h"

// A trampoline segment the candy bounces off. It keeps its top and bottom
// lines (the level tests them against the candy) and where it stood before
// a belt last moved it, so that a moving bouncer hits a candy it sweeps over.
class Bouncer : public KVBGameObject, public TransporterBindableObject {
public:
  static constexpr int SHORT_RESOURCE = 179;  // width class 1
  static constexpr int LONG_RESOURCE = 180;   // width class 2

  using KVBGameObject::KVBGameObject;

  // A bouncer of width class 1 or 2 at (x, y), turned by `angle` degrees.
  // Any other width class is reported and makes no bouncer (null).
  template <class T = Bouncer>
  static Ref<T> createWithPosXYWidthAngle(float x, float y, int widthClass, double angle) {
    const int resource = resourceForWidth(widthClass);
    if (resource < 0) {
      return nullptr;
    }
    Ref<T> bouncer = Image::createWithResID<T>(resource);
    if (bouncer) {
      bouncer->initWithPosXYAngle(x, y, angle);
    }
    return bouncer;
  }

  double angle = 0;  // rotation in radians
  Vector t1;         // the top bouncing line
  Vector t2;
  Vector b1;  // the bottom bouncing line
  Vector b2;
  float skip = 0;  // kept by the level's bounce handling

  // The two lines across the element's width, half the thickness (5, or 20
  // on a retina tablet) above and below the centre, turned by the rotation.
  void updateRotation();
  // The path mover, then the lines when it moves.
  void update(float delta) override;

  Vector prevPosition2() const { return prevPosition2_; }
  void setPrevPosition2(Vector p) { prevPosition2_ = p; }

  float collisionRadius() const override { return width / 2; }
  Vector bindPoint() const override { return Vector{x, y}; }
  // A move of less than 0.001 is ignored; otherwise the old position is kept
  // as prevPosition2.
  void setBindPoint(Vector p) override;
  // Wrapping to the band's other end is no motion.
  void didMoveToOtherSide() override { prevPosition2_ = Vector{x, y}; }

protected:
  // The bounce animation (timeline 0) and the geometry.
  void initWithPosXYAngle(float x, float y, double angle);

private:
  // The picture of a width class; -1 after a report for any other.
  static int resourceForWidth(int widthClass);

  Vector prevPosition2_;
};
