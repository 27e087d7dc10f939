/*
 * Builds and steps a rope hook whose features combine: the set-up calls load pictures and store
 * limits, and a feature left unset is skipped by a flag or null check. The step then has two entry
 * points, update() for the hook itself and updateSpider() for the spider. They meet in the rope,
 * `zovi`: the wheel changes its length, the coil picture is sized from it, the spider walks its
 * curve and a belt carries its anchor. Order matters in set-up: the position and the wheel flag
 * come before setRadius, and setSpider before setZovi, because the later calls read what the
 * earlier ones stored.
 */
#include "classes/level/objects/Grab.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kMinRingVertices = 16;
constexpr int kMaxRingVertices = 2048;
// The ring starts at RING_ALPHA, 0.4, so its fade lasts about 0.27 s.
constexpr float kRingFadePerSecond = 1.5f;
constexpr float kSpiderFrameDelay = 0.05f;
constexpr float kSpiderLongStep = 0.4f;  // the step to frame 5: the spider wakes
constexpr float kSpiderWalkDelay = 0.1f;
constexpr float kBeeWingDelay = 0.03f;
constexpr float kBeeScale = 10.0f / 13.0f;
constexpr float kBeeTilt = 10;
constexpr float kBeeTiltSpeed = 60;
constexpr float kBeeLevelDistance = 15;
constexpr float kCoilShare = 0.7f;
constexpr float kMaxCoilScale = 1.2f;

float scale() { return static_cast<float>(deviceScale()); }
float retinaFactor() { return levelValue(1, 2); }

// The longest rope a wheel winds out.
float longestWheelRope() { return 500 * scale(); }

}  // namespace

Grab::Grab() = default;

Grab::~Grab() { destroyZovi(); }

// --- Set-up ---------------------------------------------------------------------

Ref<Image> Grab::centredPicture(int resource, int quad) {
  // The picture may be null, and then nothing is added, so callers must check the result before
  // using it.
  Ref<Image> picture = Image::createWithResIDQuad(resource, quad);
  if (picture) {
    picture->anchor = picture->parentAnchor = CENTER;
    addChild(picture);
  }
  return picture;
}

void Grab::setSpider(bool flag) {
  hasSpider = flag;
  // Clearing these disarms the spider, so calling this after setZovi would cancel the start that
  // setZovi requested.
  shouldActivate = false;
  spiderActive = false;
  if (!flag) {
    return;
  }
  spider = Image::createWithResID<Animation>(SPIDER_RESOURCE);
  if (!spider) {
    return;
  }
  spider->anchor = spider->parentAnchor = CENTER;
  spider->visible = false;
  spider->addAnimationWithIDDelayLoopFirstLast(SPIDER_WAKE, kSpiderFrameDelay, TIMELINE_NO_LOOP, 0,
                                               6);
  // Five steps of 0.05 s and this one of 0.4 s make up the 0.65 s of waking.
  spider->setDelayAtIndexForAnimation(kSpiderLongStep, 5, SPIDER_WAKE);
  spider->addAnimationWithIDDelayLoopFirstLast(SPIDER_WALK, kSpiderWalkDelay, TIMELINE_REPLAY, 7,
                                               10);
  spider->switchToAnimationAtEndOfAnimationDelay(SPIDER_WALK, SPIDER_WAKE, kSpiderFrameDelay);
  addChild(spider);
}

void Grab::setRadius(float r) {
  // Either picture shows that set-up has already run; a second run would add a second set of
  // children.
  if (back || front) {
    reportAssertion("A hook's radius is set once");
    return;
  }
  // A broken level's radius (not a positive number) makes a plain hook.
  if (r != -1 && !(std::isfinite(r) && r > 0)) {
    reportAssertion("A hook's radius is a positive number, not " + std::to_string(r));
    r = -1;
  }
  radius = r;
  int resource = Random::shared().nextInt(2) == 0 ? PLAIN_RESOURCE_1 : PLAIN_RESOURCE_2;
  if (r != -1) {
    resource = RADIUS_RESOURCE;
    radiusAlpha = RING_ALPHA;
    hideRadius = false;
    // Beyond the cap the dashes are longer: a ring that large is off screen.
    vertexCount = static_cast<int>(
        std::clamp(r, static_cast<float>(kMinRingVertices), static_cast<float>(kMaxRingVertices)));
    if (IS_RETINA) {
      vertexCount /= 2;
    }
    // An odd count goes up by one: a radius of 45 gives 45, then 46; on retina 45 is halved to 22,
    // which stays.
    vertexCount += vertexCount % 2;
    // The ring is computed in scene coordinates from x and y, so the hook must already be in its
    // place.
    reCalcCircle();
  }
  back = centredPicture(resource, 0);
  front = centredPicture(resource, 1);
  for (Image* picture : {back.get(), front.get()}) {
    if (picture != nullptr) picture->visible = false;  // the hook draws them itself
  }
  // The wheel flag is read just here, so setting it after setRadius brings no wheel pictures.
  if (wheel) {
    addWheelImages();
  }
}

