#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

// An art file as its author sees it in a browser: the whole SVG picture,
// its "preview" group included (the creature's animations row by row, a
// background with its strips), at scale 1 on a cardboard-coloured ground.
// For people to look at, not for the game. An 8-bit RGBA PNG; empty, with
// `error` set, when the file cannot be read or drawn.
std::vector<std::uint8_t> artPreview(const std::string& svgPath, std::string& error);

}  // namespace resgen
