#pragma once

#include <string>

namespace resgen {

// Text made safe inside XML character data and double-quoted attributes.
std::string escapeXml(const std::string& text);

}  // namespace resgen