void Grab::addWheelImages() {
  wheelImage = centredPicture(WHEEL_RESOURCE, 0);
  wheelImage2 = centredPicture(WHEEL_RESOURCE, 1);
  if (!wheelImage || !wheelImage2) {
    return;
  }
  wheelImage->visible = false;
  wheelImage2->visible = false;
  // The coil shrinks as rope is wound out; its highlight and cover do not.
  wheelImage2->passTransformationsToChilds = false;
  for (int quad : {2, 3}) {
    Ref<Image> part = Image::createWithResIDQuad(WHEEL_RESOURCE, quad);
    if (part) {
      part->anchor = part->parentAnchor = CENTER;
      wheelImage2->addChild(part);
    }
    (quad == 2 ? wheelHighlight : wheelImage3) = part;
  }
  // Makes the next update() size the coil, which otherwise would stay at full size until the first
  // turn.
  wheelDirty = true;
}

void Grab::setMoveLengthVerticalOffset(float length, bool vertical, float offset) {
  moveLength = length;
  moveVertical = vertical;
  moveOffset = offset;
  moverDragging = -1;
  if (length <= 0) {
    return;
  }
  const float s = scale();
  // Unlike the knob, the track is not added as a child, so its position is in scene coordinates
  // and does not follow the hook.
  moveBackground = Image::createWithResID<HorizontallyTiledImage>(SLIDER_RESOURCE);
  grabMover = centredPicture(SLIDER_RESOURCE, 4);
  grabMoverHighlight = centredPicture(SLIDER_RESOURCE, 3);
  if (!moveBackground || !grabMover || !grabMoverHighlight) {
    return;
  }
  grabMover->visible = grabMoverHighlight->visible = false;  // drawn by the hook
  moveBackground->setTileHorizontallyLeftCenterRight(0, 2, 1);
  moveBackground->width = length + 37 * s;
  // The track turns about the hook's starting point, 17 units in from its
  // left end.
  moveBackground->rotationCenterX = 17 * s - std::trunc(moveBackground->width / 2);
  moveBackground->x = -17 * s;
  moveBackground->anchor = LEFT | VCENTER;
  if (vertical) {
    moveBackground->rotation = grabMover->rotation = grabMoverHighlight->rotation = 90;
    moveBackground->y = -offset;
    minMoveValue = y - offset;
    maxMoveValue = y + (length - offset);
  } else {
    moveBackground->x -= offset;
    // With x = 100, length 80 and offset 30 the hook may move from 70 to 150. At scale 1 the
    // track's left end lands on 53, so the point 17 units in is exactly the lower limit.
    minMoveValue = x - offset;
    maxMoveValue = x + (length - offset);
  }
  // The track stays where the hook started while the hook slides on it.
  moveBackground->x += x;
  moveBackground->y += y;
}

void Grab::setBee() {
  bee = Image::createWithResIDQuad(BEE_RESOURCE, 1);
  if (!bee) {
    return;
  }
  bee->blendingMode = BLENDING_PREMULTIPLIED;
  bee->anchor = bee->parentAnchor = CENTER;
  // The bee flies its quad's offset away from the hook (above it) and turns
  // and shrinks about the hook.
  setElementPositionWithQuadOffset(bee, BEE_RESOURCE, 1);
  // The bee's position is its offset from the hook's centre, so the negated offset puts the pivot
  // back on the hook.
  bee->rotationCenterX = -bee->x;
  bee->rotationCenterY = -bee->y;
  Ref<Animation> wings = Image::createWithResID<Animation>(BEE_RESOURCE);
  if (wings) {
    wings->anchor = wings->parentAnchor = LEFT | TOP;
    wings->addAnimationWithIDDelayLoopFirstLast(0, kBeeWingDelay, TIMELINE_REPLAY, 2, 4);
    wings->playTimeline(0);
    // Starts on a random one of the three wing frames, so several bees need not beat in step.
    wings->jumpTo(Random::shared().nextInt(3));
    bee->addChild(wings);
  }
  bee->setScale(kBeeScale);
  addChild(bee);
}

