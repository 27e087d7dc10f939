#pragma once

#include <optional>
#include <string>

#include "platform/PlistValue.h"

// Property lists to and from their XML form (and binary form on reading),
// through libplist. Dates keep whole seconds in the XML form.
namespace PlistCodec {

std::string toXml(const PlistValue& value);

// The value of an XML or binary property list; nothing, with a reason in
// `error`, when the bytes are not a complete property list or nest deeper
// than 64 levels.
std::optional<PlistValue> parse(const std::string& bytes, std::string* error = nullptr);

}  // namespace PlistCodec
