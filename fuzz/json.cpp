// JSON answers and records: parsed without exceptions as the loaders do, and
// turned into property list values as the game stores them.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/PlistJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!value.is_discarded()) {
    jsonText(plistToJson(jsonToPlist(value)));
  }
  return 0;
}