void Grab::setZovi(Bungee* rope) {
  zovi = rope;
  // Stops the hook from counting as a grab radius at once; the ring's vertices and alpha are left
  // as they are.
  radius = -1;
  if (hasSpider) {
    shouldActivate = true;
  }
}

void Grab::marrowBell() {
  if (zovi) {
    // Segments are numbered by their first part: with 5 parts, 0 to 4, the last segment is 3. The
    // rope must have at least two parts.
    const int last = static_cast<int>(zovi->parts.size()) - 2;
    zovi->setCut(last);
    zovi->removePart(last);
  }
  // Also keeps didMoveToOtherSide() from moving the rope from now on.
  candyNumber = -1;
}

void Grab::reCalcCircle() {
  vertices.assign(static_cast<size_t>(2 * vertexCount), 0.0f);
  if (vertexCount > 0) {
    calcCircle(x, y, radius, vertexCount, vertices.data());
  }
}

// --- Step -----------------------------------------------------------------------

void Grab::update(float delta) {
  KVBGameObject::update(delta);
  // Runs after the base update, so the anchor gets this step's position. Both the anchor's
  // position and its pin are set, so that they agree.
  if (isDrawnByTransporter() && zovi) {
    zovi->bungeeAnchor->pos = Vector{x, y};
    zovi->bungeeAnchor->setPin(Vector{x, y});
  }
  if (hideRadius) {
    radiusAlpha -= kRingFadePerSecond * delta;
    if (radiusAlpha <= 0) {
      radius = -1;
      hideRadius = false;
    }
  }
  if (wheel && wheelDirty && wheelImage2) {
    // On a non-retina screen a rope of 350 counts as 245, which gives a coil scale of 1 - 245 /
    // 700 = 0.65. Without a rope the formula would give a full coil, so that case is set to 0.
    const float rope = zovi ? static_cast<float>(zovi->getLength()) * kCoilShare : 0.0f;
    const float coil = rope == 0 ? 0.0f : 1 - rope / (700 * retinaFactor());
    wheelImage2->setScale(std::clamp(coil, 0.0f, kMaxCoilScale));
  }
  // The path length is checked before the path is indexed by the target point.
  if (bee && mover && mover->pathLen > 0) {
    const Vector target = mover->path[static_cast<size_t>(mover->targetPoint)];
    const float dx = target.x - mover->pos.x;
    // The bee leans towards its target and levels out within 15 units of it horizontally, so it
    // does not flip from side to side near the point or on a vertical path.
    const float tilt = std::fabs(dx) <= kBeeLevelDistance ? 0 : (dx > 0 ? kBeeTilt : -kBeeTilt);
    moveVariableToTarget(&bee->rotation, tilt, kBeeTiltSpeed, delta);
  }
}

// --- Spider ---------------------------------------------------------------------

void Grab::updateSpider(float delta) {
  if (!hasSpider || !spider) {
    return;
  }
  if (shouldActivate) {
    // Cleared at once so that the sound and the waking animation start a single time per request.
    shouldActivate = false;
    spiderActive = true;
    KVBSoundMgr::sharedPlaySound(SPIDER_SOUND);
    spider->playTimeline(SPIDER_WAKE);
  }
  // The distance grows only in the walking animation, so the spider stays at the top of the rope
  // while it wakes.
  if (spiderActive && spider->getCurrentTimelineIndex() == SPIDER_WALK) {
    spiderPos += 45 * retinaFactor() * delta;
  }
  // A sleeping spider is placed too, so it follows the rope's start before it walks.
  if (zovi && zovi->drawPtsCount > 0) {
    placeSpiderOnRope();
  }
}

