/*
 * Moves objects along a belt that runs by itself or is dragged by a finger, and carries them from
 * one end round to the other. Each object's place is its distance from the belt's base point, and
 * a positive step lowers it. Movement by velocity, drag, coasting or alignment goes through
 * moveBoundObjects, which wraps, shrinks and places each object and shifts the plate with them.
 * update also draws objects to the centre line and parts those that overlap. The local and world
 * conversions link touches and bind points to belt distances.
 */
#include "classes/level/mechanisms/Transporter.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "classes/level/mechanisms/TransporterDelegate.h"
#include "classes/level/objects/Grab.h"
#include "classes/level/objects/HitLines.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Quads of the belt's texture.
constexpr int kCapQuad = 0;
constexpr int kCornerQuad = 1;
constexpr int kBedQuad = 2;
constexpr int kRailQuad = 3;
constexpr int kShadeQuad = 6;
// Layout: the bed is this much narrower than the belt; the caps and shades
// take these shares of its width.
constexpr float kBedInset = 10;
constexpr float kCapShare = 0.6f;
constexpr float kPlateShare = 0.8f;
// A coasting manual belt keeps this share of its speed each step.
constexpr float kCoastDecay = 0.75f;
// The pull onto the centre line (units do not follow the device scale).
constexpr float kCentredEnough = 0.01f;
constexpr float kSnapToCentre = 2;
constexpr float kCentrePull = 0.8f;
// Base-phone values, times the device scale.
constexpr float kAlignSpeed = 80;
constexpr float kSpacingGap = 2;
// Overlapping neighbours part at this many times their overlap per second.
constexpr float kSpacingRate = 10;

float scaleFactor() { return static_cast<float>(deviceScale()); }

float quadWidth(int quad) { return getQuadSize(Transporter::RESOURCE, quad).x; }
float quadHeight(int quad) { return getQuadSize(Transporter::RESOURCE, quad).y; }

// A scale that stretches `size` to `to`; 1 without a picture.
float stretch(float to, float size) { return size > 0 ? to / size : 1; }

// The value when it is sound, else 0 (reported).
float checked(float value, bool sound) {
  // Zero is a value the later arithmetic can live with; an infinite or undefined number would
  // spread into the position of everything carried.
  if (sound) return value;
  reportAssertion("a belt with a broken angle or size");
  return 0;
}

}  // namespace

Ref<Transporter> Transporter::createWithIdXYWidthLengthRotationVelocityManual(
    int transporterID, float x, float y, float width, float length, float rotation, float velocity,
    bool manual) {
  // A broken level's belt is reported and made flat or still rather than
  // turning what it carries into numbers that are not numbers.
  width = checked(width, std::isfinite(width) && width >= 0);
  length = checked(length, std::isfinite(length) && length >= 0);
  rotation = checked(rotation, std::isfinite(rotation));
  velocity = checked(velocity, std::isfinite(velocity));
  Ref<Transporter> belt = create<Transporter>();
  belt->transporterID = transporterID;
  belt->x = x;
  belt->y = y;
  belt->width = width;
  belt->height = length;
  belt->anchor = HCENTER | BOTTOM;
  // Turned about the base point, the middle of the bottom edge.
  belt->rotationCenterY = length / 2;
  // Turns the level's angle into the element's own: 0 becomes 90, and 30 becomes 60. rotationRads
  // must be taken from the converted value, since both space conversions use it.
  belt->rotation = 90 - rotation;
  belt->rotationRads = static_cast<float>(rotationInRadians(belt->rotation));
  belt->velocity = velocity;
  belt->manual_ = manual;
  belt->bound_.reserve(4);
  // Comes after the size, velocity and manual flag, all of which addPieces reads.
  belt->addPieces();
  return belt;
}

