#pragma once

#include <string>

#include "tillerkit/core/ResEntry.h"

// The game's texts come from its string table, resource 53: string id
// (53 << 16) | index.
constexpr int GAME_STRINGS_RESOURCE = 53;

constexpr StringID gameStringID(int index) { return (GAME_STRINGS_RESOURCE << 16) | index; }

// The text of a string id in the current language, read from the shared
// resource manager (the one the elements draw from); "placeholder" (after a report when there
// is no manager) when the table has no text there.
std::string gameString(StringID stringId);
