// The banner feed (XML): the reply, then the pictures it names, into the
// slots and their archives.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FeedReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FeedReplay replay(feeds::banner());
  replay.run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
