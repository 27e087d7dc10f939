#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

// JSON from outside the program (server replies, records kept in files) is
// read only through parseJson.
//
// How deep such JSON may nest: far more than any feed or record needs, and
// shallow enough that the library's recursive walks over a value (copies,
// comparisons, dumps) and ours (conversions) stay well inside the stack.
inline constexpr int kMaxJsonDepth = 64;

// The value of the text, or none when it is not JSON or when arrays and
// objects nest deeper than `maxDepth` levels. The depth is checked before any
// value is built, without exceptions.
std::optional<nlohmann::json> parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);