void Transporter::addPieces() {
  endOffset = quadHeight(kCapQuad) / 4;
  // The bed and rails fill what the two end offsets leave of the length.
  const float along = height - 2 * endOffset;
  const float capScale = stretch(kCapShare * width, quadWidth(kCapQuad));
  const float railScale = stretch(along, quadHeight(kRailQuad));
  addPiece(kBedQuad, CENTER, 0, stretch(width - kBedInset, quadWidth(kBedQuad)),
           stretch(along, quadHeight(kBedQuad)));
  addPiece(kCapQuad, HCENTER | BOTTOM, endOffset, capScale, 1);
  addPiece(kCapQuad, HCENTER | TOP, -endOffset, capScale, 1);
  // A negative x scale mirrors the right-hand picture for the left side; the corners below do the
  // same on both axes.
  addPiece(kRailQuad, LEFT | VCENTER, 0, -1, railScale);
  addPiece(kRailQuad, RIGHT | VCENTER, 0, 1, railScale);
  addPiece(kCornerQuad, RIGHT | BOTTOM, endOffset, 1, 1);
  addPiece(kCornerQuad, LEFT | BOTTOM, endOffset, -1, 1);
  addPiece(kCornerQuad, LEFT | TOP, -endOffset, -1, -1);
  addPiece(kCornerQuad, RIGHT | TOP, -endOffset, 1, -1);
  // A manual belt gets 0. An automatic one gets 1 for a positive velocity and -1 for anything
  // else, zero included.
  const int arrow = manual_ ? 0 : (velocity > 0 ? 1 : -1);
  transporterPlate =
      TransporterPlate::createWithWidthHeightArrow(kPlateShare * width, height, arrow);
  transporterPlate->setAnchorParentAnchor(HCENTER | TOP, HCENTER | TOP);
  addChild(transporterPlate);
  const float shadeScale = stretch(kPlateShare * width, quadWidth(kShadeQuad));
  addPiece(kShadeQuad, HCENTER | BOTTOM, 0, shadeScale, 1);
  addPiece(kShadeQuad, HCENTER | TOP, 0, shadeScale, -1);
}

void Transporter::addPiece(int quad, int anchors, float pieceY, float pieceScaleX,
                           float pieceScaleY) {
  Ref<Image> piece = Image::createWithResIDQuad(RESOURCE, quad);
  // A missing picture leaves out that piece alone, and the belt still carries its load.
  if (!piece) return;
  piece->setAnchorParentAnchor(anchors, anchors);
  piece->y = pieceY;
  piece->scaleX = pieceScaleX;
  piece->scaleY = pieceScaleY;
  addChild(piece);
}

bool Transporter::carries(const TransporterBindableObject* object) const {
  return std::any_of(bound_.begin(), bound_.end(),
                     [object](const Bound& bound) { return bound.object == object; });
}

// --- The step ---------------------------------------------------------------------

void Transporter::update(float delta) {
  clock_ += delta;
  if (!manual_) {
    // deltaOffset is the latest step in either mode. Here it follows from the velocity, while on a
    // manual belt the touch methods and coast set it.
    deltaOffset = velocity * delta;
    moveBoundObjects(deltaOffset);
  }
  // Judged before coast slows the belt, so the clicks are counted from the step as it stood.
  active_ = std::fabs(deltaOffset) > scaleFactor();
  if (manual_ && active_) countClicks();
  if (manual_ && movingFinger == -1) coast();
  pullToCentreLine();
  distributeObjects(delta);
  // Alignment lasts one step per request. On a resting manual belt coast asks again at the next
  // update, until no object is too close to an end. At 60 updates a second on device scale 1 a
  // step is 80 / 60, about 1.33.
  if (needsAlignment) {
    moveBoundObjects(delta * kAlignSpeed * scaleFactor() * static_cast<float>(alignmentSign));
    needsAlignment = false;
  }
}

void Transporter::countClicks() {
  const float clickTravel = deviceScale() == 1 ? 15.0f : 30.0f;
  // Travel counts the same in both directions. Steps of 6 on device scale 1 add up to 6, 12 and
  // 18, so the third one clicks; what lies beyond 15 is dropped.
  offsetCounter += std::fabs(deltaOffset);
  if (offsetCounter >= clickTravel) {
    KVBSoundMgr::sharedPlaySound(Random::shared().rangeInt(FIRST_CLICK_SOUND, LAST_CLICK_SOUND));
    offsetCounter = 0;
  }
}

