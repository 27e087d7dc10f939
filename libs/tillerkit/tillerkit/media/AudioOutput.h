#pragma once

#include <AL/alc.h>

#include <vector>

// Where the sound manager's sound goes: the default output device, or a
// device the caller opened (a loopback device, for tests and benchmarks)
// together with the attributes its context needs, or the context itself
// when the caller made it already. The manager owns the device and the
// context from then on and closes them.
struct AudioOutput {
  ALCdevice* device = nullptr;            // null: the default device
  std::vector<ALCint> contextAttributes;  // ended by 0; empty for none
  ALCcontext* context = nullptr;          // made on `device` already, or null
  // The default device was tried and could not be opened (that was said):
  // sound is off without trying again.
  bool defaultMissing = false;
};
