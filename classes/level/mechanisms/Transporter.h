#pragma once

#include <vector>

#include "classes/level/mechanisms/TransporterPlate.h"
#include "classes/level/objects/TransporterBindableObject.h"
#include "tillerkit/visual/BaseElement.h"

class TransporterDelegate;

// A conveyor belt of a level: a straight band `length` long and `width` wide
// that carries hooks, stars, bubbles and the like along itself. An automatic
// belt runs at a constant speed; a manual one moves only while a finger drags
// it and coasts a little after the finger lets go. A carried object sits on
// the band's centre line at a coordinate along the band (0 at the base end,
// the length at the far end); past one end it comes back at the other, and
// near an end it shrinks as if it turned round the roller.
//
// The band starts at the base point (x, y) and runs in the direction of the
// level's angle (0 right, 90 up). The element is anchored at that point and
// turned by 90 - angle degrees about it, so its own up is along the band.
// Which belt carries which object is the level's business; the belt tells it
// of every move through its delegate.
class Transporter : public BaseElement {
public:
  static constexpr int RESOURCE = 174;
  static constexpr int DROP_SOUND = 113;
  static constexpr int FIRST_CLICK_SOUND = 115;
  static constexpr int LAST_CLICK_SOUND = 118;

  // A carried object and its element, kept alive while it rides.
  struct Bound {
    TransporterBindableObject* object = nullptr;
    Ref<BaseElement> element;
  };

  // A belt with that id at (x, y), laid at `rotation` degrees, carrying at
  // `velocity` units per second (towards the base end when positive).
  static Ref<Transporter> createWithIdXYWidthLengthRotationVelocityManual(
      int transporterID, float x, float y, float width, float length, float rotation,
      float velocity, bool manual);

  int transporterID = 0;  // the belt's place among the level's belts
  float velocity = 0;
  Ref<TransporterPlate> transporterPlate;  // also a child
  float deltaOffset = 0;                   // the along-band move of the current step
  float offsetCounter = 0;                 // manual travel since the last click
  int movingFinger = -1;                   // the finger holding the belt
  Vector prevPos;                          // that finger's last point, on the band
  float rotationRads = 0;
  bool objectsDistributed = false;  // the spacing needs no test until something changes
  float transitionDist = 0;         // objects wrap exactly at the ends
  bool needsAlignment = false;
  int alignmentSign = 1;
  float endOffset = 0;
  TransporterDelegate* delegate = nullptr;  // not retained: the level

  bool isManual() const { return manual_; }
  // Whether the belt moved by more than the device scale in its last step.
  bool isActive() const { return active_; }
  // When a finger last took the belt, in seconds of the belt's own steps; 0
  // for a belt never taken (and so for every automatic belt).
  double activeSetTime() const { return activeSetTime_; }
  void setActiveSetTime(double time) { activeSetTime_ = time; }
  void setDelegate(TransporterDelegate* newDelegate) { delegate = newDelegate; }
  const std::vector<Bound>& boundObjects() const { return bound_; }
  bool carries(const TransporterBindableObject* object) const;

  // One step: runs, coasts or aligns, pulls the load to the centre line and
  // spaces it. The element tree's own update is not run.
  void update(float delta) override;

  // Touches at level points; only a manual belt takes them, and only from
  // the finger that went down on it.
  bool touchDownXYIndex(float touchX, float touchY, int index);
  bool touchMoveXYIndex(float touchX, float touchY, int index);
  bool touchUpXYIndex(float touchX, float touchY, int index);

  // Whether a circle overlaps the band's rectangle.
  bool collidesWithCircleRadius(Vector centre, float radius) const;
  // Whether the object lies on the band enough to be taken: its bind point
  // with 0.6 of its radius.
  bool coversObject(const TransporterBindableObject& object) const;
  // Level point to band coordinates (y along the band, x across it) and back.
  Vector vecToLocalSpace(Vector p) const;
  Vector vecToWorldSpace(Vector local) const;

  // Takes the object at its place along the band (at the nearer end when it
  // lies beyond one). An object already carried stays as it is.
  void bindObject(TransporterBindableObject* object);
  // Drops the object; answers whether the belt carried it.
  bool unbindObject(const TransporterBindableObject* object);

  // Moves the load by `distance` towards the base end, wrapping, shrinking
  // and placing each object; then tells the delegate.
  void moveBoundObjects(float distance);
  // Pushes overlapping neighbours apart (only after something changed).
  void distributeObjects(float delta);
  // A manual belt at rest backs its load off an end an object is too near.
  void startAlignmentIfNeeded();
  // The object at coordinate `coordinate` + `distance`, kept on the band.
  void pushObjectWithLocalCoordinateDistance(TransporterBindableObject* object, float coordinate,
                                             float distance);

private:
  void addPieces();
  void addPiece(int quad, int anchors, float y, float scaleX, float scaleY);
  void coast();
  void countClicks();
  void pullToCentreLine();
  // Places one carried object after its coordinate changed; answers whether it wrapped.
  bool placeMovedObject(TransporterBindableObject* object, BaseElement* element, float distance);
  void tellWrapped(TransporterBindableObject* object);
  // Distance of a band coordinate to the nearer end (the far end at the middle).
  float endDistance(float along) const;
  bool nearerFarEnd(float along) const { return !(along < height / 2); }

  bool manual_ = false;
  bool active_ = false;
  double activeSetTime_ = 0;
  double clock_ = 0;  // seconds of steps so far
  std::vector<Bound> bound_;
};
