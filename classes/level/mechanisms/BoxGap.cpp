/*
 * Runs one mouse visit at a time, driven by timeline callbacks. The factory sets the fields and
 * bakes the candy positions and bounce motions; makeActiveWithMouse() then takes the mouse in and
 * plays its way out. When that animation ends the gap becomes active, and update() counts the time
 * until makeInactive() starts the leaving animation. At the end of that one the mouse is detached
 * and the delegate is told. A held candy has no motion of its own here: placeCandy() moves it
 * along with the mouse's frames.
 */
#include "classes/level/mechanisms/BoxGap.h"

#include <cmath>

#include "classes/resources/KVBSoundMgr.h"
#include "platform/Random.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/KeyFrame.h"

namespace {

constexpr int kSoundIdle = 100;
constexpr int kSoundTap = 101;
constexpr int kSoundRustle = 102;
constexpr int kHoldFrame = 24;
// These quads are read for their centres, which mark where the candy sits at each key frame of the
// mouse's animation. The leaving list has one entry fewer than that animation has frames, so the
// candy keeps its third place during the last.
constexpr int kAppearQuads[] = {18, 20, 22, 23};
constexpr int kDisappearQuads[] = {25, 27, 29};
constexpr float kDegrees = 3.14159265358979323846f / 180;

// Drops the fraction towards zero, so that key positions are whole numbers: 10.7 becomes 10 and
// -10.7 becomes -10.
Vector truncated(Vector v) { return Vector{std::trunc(v.x), std::trunc(v.y)}; }

// Squash-and-bob key frames around `at`: +0.05 a, +0.1 b, +0.15 back.
void addBob(Timeline* line, Vector at, Vector a, Vector b) {
  line->addKeyFrame(KeyFrame::makePosition(0, at.x, at.y, FRAME_TRANSITION_EASE_OUT));
  const Vector up = truncated(vectAdd(at, a));
  const Vector down = truncated(vectAdd(at, b));
  line->addKeyFrame(KeyFrame::makePosition(0.05f, up.x, up.y, FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makePosition(0.1f, down.x, down.y, FRAME_TRANSITION_EASE_OUT));
  line->addKeyFrame(KeyFrame::makePosition(0.15f, at.x, at.y, FRAME_TRANSITION_EASE_OUT));
}

}  // namespace

Ref<BoxGap> BoxGap::createWithPosXYAngleRadiusActiveTime(float x, float y, float angle,
                                                         float radius, float activeTime) {
  Ref<BoxGap> gap = Image::createWithResIDQuad<BoxGap>(RESOURCE, 0);
  // When the picture cannot be created, a plain gap takes its place; buildMotions() then puts all
  // candy positions at the gap's centre.
  if (!gap) gap = ::create<BoxGap>();
  gap->x = x;
  gap->y = y;
  gap->mouseRotation = angle;
  gap->radius = radius;
  gap->activeTime = activeTime;
  // This must follow the assignments above: position and angle are baked into the motions, and
  // later changes to them would not reach the key frames.
  gap->buildMotions();
  return gap;
}

void BoxGap::buildMotions() {
  const Vector at{x, y};
  const float turn = mouseRotation * kDegrees;
  const bool pictured = texture != nullptr;
  const Vector origin = pictured ? getQuadCenter(RESOURCE, 0) : Vector{};
  const auto spot = [&](int quad) {
    if (!pictured) return at;
    // The mark's offset from the centre of quad 0 is turned with the mouse and added to the gap's
    // place. At 180 degrees a mark 10 to the right ends up 10 to the left.
    return vectAdd(at, vectRotate(vectSub(getQuadCenter(RESOURCE, quad), origin), turn));
  };
  for (int i = 0; i < 4; ++i) mouseAppearCandyPos[i] = spot(kAppearQuads[i]);
  for (int i = 0; i < 3; ++i) mouseDisappearCandyPos[i] = spot(kDisappearQuads[i]);

  // Both offsets come from 15% of the height, the share the scale keys add and take away. With
  // height 100 and no turn they are 6.75 and -6, so from y = 50 the keys run 50, 56, 44, 50.
  const Vector a = vectRotate(Vector{0, 0.45f * 0.15f * height}, turn);
  const Vector b = vectRotate(Vector{0, -0.4f * 0.15f * height}, turn);
  mouseBounceTimeline = Timeline::createWithMaxKeyFramesOnTrack(8);
  mouseBounceTimeline->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_EASE_OUT));
  mouseBounceTimeline->addKeyFrame(
      KeyFrame::makeScale(0.05f, 1.15f, 0.85f, FRAME_TRANSITION_EASE_OUT));
  mouseBounceTimeline->addKeyFrame(
      KeyFrame::makeScale(0.1f, 0.85f, 1.15f, FRAME_TRANSITION_EASE_OUT));
  mouseBounceTimeline->addKeyFrame(KeyFrame::makeScale(0.15f, 1, 1, FRAME_TRANSITION_EASE_OUT));
  addBob(mouseBounceTimeline.get(), truncated(at), a, b);
  mouseBounceTimeline->setDelegate(this);

  // The mover is never drawn. Its timeline animates a position that update() copies to the candy,
  // with the same offsets and times as the mouse's bounce so that both bob in step.
  candyMover = ::create<BaseElement>();
  Ref<Timeline> carry = Timeline::createWithMaxKeyFramesOnTrack(4);
  addBob(carry.get(), truncated(mouseAppearCandyPos[3]), a, b);
  candyMover->addTimelineWithID(carry, 0);
}

