// The cross-promotion record (JSON): parsed off the main thread, taken,
// cached and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FeedReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FeedReplay replay(feeds::promotion());
  replay.run(std::string(reinterpret_cast<const char*>(data), size));
  CrossPromoKvb3Loader::intValue(create<CrossPromoKvb3Loader>()->getValue("promo_time"));
  return 0;
}
