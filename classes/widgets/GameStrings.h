#pragma once

#include <string>
#include <vector>

#include "tillerkit/core/ResEntry.h"

// The game's texts come from its string table, resource 53: string id
// (53 << 16) | index.
constexpr int GAME_STRINGS_RESOURCE = 53;

constexpr StringID gameStringID(int index) { return (GAME_STRINGS_RESOURCE << 16) | index; }

// The text of a string id in the current language, read from the shared
// resource manager (the one the elements draw from); "placeholder" (after a report when there
// is no manager) when the table has no text there.
std::string gameString(StringID stringId);

// The format text of the string id with its "%d", "%i" and "%@" filled, in
// order, with the values ("%%" is a percent sign). The values are put in as
// text, never read as formats, so a table's text cannot make the program read
// arguments it was not given: a placeholder without a value stays empty, a
// value without a placeholder is left out.
std::string formatGameString(StringID stringId, const std::vector<std::string>& values);
// The same on a format text.
std::string fillFormat(const std::string& format, const std::vector<std::string>& values);
