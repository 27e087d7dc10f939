#pragma once

#include <cstdint>
#include <vector>

#include "resgen/MediaManifest.h"

namespace resgen {

// A Core Audio Format file of the samples (16-bit, interleaved by channel):
// the "caff" header, the "desc" chunk, a small "free" chunk (readers must
// step over chunks they do not know) and the "data" chunk. `encoding` is one
// of the CAF encodings: 16-bit PCM little- or big-endian, 8-bit signed PCM
// (the top byte of each sample) or IMA4.
std::vector<std::uint8_t> writeCaf(const std::vector<std::int16_t>& samples, int channels, int rate,
                                   SoundEncoding encoding);

// A RIFF WAVE file of 16-bit PCM, written by libsndfile; empty on failure.
std::vector<std::uint8_t> writeWav(const std::vector<std::int16_t>& samples, int channels,
                                   int rate);

}  // namespace resgen
