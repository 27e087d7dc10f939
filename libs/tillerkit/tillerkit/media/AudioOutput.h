#pragma once

#include <AL/alc.h>

#include <vector>

// Where the sound manager's sound goes: the default output device, or a
// device the caller opened (a loopback device, for tests and benchmarks)
// together with the attributes its context needs. The manager owns the
// device from then on and closes it.
struct AudioOutput {
  ALCdevice* device = nullptr;            // null: the default device
  std::vector<ALCint> contextAttributes;  // ended by 0; empty for none
};