bool BoxGap::mousePlays(int look) const {
  // BOUNCE is absent from the mouse between visits, so its presence is checked before it is
  // fetched.
  if (gapMouse == nullptr || !gapMouse->hasTimeline(look)) return false;
  Timeline* line = gapMouse->getTimeline(look);
  return gapMouse->getCurrentTimeline() == line && line->state == TIMELINE_PLAYING;
}

void BoxGap::placeCandy(Vector p) {
  if (candyPoint == nullptr) return;
  candyPoint->pos = p;
  // The previous position is set as well, so that the jump leaves no difference between the two
  // that would read as movement.
  candyPoint->prevPos = p;
}

void BoxGap::makeActiveWithMouse(GameObject* mouse, ConstraintedPoint* point) {
  if (mouse == nullptr) return;
  addChild(mouse);
  gapMouse = mouse;
  // The first child may still be showing from an earlier visit.
  if (mouse->childsCount() > 0) mouse->getChild(0)->visible = false;
  candyPoint = point;
  mouse->x = x;
  mouse->y = y;
  mouse->rotation = mouseRotation;
  // The same mouse goes from gap to gap, so its timelines must report to the gap it is at now.
  for (int look : {OUT_EMPTY, OUT_WITH_CANDY, LEAVE_EMPTY, LEAVE_WITH_CANDY}) {
    if (mouse->hasTimeline(look)) mouse->getTimeline(look)->setDelegate(this);
  }
  // A bounce holds key positions of its own gap, so one left from elsewhere is replaced by this
  // gap's.
  if (mouse->hasTimeline(BOUNCE)) mouse->removeTimeline(BOUNCE);
  mouse->addTimelineWithID(mouseBounceTimeline, BOUNCE);
  if (candyPoint != nullptr) {
    // Puts the candy at the first mark before the animation starts. The gap is not active yet;
    // that waits for the end of the animation.
    placeCandy(mouseAppearCandyPos[0]);
    mouse->playTimeline(OUT_WITH_CANDY);
  } else {
    mouse->playTimeline(OUT_EMPTY);
  }
  KVBSoundMgr::sharedPlaySound(kSoundRustle);
}

void BoxGap::timelineReachedKeyFrameWithIndex(Timeline* timeline, KeyFrame* /*keyFrame*/,
                                              int index) {
  if (gapMouse == nullptr || candyPoint == nullptr) return;
  // The key index picks the matching candy position, and its limits are the sizes of the two
  // arrays, 4 and 3.
  if (timeline == gapMouse->getTimeline(OUT_WITH_CANDY) && index >= 0 && index < 4) {
    placeCandy(mouseAppearCandyPos[index]);
  } else if (timeline == gapMouse->getTimeline(LEAVE_WITH_CANDY) && index >= 0 && index < 3) {
    placeCandy(mouseDisappearCandyPos[index]);
  }
}

