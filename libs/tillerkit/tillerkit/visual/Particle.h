#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// One particle slot of a particle system (plain data, copied when a dead
// particle's slot is refilled with the last live one).
struct Particle {
  Vector startPos;            // where it was emitted
  Vector pos;                 // in the coordinate space the system is drawn in
  Vector dir;                 // velocity, points per second
  float radialAccel = 0;      // along the position vector from the origin
  float tangentialAccel = 0;  // across it
  RGBAColor color{0, 0, 0, 0};
  RGBAColor deltaColor{0, 0, 0, 0};  // per second
  float size = 0;                    // point size in pixels, or the scale of a quad
  float deltaSize = 0;
  float timeToLive = 0;     // seconds left
  float deltaRotation = 0;  // radians per second (rotating quads)
  float rotation = 0;       // radians (rotating quads)
  float width = 0;          // quad size in points (quad systems)
  float height = 0;
};

// The emitter settings of a particle system in one value, so that a kind of
// effect is written as one table row (Particles::applyEmitterSettings).
// Every field starts at 0, colours included.
struct ParticleEmitterSettings {
  bool blendAdditive = false;
  float duration = 0;  // -1: endless
  Vector gravity{};
  float angle = 0;  // degrees, 0 = +x, 90 = down the screen
  float angleVar = 0;
  float speed = 0;
  float speedVar = 0;
  float radialAccel = 0;
  float radialAccelVar = 0;
  float tangentialAccel = 0;
  float tangentialAccelVar = 0;
  Vector posVar{};
  float life = 0;
  float lifeVar = 0;
  float size = 0;
  float sizeVar = 0;
  float emissionRate = 0;
  RGBAColor startColor{0, 0, 0, 0};
  RGBAColor startColorVar{0, 0, 0, 0};
  RGBAColor endColor{0, 0, 0, 0};
  RGBAColor endColorVar{0, 0, 0, 0};
};