// A released manual belt runs on with the last drag step, slowing down, and
// aligns its load once it has stopped.
void Transporter::coast() {
  // On device scale 1 a last step of 4 runs on as 3, 2.25, 1.69, 1.27 and 0.95; that is no longer
  // above 1, so the next update stops the belt.
  if (std::fabs(deltaOffset) > scaleFactor()) {
    deltaOffset *= kCoastDecay;
    moveBoundObjects(deltaOffset);
    return;
  }
  deltaOffset = 0;
  if (!needsAlignment) startAlignmentIfNeeded();
}

void Transporter::pullToCentreLine() {
  for (const Bound& bound : bound_) {
    Vector local = vecToLocalSpace(bound.object->bindPoint());
    if (std::fabs(local.x) <= kCentredEnough) continue;
    // Closes in by a fifth at each update and then snaps: 10 goes to 8, 6.4 and so on down to
    // about 1.68, and from there to 0. The place along the belt is kept.
    local.x = std::fabs(local.x) <= kSnapToCentre ? 0 : local.x * kCentrePull;
    bound.object->setBindPoint(vecToWorldSpace(local));
  }
}

// --- Moving the load --------------------------------------------------------------

float Transporter::endDistance(float along) const {
  // On a belt 200 long, 150 gives 50 and 30 gives 30. The result is negative for a place beyond
  // either end, which bindObject relies on.
  return nearerFarEnd(along) ? height - along : along;
}

// A distance of 0 is a valid call: it leaves the places as they are and works out scale and bind
// point afresh, as distributeObjects needs.
void Transporter::moveBoundObjects(float distance) {
  if (transporterPlate) transporterPlate->move(distance);
  // A wrapping hook may cut ropes: the list is walked by index and the
  // elements are held meanwhile.
  for (size_t i = 0; i < bound_.size(); ++i) {
    const Bound bound = bound_[i];
    if (placeMovedObject(bound.object, bound.element.get(), distance)) tellWrapped(bound.object);
  }
  // Told once per call, after the whole load has been placed.
  if (delegate != nullptr) delegate->transporterMoves(this);
}

bool Transporter::placeMovedObject(TransporterBindableObject* object, BaseElement* element,
                                   float distance) {
  // The offset from the centre line is carried over unchanged; drawing it in is left to
  // pullToCentreLine.
  const float across = vecToLocalSpace(object->bindPoint()).x;
  float along = object->positionOnTransporter() - distance;
  float toEnd = endDistance(along);
  bool wrapped = false;
  if (toEnd < transitionDist) {
    // Mirrors the overshoot into the other end so that no travel is lost. With a transitionDist of
    // 10 and a length of 200, an object at 12 moved by 5 reaches 7, so inside is 13 and it
    // reappears at 187. Being beyond transitionDist there, it does not wrap straight back.
    const float inside = 2 * transitionDist - toEnd;
    along = nearerFarEnd(along) ? inside : height - inside;
    toEnd = inside;
    // The object may have landed on another one, so the spacing has to be checked again.
    objectsDistributed = false;
    wrapped = true;
    KVBSoundMgr::sharedPlaySound(DROP_SOUND);
  }
  object->setPositionOnTransporter(along);
  // Near an end the object shrinks and its drawn point stops short of the
  // roller, as if it turned round it.
  const float radius = object->collisionRadius();
  const float big = object->maxScale();
  const float small = object->minScale();
  float drawnScale = big;
  float drawnAlong = along;
  // With radius 20 and scales 0.7 to 1, an object 10 from the end gets 0.7 + 10 * 0.3 / 20 = 0.85
  // and is drawn 20 * 0.85 = 17 from it. At a distance of 20 the formula gives full size at 20, so
  // nothing jumps on entering the zone.
  if (toEnd < radius * big) {
    drawnScale = small + toEnd * (big - small) / (radius * big);
    const float fromEnd = radius * drawnScale;
    drawnAlong = nearerFarEnd(along) ? height - fromEnd : fromEnd;
  }
  // The scale goes first, because an object's bind point may depend on it, as the steam tube's
  // does.
  element->setScale(drawnScale);
  object->setBindPoint(vecToWorldSpace(Vector{across, drawnAlong}));
  return wrapped;
}

