/*
 * Builds a sock, keeps its mouth lines and radian angle in step with its position and rotation,
 * and shows its flash. createAt makes a ready sock, parseMover then adds the level's angle and
 * path, and update refreshes the lines after each move along a path. draw hides a finished flash,
 * and the bind point methods convert between the position and a point below the opening.
 */
#include "classes/level/objects/Sock.h"

#include <string>

#include "classes/level/objects/HitLines.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kScale = 0.7f;
constexpr float kLightFrameDelay = 0.05f;

bool isKnownGroup(int group) { return group >= -1 && group <= 2; }

float retinaFactor() { return levelValue(1, 2); }

}  // namespace

Ref<Sock> Sock::createAt(float x, float y, int group) {
  if (!isKnownGroup(group)) {
    reportAssertion("Sock group " + std::to_string(group) + " is not -1, 0, 1 or 2");
    return nullptr;
  }
  Ref<Sock> sock = Image::createWithResID<Sock>(RESOURCE);
  if (!sock) {
    return nullptr;
  }
  sock->createAnimations();
  sock->setScale(kScale);
  sock->doRestoreCutTransparency();
  sock->x = x;
  sock->y = y;
  sock->group = group;
  sock->anchor = TOP | HCENTER;
  // The sock turns about a point its pivot lift above its centre.
  sock->rotationCenterY -= sock->height / 2 - 25 * retinaFactor();
  // Group 0 has its own picture; groups -1, 1 and 2 share the other.
  sock->setDrawQuad(group != 0 ? 1 : 0);
  sock->state = READY;
  sock->updateRotation();
  return sock;
}

void Sock::createAnimations() {
  light = Image::createWithResID<Animation>(RESOURCE);
  // Without its picture the sock simply has no flash, which is why draw tests light first.
  if (!light) {
    return;
  }
  light->anchor = BOTTOM | HCENTER;
  light->parentAnchor = TOP | HCENTER;
  light->x = 0;
  light->y = 90 * retinaFactor();
  light->addAnimationWithIDDelayLoopCountSequence(0, kLightFrameDelay, TIMELINE_NO_LOOP, 4,
                                                  {2, 3, 4, 4});
  light->visible = false;
  addChild(light);
}

void Sock::parseMover(XMLNode* xml) {
  // Goes first, as it sets the rotation and makes the mover that the quarter turn below is added
  // to.
  KVBGameObject::parseMover(xml);
  rotation += 90;
  if (mover) {
    // The mover holds an angle of its own, so it takes the same turn; otherwise the two would
    // stand 90 degrees apart.
    mover->angle += 90;
  }
  updateRotation();
}

void Sock::updateRotation() {
  const float h = 15 * retinaFactor();
  // The length is twice the half-width: on retina h is 30, so the lines span x - 30 to x + 30
  // before turning, the second one 2 lower.
  const HitLines lines = makeHitLines(Vector{x, y}, 2 * h, 0, retinaFactor(), rotation);
  t1 = lines.t1;
  t2 = lines.t2;
  b1 = lines.b1;
  b2 = lines.b2;
  angle = rotationInRadians(rotation);
}

void Sock::update(float delta) {
  KVBGameObject::update(delta);
  // A sock without a mover keeps its lines as they are, so code that moves or turns it has to call
  // updateRotation itself.
  if (mover) {
    updateRotation();
  }
}

void Sock::draw() {
  if (light) {
    Timeline* flash = light->getCurrentTimeline();
    // A flash with no current timeline counts as finished. This is settled before the base draw so
    // that the last frame does not linger.
    if (flash == nullptr || flash->state == TIMELINE_STOPPED) {
      light->visible = false;
    }
  }
  KVBGameObject::draw();
}

float Sock::collisionRadius() const { return 30.0f * static_cast<float>(deviceScale()); }

Vector Sock::bindOffset() const {
  // Below the opening: drawn for each screen, so not a multiple of the scale.
  Vector d{-3, 25};
  // The tablet offsets are not the phone's scaled up: 76 against 25 in y. Retina doubles each of
  // them.
  if (IS_IPAD) {
    d = IS_RETINA ? Vector{-12, 152} : Vector{-6, 76};
  } else if (IS_RETINA) {
    d = Vector{-6, 50};
  }
  // Scaled before it is turned, so the scale acts along the sock's own axes.
  return vectRotate(Vector{d.x * scaleX, d.y * scaleY}, rotationInRadians(rotation));
}

Vector Sock::bindPoint() const {
  const Vector offset = bindOffset();
  return Vector{x + offset.x, y + offset.y};
}

void Sock::setBindPoint(Vector p) {
  // Taking off the offset that bindPoint adds puts the bind point, not the sock's position, at p.
  const Vector offset = bindOffset();
  x = p.x - offset.x;
  y = p.y - offset.y;
}
