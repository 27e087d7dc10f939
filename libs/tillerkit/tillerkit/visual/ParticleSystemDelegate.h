#pragma once

class BaseElement;

// Told when a particle system has stopped emitting and its last particle has
// died. The system repeats the call at every update until its owner removes
// it (an AnimationsPool does that at its next update).
class ParticleSystemDelegate {
public:
  virtual ~ParticleSystemDelegate() = default;
  virtual void particlesFinished(BaseElement* particleSystem) = 0;
};
