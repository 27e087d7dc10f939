/*
 * Builds a spike bar, keeps the two long edges that hits are tested against, and runs its turning,
 * its electric phases and its glow. Creation picks the picture from kind and group, places the bar
 * and derives the edges. After that updateRotation has to run whenever position, rotation or live
 * length changes; update does so for moving and turning bars. A button press goes to the delegate,
 * which is asked to turn the whole group.
 */
#include "classes/level/objects/Spikes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "classes/level/effects/BoundsAnimations.h"
#include "classes/level/objects/HitLines.h"
#include "classes/resources/KVBSoundMgr.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/ActionData.h"
#include "tillerkit/visual/KeyFrame.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr int kPlainResources = 160;      // + kind: 161 to 165
constexpr int kRotatableResources = 165;  // + kind: 166 to 169
constexpr int kMaxRotatableKind = 4;
// The bar's teeth: the same on every device but for the level's
// magnification (the retina tablet's level is twice the retina phone's).
constexpr float kEdgeOffset = 5;
constexpr float kElectrodesWidth = 130;  // the electrodes at both ends
constexpr float kElectricFrameDelay = 0.05f;
constexpr float kTurnSecondsPer90 = 0.3f;
constexpr float kHitTimerPeriod = 0.5f;
constexpr int kTurnInSound = 85;
constexpr int kTurnOutSound = 86;
constexpr int kButtonID = 0;
constexpr const char* kGlowName = "bounds";
constexpr int kGlowPulse = 0;
constexpr int kGlowStart = 1;
const RGBAColor kTransparent{0, 0, 0, 0};

bool isSpikeGroup(int group) { return group == -1 || group == 1 || group == 2; }

Ref<Image> buttonImage(int quad) {
  Ref<Image> image = Image::createWithResIDQuad(Spikes::BUTTON_RESOURCE, quad);
  if (image) {
    image->doRestoreCutTransparency();
  }
  return image;
}

