#pragma once

#include <cstdint>

// What a row of the resource table holds.
enum ResourceType : int32_t {
  RESOURCE_TYPE_IMAGE = 0,           // a texture, with optional atlas quads
  RESOURCE_TYPE_FONT = 1,            // a variable-width bitmap font
  RESOURCE_TYPE_SOUND = 2,
  RESOURCE_TYPE_BINARY = 3,          // the file's bytes
  RESOURCE_TYPE_STRINGS = 4,         // a string table
  RESOURCE_TYPE_ELEMENT = 5,         // an element tree built from a layout file
};

// One row of the game's resource table; the row number is the resource id.
struct ResEntry {
  // The file, relative to the resource folder, with its extension.
  const char* path;
  // A ResourceType; any other value loads nothing.
  int32_t type;
  // The resource description: the text of one XML element "info", or null.
  const char* info;
};

// A string id: the string table's resource id in the high 16 bits, the
// string's index in the table in the low 16 bits.
using StringID = int32_t;

// Resource packs are arrays of ids ended by this value.
constexpr int32_t RESOURCE_PACK_END = -1;
