/*
 * Emits, moves, ages and draws particles kept packed at the front of one array. An update adds new
 * particles, steps the live ones and writes their drawing data to memory; draw then uploads it and
 * shows the first particleIdx points. Subclasses keep this cycle and replace writeDrawingData and
 * moveParticle to draw something else. Emission needs `active`, which startSystem sets, and a new
 * particle is drawn only after an update has written it.
 */
#include "tillerkit/visual/Particles.h"

#include <GLES/glext.h>

#include <cmath>
#include <new>
#include <numbers>

#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

int notNegative(int n) {
  if (n < 0) {
    reportAssertion("Assert");
    return 0;
  }
  return n;
}

// base + spread × a fresh random factor, in double precision.
float spread(float base, float variance) {
  // A base of 10 with a variance of 2 lands between 8 and 12.
  return static_cast<float>(base + variance * Particles::randomFactor());
}

// Each channel takes its own random factor, and the result is not clamped to 0 .. 1.
RGBAColor spreadColor(const RGBAColor& base, const RGBAColor& variance) {
  const float r = spread(base.r, variance.r);
  const float g = spread(base.g, variance.g);
  const float b = spread(base.b, variance.b);
  const float a = spread(base.a, variance.a);
  return RGBAColor{r, g, b, a};
}

// One step of a live particle: accelerations about the coordinate origin
// plus gravity, then position, colour and life.
void stepParticle(Particle& p, Vector gravity, float dt) {
  Vector radial{0, 0};
  // The origin has no direction to normalise, so only gravity acts there.
  if (p.pos.x != 0 || p.pos.y != 0) {
    radial = vectNormalize(p.pos);
  }
  // The radial direction turned by a quarter: (1, 0) gives (0, 1).
  const Vector tangential{-radial.y, radial.x};
  const float ax = radial.x * p.radialAccel + tangential.x * p.tangentialAccel + gravity.x;
  const float ay = radial.y * p.radialAccel + tangential.y * p.tangentialAccel + gravity.y;
  // Velocity is stepped before position, so the new velocity already counts: from rest, an
  // acceleration of 10 and a dt of 0.1 give a velocity of 1 and a move of 0.1.
  p.dir.x += ax * dt;
  p.dir.y += ay * dt;
  p.pos.x += p.dir.x * dt;
  p.pos.y += p.dir.y * dt;
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.timeToLive -= dt;
}

}  // namespace

double Particles::randomFactor() {
  // Dividing by 2 to the 32nd keeps u below 1: a draw of 0 gives -1, and 2147483648 gives 0.
  const double u = static_cast<double>(Random::shared().nextUInt32()) / 4294967296.0;
  return 2.0 * u - 1.0;
}

Particles::Particles(int totalParticles) { allocate(notNegative(totalParticles), 1, true); }

Particles::Particles(int totalParticles, int colorsPerParticle) {
  allocate(notNegative(totalParticles), colorsPerParticle, false);
}

void Particles::allocate(int n, int colorsPerParticle, bool pointSprites) {
  width = SCREEN_WIDTH;
  height = SCREEN_HEIGHT;
  const auto slots = static_cast<size_t>(n);
  try {
    particles.assign(slots, Particle{});
    colors.assign(slots * static_cast<size_t>(colorsPerParticle), RGBAColor{0, 0, 0, 0});
    if (pointSprites) {
      vertices.assign(slots, PointSprite{});
    }
  } catch (const std::bad_alloc&) {
    reportAssertion("Assert");
    // Dropping all arrays together with n = 0 leaves a system that counts as full, so it never
    // emits.
    particles = {};
    colors = {};
    vertices = {};
    n = 0;
  }
  totalParticles = n;
}

Particles::~Particles() {
  // An id of 0 means the buffer was never made, so a system that was never drawn makes no GL call
  // here.
  if (verticesID != 0) {
    gl().deleteBuffers(1, &verticesID);
  }
  if (colorsID != 0) {
    gl().deleteBuffers(1, &colorsID);
  }
}