// One glow box: a frame that flashes in and out while growing by half,
// started by the container at i / n of each second.
Ref<BaseElement> glowBox(int w, int h, int i, int n) {
  Ref<BaseElement> box = BoundsAnimations::createWithWidthHeight(w, h);
  box->anchor = box->parentAnchor = CENTER;
  box->blendingMode = BLENDING_ADDITIVE;
  box->color = kTransparent;
  Ref<Timeline> pulse = Timeline::createWithMaxKeyFramesOnTrack(3);
  pulse->addKeyFrame(KeyFrame::makeColor(0, kTransparent, FRAME_TRANSITION_LINEAR));
  // Key frame times count from the frame before: 0.25 s in and 0.75 s out make the same 1 s as the
  // scale, so both tracks loop together.
  pulse->addKeyFrame(KeyFrame::makeColor(0.25f, RGBAColor{1, 1, 1, 1}, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeColor(0.75f, kTransparent, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeScale(0, 1, 1, FRAME_TRANSITION_LINEAR));
  pulse->addKeyFrame(KeyFrame::makeScale(1.0f, 1.5f, 1.5f, FRAME_TRANSITION_LINEAR));
  pulse->setTimelineLoopType(TIMELINE_REPLAY);
  box->addTimelineWithID(pulse, kGlowPulse);
  Ref<Timeline> start = Timeline::createWithMaxKeyFramesOnTrack(1);
  // After its wait the box switches itself to the pulse: with n = 3 the boxes begin at 0, 0.33 and
  // 0.67 s, and the 1 s loop keeps them that far apart.
  start->addKeyFrame(makeSingleAction(static_cast<float>(i) / static_cast<float>(n), box,
                                      ACTION_PLAY_TIMELINE, kGlowPulse, 0));
  box->addTimelineWithID(start, kGlowStart);
  return box;
}

}  // namespace

int Spikes::resourceFor(int widthClass, int group) {
  if (!isSpikeGroup(group)) {
    reportAssertion("Spike group " + std::to_string(group) + " is not -1, 1 or 2");
    return -1;
  }
  // Keeps the picture ranges apart: plain kinds give 161 to 165, turning ones 166 to 169. A
  // turning kind 5 would give 170, which is BUTTON_RESOURCE.
  const int largest = group == -1 ? ELECTRIC_KIND : kMaxRotatableKind;
  if (widthClass < 1 || widthClass > largest) {
    reportAssertion("Spike kind " + std::to_string(widthClass) + " is not 1 to " +
                    std::to_string(largest) + (group == -1 ? "" : " for a turning bar"));
    return -1;
  }
  return (group == -1 ? kPlainResources : kRotatableResources) + widthClass;
}

Ref<Spikes> Spikes::createWithPosXYWidthAngleToggled(float x, float y, int widthClass, double angle,
                                                     int group) {
  const int resource = resourceFor(widthClass, group);
  if (resource < 0) {
    return nullptr;
  }
  Ref<Spikes> spikes = Image::createWithResID<Spikes>(resource);
  if (spikes) {
    // Has to be set before the init call, which reads it to decide on the electric animations.
    spikes->widthClass_ = widthClass;
    spikes->initWithPosXYAngleToggled(x, y, angle, group);
  }
  return spikes;
}

void Spikes::initWithPosXYAngleToggled(float atX, float atY, double degrees, int group) {
  boundsHeight = height;
  boundsWidth = width;
  if (group >= 1) {
    doRestoreCutTransparency();
    addTurnButton(group);
  }
  passColorToChilds = false;
  spikesNormal = false;
  rotation = origRotation = static_cast<float>(degrees);
  x = atX;
  y = atY;
  setToggled(group);
  // Needs x, y and rotation from above. electro is still false here, so the electrodes are not
  // taken off until startElectric.
  updateRotation();
  if (widthClass_ == ELECTRIC_KIND) {
    addElectricAnimations();
  }
  touchIndex = -1;
}

void Spikes::addTurnButton(int group) {
  // Each group has a pair of quads: group 1 uses 0 and 1, group 2 uses 2 and 3.
  const int upQuad = 2 * group - 2;
  Ref<Image> up = buttonImage(upQuad);
  Ref<Image> down = buttonImage(upQuad + 1);
  if (!up || !down) {
    return;
  }
  rotateButton = ::create<GenericButton>(up, down, kButtonID);
  rotateButton->setDelegate(this);
  rotateButton->anchor = rotateButton->parentAnchor = CENTER;
  addChild(rotateButton);
  // The zone covers the whole picture of the button, less the transparent
  // margin the atlas trimmed from each side.
  const Vector q = getQuadSize(BUTTON_RESOURCE, upQuad);
  const Vector o = getQuadOffset(BUTTON_RESOURCE, upQuad);
  Vector frame = up->texture->preCutSize;
  if (frame.x == Texture2D::kNoPreCutSize) {
    frame = q;
  }
  // Each side grows by half the quad less the margin trimmed there. With q.x = 60, o.x = 10 and
  // frame.x = 100 the left gains 30 - 10 = 20 and the right 30 - (100 - 70) = 0.
  rotateButton->setTouchIncreaseLeftRightTopBottom(q.x / 2 - o.x, q.x / 2 - (frame.x - (o.x + q.x)),
                                                   q.y / 2 - o.y,
                                                   q.y / 2 - (frame.y - (o.y + q.y)));
}

void Spikes::addElectricAnimations() {
  // Timeline 0 holds frame 0 for the off phase and timeline 1 loops frames 1 to 4 for the on
  // phase; turnElectroOff and turnElectroOn play them by these ids.
  addAnimationWithIDDelayLoopFirstLast(0, kElectricFrameDelay, TIMELINE_REPLAY, 0, 0);
  addAnimationWithIDDelayLoopFirstLast(1, kElectricFrameDelay, TIMELINE_REPLAY, 1, 4);
  doRestoreCutTransparency();
}

bool Spikes::startElectric(float delay, float on, float off) {
  if (widthClass_ != ELECTRIC_KIND) {
    reportAssertion("Spike kind " + std::to_string(widthClass_) + " cannot be electric");
    return false;
  }
  electro = true;
  initialDelay = delay;
  onTime = on;
  offTime = off;
  electroTimer = 0;
  // Sets electroTimer to offTime, so the delay has to be added afterwards: delay 1 and off 2 give
  // a first quiet phase of 3 s.
  turnElectroOff();
  electroTimer += initialDelay;
  updateRotation();
  return true;
}

void Spikes::updateRotation() {
  float length = 0;
  if (electro) {
    length = width - kElectrodesWidth * static_cast<float>(deviceScale());
  } else if (texture && quadToDraw >= 0) {
    // The quad's own width is preferred to `width`, which can include restored transparent margins
    // that should not hit.
    length = texture->quadRects[static_cast<size_t>(quadToDraw)].w;
  } else {
    length = width;
  }
  const float edge = kEdgeOffset * static_cast<float>(levelMagnification());
  const HitLines lines = makeHitLines(Vector{x, y}, length, -edge, edge, rotation);
  t1 = lines.t1;
  t2 = lines.t2;
  b1 = lines.b1;
  b2 = lines.b2;
  angle = rotationInRadians(rotation);
}

void Spikes::update(float delta) {
  // The base step moves the bar first, so the edges below take this frame's position and rotation.
  KVBGameObject::update(delta);
  if (mover || keepUpdatingRotation) {
    updateRotation();
  }
  if (moveVariableToTarget(&hitTimer, 0, 1, delta)) {
    hitTimer = kHitTimerPeriod;
    hitTimes = 0;
  }
  if (electro) {
    moveVariableToTarget(&electroTimer, 0, 1, delta);
    // The exact comparison relies on moveVariableToTarget stopping at its target. Time overshot by
    // a frame is not carried over: the new phase starts at full length.
    if (electroTimer == 0) {
      if (electroOn) {
        turnElectroOff();
      } else {
        turnElectroOn();
      }
    }
  }
}

bool Spikes::superpowerActive() const {
  return delegate != nullptr && delegate->isSuperpowerActive();
}

void Spikes::turnElectroOn() {
  electroOn = true;
  playTimeline(1);
  electroTimer = onTime;
  KVBSoundMgr::sharedPlaySoundLooped(ELECTRIC_SOUND);
  if (superpowerActive()) {
    playBoundsAnim(GLOW_BOXES);
  }
}

void Spikes::turnElectroOff() {
  electroOn = false;
  playTimeline(0);
  electroTimer = offTime;
  KVBSoundMgr::sharedStopSound(ELECTRIC_SOUND);
  if (superpowerActive()) {
    stopBoundsAnim();
  }
}

void Spikes::setToggled(int group) {
  if (group != -1 && (group < 1 || group > 3)) {
    reportAssertion("Spike group " + std::to_string(group) + " is not -1, 1, 2 or 3");
  }
  toggled = group;
}

void Spikes::rotateSpikes() {
  spikesNormal = !spikesNormal;
  removeTimeline(TURN_TIMELINE);
  // Targets come from origRotation, not from the current angle, so repeated or interrupted turns
  // do not drift.
  const float target = spikesNormal ? origRotation + 90 : origRotation;
  Ref<Timeline> turn = Timeline::createWithMaxKeyFramesOnTrack(2);
  turn->addKeyFrame(KeyFrame::makeRotation(0, std::trunc(rotation), FRAME_TRANSITION_LINEAR));
  // The time follows the angle left: a full turn takes 0.3 s, one reversed after 30 degrees takes
  // 0.3 * 30 / 90 = 0.1 s back.
  const float seconds = kTurnSecondsPer90 * std::fabs(target - rotation) / 90;
  turn->addKeyFrame(KeyFrame::makeRotation(seconds, std::trunc(target), FRAME_TRANSITION_EASE_OUT));
  turn->setDelegate(this);
  addTimelineWithID(turn, TURN_TIMELINE);
  playTimeline(TURN_TIMELINE);
  // Until timelineFinished clears this, update moves the edges along with the turning picture.
  keepUpdatingRotation = true;
  if (rotateButton) {
    rotateButton->scaleX = -rotateButton->scaleX;
  }
}

void Spikes::timelineFinished(Timeline* timeline) {
  if (timeline == getTimeline(TURN_TIMELINE)) {
    // The turn's last step has set the final rotation: the edges take it
    // now, as they stop following.
    updateRotation();
    keepUpdatingRotation = false;
  }
}

void Spikes::onButtonPressed(int buttonID) {
  if (buttonID != kButtonID) {
    return;
  }
  if (delegate != nullptr) {
    // The bar does not turn itself here; rotateSpikes is expected to come back through the
    // delegate for the whole group.
    delegate->rotateAllSpikesWithID(toggled);
  }
  // Chosen after the delegate call, so spikesNormal already tells the new rotation if that call
  // turned the bar.
  KVBSoundMgr::sharedPlaySound(spikesNormal ? kTurnInSound : kTurnOutSound);
}

bool Spikes::isHittingRectWithCenterSize(Vector c, float size) const {
  // Only the two long edges are tested, and electroOn plays no part: an electric bar reports hits
  // in its off phase too, so the caller has to look at the phase.
  const float left = c.x - size / 2;
  const float top = c.y - size / 2;
  return lineInRect(t1.x, t1.y, t2.x, t2.y, left, top, size, size) ||
         lineInRect(b1.x, b1.y, b2.x, b2.y, left, top, size, size);
}

bool Spikes::isHittingRectWithPosPrevPosSize(Vector pos, Vector prevPos, float size) const {
  // The path test catches a jump over the bar in one step: from y = 0 to 100 across edges at 45
  // and 55, a square of size 20 ends at 90 to 110 and touches neither.
  return isHittingRectWithCenterSize(pos, size) ||
         lineSegmentsIntersect(prevPos.x, prevPos.y, pos.x, pos.y, t1.x, t1.y, t2.x, t2.y) ||
         lineSegmentsIntersect(prevPos.x, prevPos.y, pos.x, pos.y, b1.x, b1.y, b2.x, b2.y);
}

Ref<BaseElement> Spikes::createBoundsAnim(int count) {
  const Vector q = getQuadSize(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  const Vector o = getQuadOffset(BoundsAnimations::RESOURCE, BoundsAnimations::CORNER_QUAD);
  // Leaves room for a corner at the top and one at the bottom: a corner quad 20 high with offset 5
  // makes the box at least 50 high.
  const float h = std::max(boundsHeight, 2 * (q.y + o.y));
  Ref<BaseElement> glow = ::create<BaseElement>();
  glow->setName(kGlowName);
  glow->anchor = glow->parentAnchor = CENTER;
  glow->setSize(Vector{boundsWidth, h});
  for (int i = 0; i < count; ++i) {
    glow->addChild(glowBox(static_cast<int>(boundsWidth), static_cast<int>(h), i, count));
  }
  glow->setEnabled(false);
  addChild(glow);
  // The glow is additive: premultiplied blending again for what follows.
  Ref<BaseElement> restoreBlending = ::create<BaseElement>();
  restoreBlending->blendingMode = BLENDING_PREMULTIPLIED;
  addChild(restoreBlending);
  return glow;
}

void Spikes::playBoundsAnim(int count) {
  BaseElement* glow = getChildWithName(kGlowName);
  // Built once and then found by name, so `count` matters only on the call that builds it.
  if (glow == nullptr) {
    glow = createBoundsAnim(count);
  }
  glow->setEnabled(true);
  for (int i = 0; i < glow->childsCount(); ++i) {
    if (BaseElement* box = glow->getChild(i)) {
      box->playTimeline(kGlowStart);
    }
  }
}

void Spikes::stopBoundsAnim() {
  BaseElement* glow = getChildWithName(kGlowName);
  if (glow == nullptr) {
    return;
  }
  glow->setEnabled(false);
  for (int i = 0; i < glow->childsCount(); ++i) {
    BaseElement* box = glow->getChild(i);
    if (box == nullptr) {
      continue;
    }
    if (box->getCurrentTimeline() != nullptr) {
      box->stopCurrentTimeline();
    }
    // Back to the starting look: at the next play the later boxes wait before they pulse and would
    // otherwise show the scale and colour they stopped at.
    box->setScale(1);
    box->color = kTransparent;
  }
}

void Spikes::drawBB() {
  const RGBAColor red{1, 0, 0, 1};
  // Texturing is off for plain coloured lines; it and white are put back for later drawing.
  gl().disable(GL_TEXTURE_2D);
  drawLine(t1.x, t1.y, t2.x, t2.y, red);
  drawLine(b1.x, b1.y, b2.x, b2.y, red);
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
}
