#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/PlistValue.h"

// Property-list values as JSON and back, for the platform clients that keep
// their records in JSON files. Dates become seconds since 1970 (a number) and
// data becomes a string of lower-case hex digits; both come back as those
// plain values.
nlohmann::json plistToJson(const PlistValue& value);
nlohmann::json plistToJson(const PlistValue::Dictionary& dictionary);
PlistValue jsonToPlist(const nlohmann::json& value);
// The compact JSON text of a value. Strings come from outside (preferences,
// server answers) and need not be UTF-8: their other bytes are written as
// U+FFFD instead of stopping the program.
std::string jsonText(const nlohmann::json& value);