// Only settings are copied: `active`, the clock and the live particles stay as they are.
void Particles::applyEmitterSettings(const ParticleEmitterSettings& s) {
  blendAdditive = s.blendAdditive;
  duration = s.duration;
  gravity = s.gravity;
  angle = s.angle;
  angleVar = s.angleVar;
  speed = s.speed;
  speedVar = s.speedVar;
  radialAccel = s.radialAccel;
  radialAccelVar = s.radialAccelVar;
  tangentialAccel = s.tangentialAccel;
  tangentialAccelVar = s.tangentialAccelVar;
  posVar = s.posVar;
  life = s.life;
  lifeVar = s.lifeVar;
  size = s.size;
  sizeVar = s.sizeVar;
  emissionRate = s.emissionRate;
  startColor = s.startColor;
  startColorVar = s.startColorVar;
  endColor = s.endColor;
  endColorVar = s.endColorVar;
}

bool Particles::addParticle() {
  if (isFull()) {
    return false;
  }
  // The slot is filled before it is counted, so initParticle can read particleCount as the new
  // particle's index.
  initParticle(&particles[static_cast<size_t>(particleCount)]);
  ++particleCount;
  return true;
}

void Particles::initParticle(Particle* particle) {
  Particle& p = *particle;
  p.pos.x = spread(x, posVar.x);
  p.pos.y = spread(y, posVar.y);
  p.startPos = p.pos;
  // The spread angle is in degrees and is turned into radians for the direction; speed then scales
  // it.
  const double a = (angle + angleVar * randomFactor()) * std::numbers::pi / 180.0;
  const double s = speed + speedVar * randomFactor();
  p.dir = Vector{static_cast<float>(std::cos(a) * s), static_cast<float>(std::sin(a) * s)};
  p.radialAccel = spread(radialAccel, radialAccelVar);
  p.tangentialAccel = spread(tangentialAccel, tangentialAccelVar);
  p.timeToLive = spread(life, lifeVar);
  const RGBAColor start = spreadColor(startColor, startColorVar);
  const RGBAColor end = spreadColor(endColor, endColorVar);
  p.color = start;
  // The change per second that reaches the end colour as life runs out: alpha from 1 to 0 over 2
  // seconds gives -0.5.
  p.deltaColor = RGBAColor{(end.r - start.r) / p.timeToLive, (end.g - start.g) / p.timeToLive,
                           (end.b - start.b) / p.timeToLive, (end.a - start.a) / p.timeToLive};
  p.size = spread(size, sizeVar);
}

void Particles::startSystem(int n) {
  if (n > totalParticles) {
    reportAssertion("Assert");
    // The cap also lets the loop below end, since addParticle refuses when full and particleCount
    // would never reach a larger n.
    n = totalParticles;
  }
  // Starting drops the particles still alive but leaves the emission clock alone; resetSystem sets
  // that back.
  particleCount = 0;
  while (particleCount < n) {
    addParticle();
  }
  active = true;
}

void Particles::stopSystem() {
  active = false;
  elapsed = duration;
  emitCounter = 0;
}

void Particles::resetSystem() {
  elapsed = 0;
  emitCounter = 0;
}

bool Particles::notifyIfFinished() {
  // A system that was never started meets this test too, so an update before startSystem already
  // tells the delegate.
  if (particlesDelegate != nullptr && particleCount == 0 && !active) {
    particlesDelegate->particlesFinished(this);
    return true;
  }
  return false;
}

void Particles::update(float dt) {
  BaseElement::update(dt);
  if (notifyIfFinished()) {
    return;
  }
  emitAndStep(dt);
}

void Particles::emitAndStep(float dt) {
  // Emission comes first, so new particles take their first step and get drawing data in this same
  // update.
  emit(dt);
  particleIdx = 0;
  int i = 0;
  while (i < particleCount) {
    Particle& p = particles[static_cast<size_t>(i)];
    // Life is tested before the step, so a particle whose life runs out in this step is still
    // drawn once and removed at the next update.
    if (p.timeToLive <= 0) {
      // The last live particle takes the slot and is examined next.
      const int last = particleCount - 1;
      if (i != last) {
        moveParticle(last, i);
      }
      --particleCount;
      // The index stays put so that the moved particle is examined too. With slots 0 to 2 live and
      // slot 0 dead, slot 2 moves to 0, the count becomes 2 and slot 0 is tested again.
      continue;
    }
    stepParticle(p, gravity, dt);
    writeDrawingData(p, particleIdx, dt);
    ++particleIdx;
    i = particleIdx;
  }
}

