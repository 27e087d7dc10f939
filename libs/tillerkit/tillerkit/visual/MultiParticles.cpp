/*
 * Runs a particle system whose particles are textured quads in an ImageMultiDrawer. Emission picks
 * an atlas quad and stores its texture corners once; each later step rewrites only the vertex
 * corners and colours. Particle slots, quad slots and groups of four colours share one index, so a
 * particle that changes slot must take its texture quad along.
 */
#include "tillerkit/visual/MultiParticles.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr int kColorsPerQuad = 4;
constexpr int kIndicesPerParticle = 6;

Texture2D* gridTexture(Image* imageGrid) {
  return imageGrid != nullptr ? imageGrid->texture.get() : nullptr;
}

// The room a system gets: none for an image without quads to pick from, and
// no more than one quad batch holds.
int acceptedCapacity(int n, Image* imageGrid) {
  Texture2D* texture = gridTexture(imageGrid);
  if (texture == nullptr || texture->quadsCount < 1) {
    reportAssertion("Assert");
    // No room makes the system full from the start, so addParticle never reaches initParticle,
    // whose modulo needs at least one quad.
    return 0;
  }
  if (n > ImageMultiDrawer::kMaxQuads) {
    reportAssertion("Assert");
    return ImageMultiDrawer::kMaxQuads;
  }
  return n;
}

}  // namespace

MultiParticles::MultiParticles(int totalParticles, Image* imageGrid)
    : Particles(acceptedCapacity(totalParticles, imageGrid), kColorsPerQuad), imageGrid(imageGrid) {
  // The room is also 0 when the base class ran out of memory; the drawer then stays null, which
  // draw checks.
  if (this->totalParticles > 0) {
    drawer = create<ImageMultiDrawer>(imageGrid, this->totalParticles);
  }
}

void MultiParticles::initParticle(Particle* particle) {
  Texture2D* texture = gridTexture(imageGrid);
  const auto q = static_cast<size_t>(Random::shared().nextUInt32() %
                                     static_cast<uint32_t>(texture->quadsCount));
  setEmittedParticleQuad(static_cast<int>(q));
  // The base class sets `size`, so it must run before the size is used: a quad 32 wide at size 0.5
  // becomes 16 wide.
  Particles::initParticle(particle);
  particle->width = texture->quadRects[q].w * particle->size;
  particle->height = texture->quadRects[q].h * particle->size;
}

void MultiParticles::setEmittedParticleQuad(int q) {
  Texture2D* texture = gridTexture(imageGrid);
  if (!drawer || texture == nullptr || q < 0 || q >= texture->quadsCount) return;
  // addParticle raises particleCount only after initParticle, so here it is still the new
  // particle's slot. The vertex quad stays zero until writeDrawingData places it.
  drawer->setTextureQuadAtVertexQuadAtIndex(texture->quads[static_cast<size_t>(q)], Quad2D{},
                                            particleCount);
}

// Calls BaseElement directly because Particles::update returns once it has told the delegate. Here
// the system is still used after that call, so the delegate must keep it alive until update
// returns.
void MultiParticles::update(float dt) {
  BaseElement::update(dt);
  // A finished system still steps: with nothing left, that changes nothing.
  notifyIfFinished();
  emitAndStep(dt);
}

void MultiParticles::writeQuad(int index, const Quad2D& corners, const RGBAColor& color) {
  drawer->vertices[static_cast<size_t>(index)] = corners;
  // Particle 3 owns colours 12 to 15, one for each corner.
  const auto first = colors.begin() + static_cast<std::ptrdiff_t>(index) * kColorsPerQuad;
  std::fill(first, first + kColorsPerQuad, color);
}

void MultiParticles::writeDrawingData(Particle& particle, int index, float /*dt*/) {
  // The position is the quad's centre: x = 100 with a width of 16 gives a left edge of 92.
  const float left = particle.pos.x - particle.width * 0.5f;
  const float top = particle.pos.y - particle.height * 0.5f;
  writeQuad(index, makeQuad2D(left, top, particle.width, particle.height), particle.color);
}

void MultiParticles::moveParticle(int from, int to) {
  Particles::moveParticle(from, to);
  const auto source = static_cast<size_t>(from);
  const auto target = static_cast<size_t>(to);
  drawer->vertices[target] = drawer->vertices[source];
  // Nothing rewrites the texture quad after emission, so it has to move here. Colours need no
  // move, as the step writes them again.
  drawer->texCoordinates[target] = drawer->texCoordinates[source];
}

void MultiParticles::draw() {
  preDraw();
  Texture2D* texture = gridTexture(imageGrid);
  const GLuint name = texture != nullptr ? texture->getName() : Texture2D::kNoName;
  if (drawer && name != Texture2D::kNoName) {
    uploadBuffer(colorsID, colors.data(), colors.size() * sizeof(RGBAColor));
    gl().blendFunc(blendAdditive ? GL_SRC_ALPHA : GL_ONE,
                   blendAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl().bindTexture(GL_TEXTURE_2D, name);
    // These two pointers are memory addresses, which holds only while no array buffer is bound;
    // uploadBuffer leaves it unbound. The colour pointer below is an offset into colorsID instead.
    gl().vertexPointer(2, GL_FLOAT, 0, drawer->vertices.data());
    gl().texCoordPointer(2, GL_FLOAT, 0, drawer->texCoordinates.data());
    gl().enableClientState(GL_COLOR_ARRAY);
    gl().bindBuffer(GL_ARRAY_BUFFER, colorsID);
    gl().colorPointer(4, GL_FLOAT, 0, nullptr);
    const int quads = std::min(particleIdx, drawer->totalQuads);
    gl().drawElements(GL_TRIANGLES, quads * kIndicesPerParticle, GL_UNSIGNED_SHORT,
                      drawer->indices.data());
    gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl().bindBuffer(GL_ARRAY_BUFFER, 0);
    gl().disableClientState(GL_COLOR_ARRAY);
    // The colour array leaves the current colour undefined; views draw with
    // opaque white.
    gl().color4f(1, 1, 1, 1);
  }
  postDraw();
}
