/*
 * Draws a hook in separate steps, so that other things can be drawn between its back and its
 * front. drawBack lays down the back part and the radius ring, draw adds the wheel, the zovi and
 * the front part, and drawSpider adds the spider. The first two both move a kicked hook onto its
 * anchor before placing anything. The steps change shared GL state (texturing, colour, blending)
 * and set it again for what follows.
 */
#include "classes/level/objects/Grab.h"

#include "classes/services/GameRoot.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

// The ring is lighter in the box whose background is dark blue.
constexpr int kLightRingPack = 6;

RGBAColor ringColor(float alpha) {
  if (GameRoot::current().getPack() == kLightRingPack) {
    return RGBAColor{0.4f, 0.7f, 1.0f, alpha};
  }
  return RGBAColor{0.2f, 0.5f, 0.9f, alpha};
}

// Every other chord of the ring: a dashed circle.
void drawDashedRing(const std::vector<float>& vertices, int count, RGBAColor color) {
  gl().lineWidth(IS_RETINA ? 4.0f : 2.0f);
  drawLines(vertices.data(), count, color);
  gl().lineWidth(1);
}

}  // namespace

void Grab::moveOntoKickedAnchor() {
  if (kickable && kicked && zovi) {
    x = zovi->bungeeAnchor->pos.x;
    y = zovi->bungeeAnchor->pos.y;
  }
}

void Grab::drawBack() {
  if (invisible) {
    return;
  }
  // The position has to be settled before the top left is worked out from it, or the back and ring
  // would lag behind the anchor.
  moveOntoKickedAnchor();
  // The hook's own draw comes later in the frame: place it now for its parts.
  calculateTopLeft(this);
  if (moveLength > 0 && moveBackground) {
    moveBackground->draw();
  } else if (back) {
    back->draw();
  }
  // A radius of -1 stands for no ring, yet hideRadius still lets the ring be drawn, at whatever
  // radiusAlpha holds.
  if (radius != -1 || hideRadius) {
    drawRadiusRing(radiusAlpha);
  }
}

void Grab::drawRadiusRing(float alpha) {
  gl().disable(GL_TEXTURE_2D);
  drawDashedRing(vertices, vertexCount, ringColor(alpha));
  // GL keeps its current colour, so white is put back to keep later textured drawing untinted.
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
}

void Grab::draw() {
  if (invisible) {
    return;
  }
  moveOntoKickedAnchor();
  preDraw();
  if (wheel && wheelImage && wheelHighlight && wheelImage3) {
    // wheelOperating is -1 while the wheel is not being turned; exactly one of the two pictures is
    // visible at a time.
    const bool turning = wheelOperating != -1;
    wheelHighlight->visible = turning;
    wheelImage3->visible = !turning;
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    wheelImage->draw();
  }
  gl().disable(GL_TEXTURE_2D);
  if (zovi) {
    zovi->draw();
  }
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  if (moveLength > 0 && grabMover && grabMoverHighlight) {
    (moverDragging != -1 ? grabMoverHighlight : grabMover)->draw();
  } else if (front) {
    front->draw();
  }
  if (wheel && wheelImage2) {
    wheelImage2->draw();
  }
  postDraw();
  // Runs on every path that draws, since the wheel branch may have left premultiplied blending on.
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Grab::drawSpider() {
  if (hasSpider && spider) {
    spider->draw();
  }
}
