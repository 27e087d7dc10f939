#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resgen/MediaManifest.h"

namespace resgen {

// A QuickTime movie of the entry: MPEG-4 video (every frame of a run is its
// solid colour, or its two halves' colours) and, unless the tone is 0, a
// mono 16-bit PCM sine tone at 22050 Hz as long as the video. Encoded with
// FFmpeg's bit-exact flags on one thread, so the same entry gives the same
// bytes every run. Empty on failure, with `error` saying why.
std::vector<std::uint8_t> encodeMovie(const MovieEntry& movie, std::string& error);

}  // namespace resgen
