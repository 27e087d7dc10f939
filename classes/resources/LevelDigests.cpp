#include "classes/resources/LevelDigests.h"

#include <array>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace LevelDigests {

namespace {

// One entry per level slot, null where no level file is shipped; the build
// computes the table from the shipped files.
constexpr std::array<const char*, kCount> kBuiltIn{
#include "classes/resources/LevelDigestsTable.inc"
};

std::span<const char* const>& table() {
  static std::span<const char* const> current(kBuiltIn);
  return current;
}

}  // namespace

const char* expectedDigest(int index) {
  if (index < 0 || index >= kCount) {
    reportAssertion("No level digest at index " + std::to_string(index));
    return nullptr;
  }
  const std::span<const char* const> digests = table();
  return static_cast<size_t>(index) < digests.size() ? digests[static_cast<size_t>(index)]
                                                     : nullptr;
}

bool matchesShipped(int index, const std::string& data) {
  const char* expected = expectedDigest(index);
  return expected == nullptr || md5HexString(data) == expected;
}

void replaceTable(std::span<const char* const> replacement) {
  table() = replacement.empty() ? std::span<const char* const>(kBuiltIn) : replacement;
}

}  // namespace LevelDigests
