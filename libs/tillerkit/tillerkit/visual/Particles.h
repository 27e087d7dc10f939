#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Particle.h"
#include "tillerkit/visual/ParticleSystemDelegate.h"

// A particle system drawn as textured point sprites, one per particle, whose
// point size is the particle's size in pixels.
//
// Particles are emitted from the element's own x, y (its anchors do not move
// them), spread by posVar, in the direction `angle` at `speed`, each with
// its own spread; they accelerate by gravity and by radial and tangential
// accelerations taken about the coordinate origin, and fade from a start
// colour to an end colour over their life. A system is configured by setting
// these fields (a subclass does it in its constructor), then started with
// startSystem() (a burst, optionally followed by emission at emissionRate);
// it stops itself after `duration` seconds (-1: never) or by stopSystem().
// Once stopped and empty it tells its delegate at every update, so that an
// AnimationsPool takes it out.
//
// Capacity is fixed at construction: nothing is allocated afterwards. The
// point and colour data go to two GL buffers, made and filled when the
// system is drawn, so that updates run without a GL context. Every random
// choice goes through Random::shared().
class Particles : public BaseElement {
public:
  // Room for n particles; the element takes the screen's size. A negative n
  // is reported and taken as 0.
  explicit Particles(int totalParticles);
  ~Particles() override;

  // --- Emitter ---
  bool active = false;  // emitting
  float duration = 0;   // seconds of emission; -1: endless
  float elapsed = 0;
  Vector gravity;  // points per second squared, y down
  Vector posVar;
  float angle = 0;
  float angleVar = 0;
  float speed = 0;
  float speedVar = 0;
  float tangentialAccel = 0;
  float tangentialAccelVar = 0;
  float radialAccel = 0;
  float radialAccelVar = 0;
  float size = 0;
  float sizeVar = 0;
  float life = 0;
  float lifeVar = 0;
  RGBAColor startColor{0, 0, 0, 0};
  RGBAColor startColorVar{0, 0, 0, 0};
  RGBAColor endColor{0, 0, 0, 0};
  RGBAColor endColorVar{0, 0, 0, 0};
  bool blendAdditive = false;
  float emissionRate = 0;  // particles per second while active; 0: bursts only
  float emitCounter = 0;   // time not yet turned into particles

  // --- Particles and drawing data ---
  // Live particles are slots 0 .. particleCount - 1; a dead one's slot is
  // refilled with the last live one.
  std::vector<Particle> particles;
  int totalParticles = 0;
  int particleCount = 0;
  Ref<Texture2D> texture;             // the point sprite
  std::vector<PointSprite> vertices;  // per particle (point systems only)
  std::vector<RGBAColor> colors;      // per particle, or per quad corner
  GLuint verticesID = 0;              // GL buffers; 0 until first drawn
  GLuint colorsID = 0;
  int particleIdx = 0;  // particles written for drawing by the last step
  ParticleSystemDelegate* particlesDelegate = nullptr;  // not retained

  // Emits one particle into the next free slot; false when full.
  virtual bool addParticle();
  // Gives a new particle its start values from the emitter fields.
  virtual void initParticle(Particle* particle);
  // Emits, moves, ages and fades the particles by dt (and tells the
  // delegate when the stopped system is empty).
  void update(float dt) override;
  // Emits n particles at once (at most the capacity; more is reported) and
  // makes the system active.
  virtual void startSystem(int n);
  // Ends emission; live particles go on until they die.
  virtual void stopSystem();
  // Restarts the emission clock without touching live particles.
  virtual void resetSystem();
  void draw() override;

  bool isFull() const { return particleCount == totalParticles; }
  void setBlendAdditive(bool additive) { blendAdditive = additive; }
  void setParticlesDelegate(ParticleSystemDelegate* delegate) { particlesDelegate = delegate; }
  void setPosVar(Vector v) { posVar = v; }
  // Sets every emitter field of the table row.
  void applyEmitterSettings(const ParticleEmitterSettings& settings);

  // A fresh uniform random number in [-1, 1).
  static double randomFactor();

protected:
  // For systems that draw quads: room for n particles with
  // `colorsPerParticle` colours each and no point data.
  Particles(int totalParticles, int colorsPerParticle);

  // Tells the delegate when the system is stopped and empty; true then.
  bool notifyIfFinished();
  // Emission, then one step of every live particle, writing the drawing data
  // of the survivors.
  void emitAndStep(float dt);
  // The emission part alone: new particles at the emission rate while
  // active, and the stop once the duration has passed.
  void emit(float dt);
  // Writes the drawing data of the particle for drawing slot `index`.
  virtual void writeDrawingData(Particle& particle, int index, float dt);
  // Refills slot `to` with the particle of slot `from`.
  virtual void moveParticle(int from, int to);
  // Makes the buffer when it does not exist yet and fills it whole.
  static void uploadBuffer(GLuint& buffer, const void* data, std::size_t bytes);

private:
  void allocate(int n, int colorsPerParticle, bool pointSprites);
};
