// JSON answers and records: parsed as every reader of outside JSON parses
// them (nesting limited), and turned into property list values as the game
// stores them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/JsonParse.h"
#include "platform/PlistJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (value) jsonText(plistToJson(jsonToPlist(*value)));
  return 0;
}
