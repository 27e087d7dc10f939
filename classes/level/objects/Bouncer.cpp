#include "classes/level/objects/Bouncer.h"

#include <string>

#include "classes/level/objects/HitLines.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kBounceFrameDelay = 0.04f;

// Half the distance between the two lines, the same on every device but
// for the level's magnification (the retina tablet's level is twice the
// retina phone's).
float lineOffset() { return 5.0f * static_cast<float>(levelMagnification()); }

}  // namespace

int Bouncer::resourceForWidth(int widthClass) {
  switch (widthClass) {
    case 1: return SHORT_RESOURCE;
    case 2: return LONG_RESOURCE;
    default:
      reportAssertion("Bouncer width class " + std::to_string(widthClass) + " is not 1 or 2");
      return -1;
  }
}

void Bouncer::initWithPosXYAngle(float atX, float atY, double degrees) {
  rotation = static_cast<float>(degrees);
  x = atX;
  y = atY;
  prevPosition2_ = Vector{atX, atY};
  updateRotation();
  // Frames 0 to 4 once, then back to frame 0 one frame later.
  addAnimationWithIDDelayLoopCountSequence(0, kBounceFrameDelay, TIMELINE_NO_LOOP, 6,
                                           {0, 1, 2, 3, 4, 0});
}

void Bouncer::updateRotation() {
  const float k = lineOffset();
  const HitLines lines = makeHitLines(Vector{x, y}, width, -k, k, rotation);
  t1 = lines.t1;
  t2 = lines.t2;
  b1 = lines.b1;
  b2 = lines.b2;
  angle = rotationInRadians(rotation);
}

void Bouncer::update(float delta) {
  KVBGameObject::update(delta);
  if (mover) {
    updateRotation();
  }
}

void Bouncer::setBindPoint(Vector p) {
  if (vectLengthSq(Vector{p.x - x, p.y - y}) < 1e-6f) {
    return;
  }
  prevPosition2_ = Vector{x, y};
  x = p.x;
  y = p.y;
  updateRotation();
}
