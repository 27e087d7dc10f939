// Hint files (touch files and candy or lamp files) as the game reads them;
// whatever is read is written again and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classes/hints/HintArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const auto touches = HintArchive::unarchiveTouches(bytes)) {
    const auto again = HintArchive::unarchiveTouches(HintArchive::archiveTouches(*touches));
    if (!again || again->size() != touches->size()) std::abort();
  }
  if (const auto records = HintArchive::unarchiveCandyRecords(bytes)) {
    const auto again =
        HintArchive::unarchiveCandyRecords(HintArchive::archiveCandyRecords(*records));
    if (!again || again->size() != records->size()) std::abort();
  }
  return 0;
}
