#pragma once

#include "kiln/ConstraintedPoint.h"
#include "tillerkit/helpers/GameObject.h"

class Bubble;
class Sock;

// A drawn body coupled to one physics point: the candy, its two halves and
// the light bulbs. Ropes hold the point; the level moves it and draws the
// object where it is. The fields are the level's per-body bookkeeping.
class BindableGameObject : public GameObject {
public:
  // Which body it is: 0 the candy, 1 the left half, 2 the right half, 3 to
  // 7 the light bulbs "first" to "fifth" (hooks name what they hold by it).
  static constexpr int CANDY = 0;
  static constexpr int CANDY_LEFT = 1;
  static constexpr int CANDY_RIGHT = 2;
  static constexpr int FIRST_LIGHT_BULB = 3;
  static constexpr int LAST_LIGHT_BULB = 7;

  using GameObject::GameObject;

  int candyNumber = -1;             // -1 until the level numbers it
  Ref<ConstraintedPoint> matPoint;  // the body's physics point
  float lastRotateDelta = 0;        // degrees a rope turned it this step
  bool isHandledRotation = false;   // a rope already turned it this step
  Sock* targetSock = nullptr;       // the sock it comes out of; not retained
  float savedSockSpeed = 0;         // its speed when it went into a sock

  // The bubble holding the body (not retained), or null. Setting it takes the
  // old bubble's picture off the body and hangs the new one's on it, so the
  // bubble is drawn around the body and moves with it.
  Bubble* bubble() const { return bubble_; }
  void setBubble(Bubble* b);

protected:
  BindableGameObject() = default;

private:
  Bubble* bubble_ = nullptr;
};
