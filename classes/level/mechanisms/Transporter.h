#pragma once

#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/BaseElement.h"

class TransporterDelegate;

// A conveyor belt of a level: a band `length` long and `width` wide that
// carries hooks, stars, bubbles and the like along itself, automatic or
// moved by a finger (manual).
//
// This is a stand-in until the belts are built: it keeps what the level
// gives it, touches no object, carries nothing and draws nothing. The
// working belt replaces it behind the same operations.
class Transporter : public BaseElement {
public:
  // A belt with that id at (x, y), turned by `rotation` degrees, moving its
  // band at `velocity` units per second.
  static Ref<Transporter> createWithIdXYWidthLengthRotationVelocityManual(
      int transporterID, float x, float y, float width, float length, float rotation,
      float velocity, bool manual);

  int transporterID = 0;
  float velocity = 0;
  float bandRotation = 0;                   // degrees, as the level gives it
  TransporterDelegate* delegate = nullptr;  // not retained: the level

  bool isManual() const { return manual_; }
  // Whether the belt moved in its last step: never yet.
  bool isActive() const { return false; }
  // Whether a circle at `centre` of `radius` lies on the band: the stand-in
  // takes nothing.
  bool collidesWithCircleRadius(Vector centre, float radius) const;
  // Takes the object onto the band: the stand-in keeps nothing.
  void bindObject(TransporterBindableObject* object);
  void setDelegate(TransporterDelegate* newDelegate) { delegate = newDelegate; }

private:
  bool manual_ = false;
};
