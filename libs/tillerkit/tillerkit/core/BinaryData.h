#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/base/Object.h"

// The bytes of a file, kept as a resource (binary data rows of the resource
// table).
class BinaryData : public Object {
public:
  explicit BinaryData(std::vector<std::uint8_t> bytes) : bytes(std::move(bytes)) {}

  std::vector<std::uint8_t> bytes;
};
