/*
 * Keeps flakes drifting until they leave the bounds and draws the ones near the screen in a single
 * call. Each update emits, drops flakes that have left, moves the others and rebuilds a packed
 * list of rotated quads in realDrawer; draw sends that list as the last update left it. The
 * inherited drawer supplies each flake's texture coordinates, while the corners are computed anew
 * every step. The particle field radialAccel serves as the flake's own fall speed, negative for a
 * rising one.
 */
#include "classes/level/effects/GLSinusParticles.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"

GLSinusParticles::GLSinusParticles(int totalParticles, Rectangle bounds, Image* imageGrid)
    : MultiParticles(totalParticles, imageGrid), bounds(bounds) {
  // Without particles realDrawer stays null, which queueIfShown and draw both test.
  if (this->totalParticles > 0) {
    realDrawer = create<ImageMultiDrawer>(imageGrid, this->totalParticles);
  }
}

// The emitter's spreads, at size 1, showing one of the flake quads at its
// own size.
void GLSinusParticles::initParticle(Particle* particle) {
  Particles::initParticle(particle);
  particle->size = 1;
  Texture2D* texture = imageGrid ? imageGrid->texture.get() : nullptr;
  // Checking the highest flake quad covers the whole range; without it the flake keeps what the
  // emitter gave it.
  if (texture == nullptr || LAST_FLAKE >= texture->quadsCount) return;
  const auto q = static_cast<size_t>(Random::shared().rangeInt(FIRST_FLAKE, LAST_FLAKE));
  // The vertex quad is left empty because this drawer is read just for its texture coordinates.
  drawer->setTextureQuadAtVertexQuadAtIndex(texture->quads[q], Quad2D{}, particleCount);
  particle->width = texture->quadRects[q].w;
  particle->height = texture->quadRects[q].h;
}

void GLSinusParticles::update(float dt) {
  BaseElement::update(dt);
  notifyIfFinished();
  emit(dt);
  // The list is refilled from the start, so a flake that drifted away from the screen drops out of
  // it.
  numToDraw = 0;
  int i = 0;
  while (i < particleCount) {
    Particle& flake = particles[static_cast<size_t>(i)];
    // The last flake takes the freed place and i stays put, so it is examined too: if flake 2 of 5
    // leaves, flake 4 moves to place 2 and is checked next.
    if (hasLeft(flake)) {
      const int last = particleCount - 1;
      if (i != last) moveParticle(last, i);
      --particleCount;
      continue;
    }
    drift(flake, dt);
    queueIfShown(flake, i);
    ++i;
  }
}

bool GLSinusParticles::hasLeft(const Particle& flake) const {
  const float fall = flake.radialAccel;
  // A flake is dropped only on the side it heads for, so one that starts beyond the opposite
  // border can still drift in.
  return fall > 0 ? flake.pos.y > bounds.h + MARGIN : flake.pos.y < -MARGIN;
}

// The fall speed adds to the velocity; gravity moves the flake by itself
// each step.
void GLSinusParticles::drift(Particle& flake, float dt) const {
  flake.pos.x += flake.dir.x * dt + gravity.x;
  // With a fall speed of 40, a velocity of 10, a step of 0.02 s and a gravity of 0.5, the flake
  // moves 50 * 0.02 + 0.5 = 1.5.
  flake.pos.y += (flake.radialAccel + flake.dir.y) * dt + gravity.y;
  flake.timeToLive -= dt;
}

void GLSinusParticles::queueIfShown(const Particle& flake, int index) {
  const Vector p = flake.pos;
  // Hidden flakes are skipped for drawing but keep moving, as the bounds may be larger than the
  // screen.
  if (!realDrawer || p.x < -MARGIN || p.x >= SCREEN_WIDTH + MARGIN || p.y < -MARGIN ||
      p.y >= SCREEN_HEIGHT + MARGIN) {
    return;
  }
  // Flakes of odd fall speeds spin the other way.
  float turn = rotate ? flake.timeToLive : 0;
  // The cast drops the fraction, so 41.7 counts as odd. Comparing with 0 also catches rising
  // flakes, as -41 % 2 is -1.
  if (static_cast<int>(flake.radialAccel) % 2 != 0) turn = -turn;
  // The remaining life in seconds is used as radians, so a flake turns one radian per second.
  const float c = std::cos(turn);
  const float s = std::sin(turn);
  const float hw = flake.width / 2;
  const float hh = flake.height / 2;
  const auto corner = [&](float dx, float dy) {
    return Vector{p.x + dx * c - dy * s, p.y + dx * s + dy * c};
  };
  const Vector tl = corner(-hw, -hh);
  const Vector tr = corner(hw, -hh);
  const Vector bl = corner(-hw, hh);
  const Vector br = corner(hw, hh);
  // Copies from the flake's own place to the next free one, so the drawn quads stay without gaps
  // even when some flakes are skipped.
  realDrawer->setTextureQuadAtVertexQuadAtIndex(
      drawer->texCoordinates[static_cast<size_t>(index)],
      Quad2D{tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, br.x, br.y}, numToDraw);
  ++numToDraw;
}

// One call for the flakes near the screen, in the current colour.
void GLSinusParticles::draw() {
  preDraw();
  Texture2D* texture = imageGrid ? imageGrid->texture.get() : nullptr;
  const GLuint name = texture != nullptr ? texture->getName() : Texture2D::kNoName;
  if (realDrawer && name != Texture2D::kNoName && numToDraw > 0) {
    gl().blendFunc(blendAdditive ? GL_SRC_ALPHA : GL_ONE,
                   blendAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl().bindTexture(GL_TEXTURE_2D, name);
    gl().vertexPointer(2, GL_FLOAT, 0, realDrawer->vertices.data());
    gl().texCoordPointer(2, GL_FLOAT, 0, realDrawer->texCoordinates.data());
    // Six indices make the two triangles of a flake, so 3 queued flakes need 18.
    gl().drawElements(GL_TRIANGLES, numToDraw * 6, GL_UNSIGNED_SHORT, realDrawer->indices.data());
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  postDraw();
}
