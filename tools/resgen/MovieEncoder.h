#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resgen/MediaManifest.h"

namespace resgen {

// A QuickTime movie of the entry: MPEG-4 video (every frame of a run is its
// solid colour, or its two halves' colours, or its picture of the art file)
// and a mono 16-bit PCM sound track at 22050 Hz as long as the video: the
// entry's tune, else a sine tone unless the tone is 0. Encoded with
// FFmpeg's bit-exact flags on one thread, so the same entry gives the same
// bytes every run. Empty on failure, with `error` saying why.
std::vector<std::uint8_t> encodeMovie(const MovieEntry& movie, std::string& error);

}  // namespace resgen