void Particles::emit(float dt) {
  // With a rate of 0 the clock stands still as well, so `duration` does not end such a system;
  // stopSystem does.
  if (active && emissionRate != 0) {
    emitCounter += dt;
    const float rate = 1.0f / emissionRate;
    // At 20 particles per second each costs 0.05 s: a counter of 0.12 emits two and keeps 0.02 for
    // the next update. While the system is full the time stays in the counter.
    while (particleCount < totalParticles && emitCounter > rate) {
      addParticle();
      emitCounter -= rate;
    }
    elapsed += dt;
    if (duration != -1 && duration < elapsed) {
      stopSystem();
    }
  }
}

// Writes to `vertices`, which only point systems size, so a system made with the other constructor
// must override this.
void Particles::writeDrawingData(Particle& particle, int index, float /*dt*/) {
  const auto slot = static_cast<size_t>(index);
  vertices[slot] = PointSprite{particle.pos.x, particle.pos.y, particle.size};
  colors[slot] = particle.color;
}

void Particles::moveParticle(int from, int to) {
  particles[static_cast<size_t>(to)] = particles[static_cast<size_t>(from)];
}

void Particles::uploadBuffer(GLuint& buffer, const void* data, std::size_t bytes) {
  if (buffer == 0) {
    gl().genBuffers(1, &buffer);
  }
  gl().bindBuffer(GL_ARRAY_BUFFER, buffer);
  gl().bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
  // Unbinding lets later code pass plain memory addresses as array pointers.
  gl().bindBuffer(GL_ARRAY_BUFFER, 0);
}

void Particles::draw() {
  preDraw();
  const GLuint name = texture ? texture->getName() : Texture2D::kNoName;
  if (name != Texture2D::kNoName && totalParticles > 0) {
    uploadBuffer(verticesID, vertices.data(), vertices.size() * sizeof(PointSprite));
    uploadBuffer(colorsID, colors.data(), colors.size() * sizeof(RGBAColor));
    // Point sprites get their texture coordinates from GL_COORD_REPLACE_OES, so the coordinate
    // array is off for this draw and is turned on again below.
    gl().disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().bindTexture(GL_TEXTURE_2D, name);
    gl().enable(GL_POINT_SPRITE_OES);
    gl().texEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
    gl().bindBuffer(GL_ARRAY_BUFFER, verticesID);
    // Position and size are interleaved in one buffer: both use the PointSprite stride, and with
    // the buffer bound the pointers are byte offsets into it.
    gl().vertexPointer(2, GL_FLOAT, sizeof(PointSprite), nullptr);
    gl().enableClientState(GL_POINT_SIZE_ARRAY_OES);
    gl().pointSizePointerOES(GL_FLOAT, sizeof(PointSprite),
                             reinterpret_cast<const void*>(offsetof(PointSprite, size)));
    gl().enableClientState(GL_COLOR_ARRAY);
    gl().bindBuffer(GL_ARRAY_BUFFER, colorsID);
    gl().colorPointer(4, GL_FLOAT, 0, nullptr);
    gl().blendFunc(GL_SRC_ALPHA, blendAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl().drawArrays(GL_POINTS, 0, particleIdx);
    gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl().bindBuffer(GL_ARRAY_BUFFER, 0);
    gl().disableClientState(GL_POINT_SIZE_ARRAY_OES);
    gl().disableClientState(GL_COLOR_ARRAY);
    gl().disable(GL_POINT_SPRITE_OES);
    gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
    // The colour array leaves the current colour undefined; views draw with
    // opaque white.
    gl().color4f(1, 1, 1, 1);
  }
  postDraw();
}