// Round the end with the candy on its rope, a hook takes the candy from the
// other ropes (a ghost's hook does not).
void Transporter::tellWrapped(TransporterBindableObject* object) {
  auto* hook = dynamic_cast<Grab*>(object);
  // The cast also accepts classes derived from Grab, so the exact type is compared as well. A
  // candy number of -1 stands for no candy.
  if (hook != nullptr && typeid(*hook) == typeid(Grab) && hook->zovi && hook->candyNumber != -1 &&
      delegate != nullptr) {
    delegate->destroyRopesForCandyExcept(hook->candyNumber, hook);
  }
  object->didMoveToOtherSide();
}

// --- Spacing and alignment --------------------------------------------------------

void Transporter::distributeObjects(float delta) {
  if (objectsDistributed) return;
  // Taken as done until a pair below still overlaps. This keeps the pairwise check from running at
  // every update; binding and wrapping switch it on again.
  objectsDistributed = true;
  const float gap = kSpacingGap * scaleFactor();
  bool pushed = false;
  for (size_t i = 0; i < bound_.size(); ++i) {
    for (size_t j = i + 1; j < bound_.size(); ++j) {
      TransporterBindableObject* a = bound_[i].object;
      TransporterBindableObject* b = bound_[j].object;
      // Read afresh for each pair, so pushes from earlier pairs in this pass are counted.
      const float pa = a->positionOnTransporter();
      const float pb = b->positionOnTransporter();
      const float diff = pa - pb;
      const float dist = std::fabs(diff);
      const float need = a->collisionRadius() + b->collisionRadius() + gap;
      const float over = need - dist;
      // An overlap under one unit is left alone, which lets the parting come to an end.
      if (over < 1 || dist >= need) continue;
      // Two objects at one place have no direction between them: the
      // earlier-bound one goes towards the far end.
      const float direction = dist > 0 ? diff / dist : 1;
      // Radii of 20 and 20 on device scale 1 need 42 between them. At a distance of 32 the overlap
      // is 10, so at 60 updates a second each is pushed about 1.67 away from the other.
      const float push = kSpacingRate * over * direction * delta;
      pushObjectWithLocalCoordinateDistance(a, pa, push);
      pushObjectWithLocalCoordinateDistance(b, pb, -push);
      objectsDistributed = false;
      pushed = true;
    }
  }
  // The pushes changed just the stored distances; a move by 0 brings the elements to them.
  if (pushed) moveBoundObjects(0);
}

void Transporter::pushObjectWithLocalCoordinateDistance(TransporterBindableObject* object,
                                                        float coordinate, float distance) {
  const float moved = coordinate + distance;
  // A push must not carry an object round an end, so one that would is stopped at the edge of the
  // wrap zone in the half where it started. With a transitionDist of 10, an object at 12 pushed by
  // -5 stops at 10.
  if (moved > transitionDist && moved < height - transitionDist) {
    object->setPositionOnTransporter(moved);
  } else {
    object->setPositionOnTransporter(coordinate <= height / 2 ? transitionDist
                                                              : height - transitionDist);
  }
}

// Looks for the object closest to an end among those nearer to it than their own radius, which
// would be left shrunken there. That one object sets the direction for the whole load.
void Transporter::startAlignmentIfNeeded() {
  needsAlignment = false;
  float best = height;
  bool farEnd = false;
  for (const Bound& bound : bound_) {
    const float along = bound.object->positionOnTransporter();
    const float toEnd = endDistance(along);
    if (toEnd < best && toEnd < bound.object->collisionRadius()) {
      needsAlignment = true;
      best = toEnd;
      farEnd = nearerFarEnd(along);
    }
  }
  // A positive step lowers the distance and so leads away from the far end; a negative one leads
  // away from the base.
  if (needsAlignment) alignmentSign = farEnd ? 1 : -1;
}

// --- Touches ----------------------------------------------------------------------

bool Transporter::touchDownXYIndex(float touchX, float touchY, int index) {
  // Automatic belts take no touches, and a manual belt follows one finger at a time.
  if (!manual_ || movingFinger != -1) return false;
  needsAlignment = false;
  const Vector local = vecToLocalSpace(Vector{touchX, touchY});
  if (std::fabs(local.x) > width / 2 || local.y < 0 || local.y > height) return false;
  movingFinger = index;
  prevPos = local;
  // Stops any coasting, so the belt holds still under the finger until it moves.
  deltaOffset = 0;
  activeSetTime_ = clock_;
  return true;
}