void Grab::placeSpiderOnRope() {
  const float* pts = zovi->drawPts.data();
  // drawPtsCount counts floats, two for each point.
  const int points = zovi->drawPtsCount / 2;
  // Very short samples count as this long, so the spider keeps its pace
  // where the curve is sampled densely.
  const float shortest = 20 * retinaFactor();
  float walked = 0;
  for (int i = 0; i + 1 < points; ++i) {
    const Vector a{pts[2 * i], pts[2 * i + 1]};
    const Vector b{pts[2 * i + 2], pts[2 * i + 3]};
    // With segments 10 long, each counted as 20, a spiderPos of 50 passes two of them (40) and
    // stops in the third at t = 10 / 20, halfway along it.
    const float length = std::max(vectDistance(a, b), shortest);
    const bool last = i + 2 == points;
    if (walked + length <= spiderPos && !last) {
      walked += length;
      continue;
    }
    const float t = std::clamp((spiderPos - walked) / length, 0.0f, 1.0f);
    // The spider is a child centred on the hook, so the scene position is made relative to it.
    spider->x = a.x + (b.x - a.x) * t - x;
    spider->y = a.y + (b.y - a.y) * t - y;
    if (spiderActive) {
      const double direction = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / std::numbers::pi;
      // A rope running straight towards larger y has direction 90, which gives 360: the picture is
      // drawn unturned.
      spider->rotation = static_cast<float>(direction) + 270;
    }
    if (last) {
      // Arrival is reported on entering the last segment, not at its end. A further walking step
      // adds to this value, so -1 must be read before the next updateSpider().
      spiderPos = -1;
    }
    return;
  }
}

// --- Wheel ----------------------------------------------------------------------

float Grab::wheelStep() { return 2 * retinaFactor(); }

float Grab::getRotateAngleForStartEndCenter(Vector start, Vector end, Vector center) {
  // The difference of two atan2 results lies between -360 and 360, so a small turn across the ±180
  // line comes out almost a full circle; handleWheelRotate() corrects that.
  const double to = std::atan2(end.y - center.y, end.x - center.x);
  const double from = std::atan2(start.y - center.y, start.x - center.x);
  return static_cast<float>((to - from) * 180.0 / std::numbers::pi);
}

void Grab::turnWheelParts(float degrees) {
  // The coil does not pass its transformations to its children, so the highlight and cover are
  // turned separately. The base stays still.
  for (Image* part : {wheelImage2.get(), wheelHighlight.get(), wheelImage3.get()}) {
    if (part != nullptr) part->rotation += degrees;
  }
}

void Grab::handleWheelRotate(Vector p) {
  if (!wheel) {
    reportAssertion("Only a wheel hook turns");
    return;
  }
  KVBSoundMgr::sharedPlaySound(WHEEL_SOUND);
  float a = getRotateAngleForStartEndCenter(lastWheelTouch, p, Vector{x, y});
  // Takes the short way round: from 170 to -170 degrees the raw angle is -340, which becomes 20.
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  // The pictures follow the finger by the full angle, though the rope's change is limited below:
  // on a non-retina screen a turn of 30 winds out 2 units and one of 0.3 winds out 1.
  turnWheelParts(a);
  // However far the finger went, the rope changes by a little each event.
  const float m = a > 0 ? std::clamp(a, 1.0f, wheelStep()) : std::clamp(a, -wheelStep(), -1.0f);
  if (zovi) {
    if (m < 0 && zovi->parts.size() > 3) {
      zovi->rollBack(-m);
    } else if (m > 0 && static_cast<float>(zovi->getLength()) < longestWheelRope()) {
      zovi->roll(m);
    }
    wheelDirty = true;
  }
  // Each event measures from the one before, so handleWheelTouch() must record the first touch
  // before any turn.
  lastWheelTouch = p;
}

// --- Belts ----------------------------------------------------------------------

float Grab::collisionRadius() const { return 10 * scale(); }

void Grab::setBindPoint(Vector p) {
  x = p.x;
  y = p.y;
  // The ring's vertices are scene positions and would stay behind without this; the child pictures
  // need no such step.
  reCalcCircle();
}

void Grab::didMoveToOtherSide() {
  // A cut of -1 means the rope is whole. Without this call update() would shift the anchor alone
  // and leave the rest of the rope at the old end.
  if (candyNumber != -1 && zovi && zovi->cut == -1) {
    zovi->moveAnchor(Vector{x, y});
  }
}

void Grab::setScale(float s) {
  // Before setRadius both pictures are null and nothing is scaled; the wheel, bee and spider keep
  // their own scales.
  for (Image* picture : {back.get(), front.get()}) {
    if (picture != nullptr) picture->setScale(s);
  }
}
