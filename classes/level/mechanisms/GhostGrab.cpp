/*
 * Creates a hook with three clouds round it and draws all its parts in one pass, switching the
 * blend mode between sprites, which use premultiplied alpha, and the ring and rope, which use
 * straight alpha.
 */
#include "classes/level/mechanisms/GhostGrab.h"

#include <array>

#include "classes/level/mechanisms/GhostClouds.h"
#include "platform/gl/GLBackend.h"

namespace {

const std::array<GhostClouds::Row, 3> kClouds{{
    {3, {-20, 2}, 0.43f, 0.465f, 0.5f, 0.65f, {-1, 1}, true},
    {2, {18, 8}, 0.9f, 0.8f, 0.7f, 0.45f, {1, 1}, true},
    {0, {-5, 15}, 1.1f, 1.0f, 0.9f, 0.5f, {-1, 1}, true},
}};

}  // namespace

Ref<GhostGrab> GhostGrab::createAt(float atX, float atY) {
  Ref<GhostGrab> hook = ::create<GhostGrab>();
  hook->x = atX;
  hook->y = atY;
  for (const GhostClouds::Row& row : kClouds) {
    GhostClouds::addCloud(hook.get(), row, Vector{atX, atY});
  }
  return hook;
}

void GhostGrab::drawBack() {}

void GhostGrab::draw() {
  if (!visible) return;
  preDraw();
  if (back) {
    back->color = color;
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    back->draw();
  }
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (radius != -1 || hideRadius) drawRadiusRing(radiusAlpha * color.a);
  gl().color4f(1, 1, 1, 1);
  // The rope is drawn without a texture, so texturing goes off around it and must be on again for
  // the front sprite.
  gl().disable(GL_TEXTURE_2D);
  if (zovi) zovi->draw();
  gl().color4f(1, 1, 1, 1);
  gl().enable(GL_TEXTURE_2D);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (front) {
    front->color = color;
    front->draw();
  }
  postDraw();
  // Straight alpha is left set for whatever is drawn next.
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
