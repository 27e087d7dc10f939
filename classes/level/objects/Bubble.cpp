/*
 * Dresses a new bubble with its box, shine and looping flight animation, and draws its own picture
 * apart from its children.
 */
#include "classes/level/objects/Bubble.h"

#include "classes/widgets/DeviceValues.h"
#include "platform/Random.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kFlightFrameDelay = 0.05f;
constexpr int kFlightLastFrame = 12;

}  // namespace

// A draw of 0 to 2 becomes quad 1 to 3, because quad 0 is the shine.
int Bubble::randomLook() { return Random::shared().nextInt(3) + 1; }

bool Bubble::dress(float atX, float atY) {
  doRestoreCutTransparency();
  bb = levelBox(Rectangle{0, 0, 57, 57}, Rectangle{30, 30, 100, 100});
  x = atX;
  y = atY;
  anchor = CENTER;
  Ref<Image> shine = Image::createWithResIDQuad(RESOURCE, 0);
  animation = Image::createWithResID<Animation>(FLIGHT_RESOURCE);
  if (!shine || !animation) {
    return false;
  }
  shine->anchor = shine->parentAnchor = CENTER;
  addChild(shine);
  animation->anchor = animation->parentAnchor = CENTER;
  // Frames 0 to 12 are 13 frames of 0.05 s, so one round takes 0.65 s.
  animation->addAnimationDelayLoopFirstLast(kFlightFrameDelay, TIMELINE_REPLAY, 0,
                                            kFlightLastFrame);
  animation->playTimeline(0);
  return true;
}

void Bubble::draw() {
  preDraw();
  drawOwnPicture();
  postDraw();
}

void Bubble::drawOwnPicture() {
  // Returning here skips only this picture: draw() still reaches postDraw(), so the shine stays.
  if (withoutShadow) return;
  if (quadToDraw != -1) {
    drawQuad(quadToDraw);
  } else if (texture) {
    drawTexture(texture, drawX, drawY);
  }
}

void Bubble::setBindPoint(Vector p) {
  x = p.x;
  y = p.y;
}
