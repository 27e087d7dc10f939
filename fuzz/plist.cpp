// Property lists (the preferences and the cloud file), XML or binary: parsed,
// then written back as XML and as JSON the way the game saves them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/PlistCodec.h"
#include "platform/PlistJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<PlistValue> value =
      PlistCodec::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (value) {
    PlistCodec::toXml(*value);
    jsonText(plistToJson(*value));
  }
  return 0;
}
