// The video platform's playlists (JSON): parsed off the main thread and read
// into playlists, videos and their ad properties.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FeedReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FeedReplay replay(feeds::playlist());
  replay.run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
