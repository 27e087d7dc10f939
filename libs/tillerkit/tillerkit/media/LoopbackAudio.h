#pragma once

#include <AL/alc.h>

#include <vector>

#include "tillerkit/media/AudioOutput.h"

// OpenAL's loopback device: nothing is played, and the mixed sound is
// rendered on demand, so time passes only when the caller renders. Tests and
// benchmarks check what is heard with it.
class LoopbackAudio {
 public:
  static constexpr int kRate = 44100;

  // A loopback device mixing stereo 32-bit float at kRate; device is null
  // when OpenAL has no loopback support.
  static AudioOutput open();
  // Mixes the next `frames` frames of `device` (2 floats a frame).
  static std::vector<float> render(ALCdevice* device, int frames);
};
