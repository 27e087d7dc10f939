#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// What a level object offers to a conveyor belt that carries it. The belt
// keeps the object's place along the band (positionOnTransporter), moves it
// through setBindPoint and shrinks it towards minScale near the band's ends.
// Objects that ride belts (hooks, stars, pumps, bubbles, socks, bouncers,
// light bulbs, steam tubes) implement it; the defaults are those most of
// them share.
class TransporterBindableObject {
public:
  virtual ~TransporterBindableObject() = default;

  // The object's scale at the very end of the band, and on the open band.
  virtual float minScale() const { return 0.5f; }
  virtual float maxScale() const { return 1.0f; }
  // The object's radius on the band (spacing, alignment, shrinking at the
  // ends; 0.6 of it for the overlap tests of the level).
  virtual float collisionRadius() const = 0;
  // The object's point on the band, in scene coordinates, and the move that
  // puts that point somewhere else.
  virtual Vector bindPoint() const = 0;
  virtual void setBindPoint(Vector p) = 0;
  // Sent once when a belt takes the object.
  virtual void willBind() { drawnByTransporter_ = true; }
  // Sent after the belt wrapped the object from one end to the other.
  virtual void didMoveToOtherSide() {}

  // Set once a belt has taken the object: the belt draws it.
  bool isDrawnByTransporter() const { return drawnByTransporter_; }
  // The object's coordinate along the band; written only by belts.
  float positionOnTransporter() const { return positionOnTransporter_; }
  void setPositionOnTransporter(float p) { positionOnTransporter_ = p; }

protected:
  bool drawnByTransporter_ = false;

private:
  float positionOnTransporter_ = 0;
};
