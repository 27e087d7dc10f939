#pragma once

#include <cstdint>
#include <vector>

#include "resgen/MediaManifest.h"

namespace resgen {

// The samples of a sound entry: 16-bit, interleaved by channel. The same
// entry always gives the same samples (noise comes from a fixed generator
// seeded with the file name).
std::vector<std::int16_t> synthesizeSound(const SoundEntry& sound);

}  // namespace resgen
