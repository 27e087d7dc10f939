// Raw texture files: the header and the pixel block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tillerkit/support/RawTextureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  if (const auto file = parseRawTextureFile(bytes); file && file->pixels != nullptr) {
    // Touch the whole block the header promised.
    volatile std::uint8_t sum = 0;
    for (std::size_t i = 0; i < file->pixelBytes; ++i) sum = sum + file->pixels[i];
  }
  return 0;
}