void BoxGap::timelineFinished(Timeline* timeline) {
  if (gapMouse == nullptr) return;
  GameObject* mouse = gapMouse;
  if (timeline == mouse->getTimeline(OUT_EMPTY)) {
    // Time starts when the mouse is fully out, so the coming-out animation does not use up the
    // visit.
    elapsedTime = 0;
    active = true;
    // In about half of the empty visits the mouse looks around, with its child shown and animated
    // on top.
    if (Random::shared().nextInt(2) == 0) {
      mouse->playTimeline(LOOK_AROUND);
      if (mouse->childsCount() > 0) {
        mouse->getChild(0)->visible = true;
        mouse->getChild(0)->playTimeline(0);
      }
    }
    if (delegate != nullptr) delegate->gapBecameActive();
  } else if (timeline == mouse->getTimeline(OUT_WITH_CANDY)) {
    elapsedTime = 0;
    mouse->playTimeline(HOLD);
    active = true;
    if (delegate != nullptr) delegate->gapBecameActive();
  } else if (timeline == mouse->getTimeline(LEAVE_EMPTY) ||
             timeline == mouse->getTimeline(LEAVE_WITH_CANDY)) {
    Ref<GameObject> keep = mouse;  // the container owns it; this gap lets it go
    // The mouse is detached before the delegate is called, because that call may hand it to the
    // next gap at once.
    removeChild(mouse);
    if (delegate != nullptr) delegate->gapEndedDissapear();
  } else if (timeline == mouseBounceTimeline.get()) {
    mouse->playTimeline(HOLD);
  } else {
    reportAssertion("Unknown mouse animation");
  }
}

void BoxGap::update(float delta) {
  GameObject::update(delta);
  // The mover is not a child, so the base update does not reach it.
  candyMover->update(delta);
  if (active) {
    elapsedTime += delta;
    Timeline* carry = candyMover->getCurrentTimeline();
    if (carry != nullptr && carry->state == TIMELINE_PLAYING && candyPoint != nullptr) {
      placeCandy(candyMover->position());
    }
  }
  // Only the gap the mouse is out at counts its time: a gap whose active
  // time is 0 or less must not send the mouse away from another gap.
  if (active && elapsedTime >= activeTime && !mousePlays(BOUNCE)) makeInactive();
}

void BoxGap::makeInactive() {
  if (gapMouse != nullptr) {
    if (candyPoint != nullptr) {
      gapMouse->playTimeline(LEAVE_WITH_CANDY);
    } else {
      if (gapMouse->childsCount() > 0) gapMouse->getChild(0)->visible = false;
      gapMouse->playTimeline(LEAVE_EMPTY);
    }
    // Removed after a leaving animation has started, so the timeline taken away is no longer the
    // current one.
    if (gapMouse->hasTimeline(BOUNCE)) gapMouse->removeTimeline(BOUNCE);
  }
  elapsedTime = 0;
  // Clearing the flag stops the count, so update() does not start the leaving again while it is
  // playing.
  active = false;
  if (delegate != nullptr) delegate->gapBecameInactive();
}

bool BoxGap::canCatchCandy(const ConstraintedPoint* point) const {
  // The comparison is strict: a point exactly at the radius is not caught.
  return point != nullptr && vectDistance(Vector{x, y}, point->pos) < radius;
}

void BoxGap::catchCandy(ConstraintedPoint* point) {
  if (point == nullptr) return;
  candyPoint = point;
  // Gravity stays off while the candy is held, also when it is carried to another gap, until
  // releaseCandy() turns it on again.
  point->disableGravity = true;
  placeCandy(mouseAppearCandyPos[3]);
  point->posDelta = Vector{0, 0};
  if (gapMouse != nullptr) {
    // The bounce changes scale and position but not the picture, so the holding frame is set by
    // hand.
    gapMouse->setDrawQuad(kHoldFrame);
    gapMouse->playTimeline(BOUNCE);
  }
  candyMover->playTimeline(0);
  KVBSoundMgr::sharedPlaySound(kSoundIdle);
}

void BoxGap::releaseCandy() {
  if (candyPoint != nullptr) candyPoint->disableGravity = false;
  // Cleared before makeInactive(), which picks the leaving animation by whether a candy is held.
  candyPoint = nullptr;
  makeInactive();
  KVBSoundMgr::sharedPlaySound(kSoundTap);
}

bool BoxGap::onTouchDownXY(float touchX, float touchY) {
  return vectDistance(Vector{touchX, touchY}, Vector{x, y}) < radius && !mousePlays(BOUNCE);
}