bool Transporter::touchMoveXYIndex(float touchX, float touchY, int index) {
  if (movingFinger == -1 || index != movingFinger) return false;
  const Vector local = vecToLocalSpace(Vector{touchX, touchY});
  // The old place less the new one, matching the subtraction in placeMovedObject: a finger going
  // from 50 to 60 gives -10, and the load's distance grows by 10 with it.
  deltaOffset = prevPos.y - local.y;
  prevPos = local;
  moveBoundObjects(deltaOffset);
  return true;
}

bool Transporter::touchUpXYIndex(float touchX, float touchY, int index) {
  if (movingFinger == -1 || index != movingFinger) return false;
  // Clearing the finger is what lets coast run from the next update on.
  movingFinger = -1;
  // The step between the last move and the lift becomes the coasting speed and is not applied
  // here. At one device-scaled unit or less the belt stops and aligns its load at once.
  deltaOffset = prevPos.y - vecToLocalSpace(Vector{touchX, touchY}).y;
  if (std::fabs(deltaOffset) <= scaleFactor()) {
    deltaOffset = 0;
    if (!needsAlignment) startAlignmentIfNeeded();
  }
  return true;
}

// --- Geometry and binding ---------------------------------------------------------

bool Transporter::collidesWithCircleRadius(Vector centre, float radius) const {
  // Tested as a box widened by the radius on every side, so the corners reach a little further
  // than a true circle test would.
  const Vector local = vecToLocalSpace(centre);
  return local.x >= -width / 2 - radius && local.x <= width / 2 + radius && local.y >= -radius &&
         local.y <= height + radius;
}

bool Transporter::coversObject(const TransporterBindableObject& object) const {
  constexpr float kCoveredShare = 0.6f;
  // With a radius of 20 the margin is 12, so an object has to overlap the belt, not just touch its
  // edge.
  return collidesWithCircleRadius(object.bindPoint(), object.collisionRadius() * kCoveredShare);
}

Vector Transporter::vecToLocalSpace(Vector p) const {
  // The half turn makes local y grow from the base point towards the far end. vecToWorldSpace
  // undoes it: on a belt with rotationRads 0, local (0, 50) lies at (x, y - 50).
  return vectRotate(vectSub(p, Vector{x, y}), kPi - rotationRads);
}

Vector Transporter::vecToWorldSpace(Vector local) const {
  return vectAdd(vectRotate(local, rotationRads - kPi), Vector{x, y});
}

void Transporter::bindObject(TransporterBindableObject* object) {
  // Binding twice would move the object twice per step, so a repeat is ignored, as is null.
  if (object == nullptr || carries(object)) return;
  // The element is needed for scaling, and an object without one is reported and refused before
  // anything is changed.
  auto* element = dynamic_cast<BaseElement*>(object);
  if (element == nullptr) {
    reportAssertion("a belt carries only level elements");
    return;
  }
  bound_.push_back(Bound{object, element});
  object->willBind();
  // Read after willBind, so a change that call makes to the object is taken into account.
  float along = vecToLocalSpace(object->bindPoint()).y;
  // An object beyond an end is brought onto the centre line at the edge of the wrap zone. Others
  // stay where they are, and pullToCentreLine draws them in step by step.
  if (endDistance(along) < 0) {
    along = along < height / 2 ? transitionDist : height - transitionDist;
    object->setBindPoint(vecToWorldSpace(Vector{0, along}));
  }
  object->setPositionOnTransporter(along);
  objectsDistributed = false;
}

bool Transporter::unbindObject(const TransporterBindableObject* object) {
  const auto found = std::find_if(bound_.begin(), bound_.end(),
                                  [object](const Bound& bound) { return bound.object == object; });
  if (found == bound_.end()) return false;
  // The order of the rest is kept, which matters to distributeObjects when two objects share a
  // place. The object keeps the scale and position it had.
  bound_.erase(found);
  return true;
}
