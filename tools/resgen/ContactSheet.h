#pragma once

#include <cstdint>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// A preview of the game's art: every laid-out texture that has art, drawn at
// its high-resolution scale (or at scale 1 when it has no high-resolution
// copy) on a cardboard-coloured ground, in manifest order, each under its
// file name. For people to look at, not for the game: the names use whatever
// face the machine has. An 8-bit RGBA PNG; empty when no texture has art or
// the sheet cannot be drawn.
std::vector<std::uint8_t> contactSheet(const ResourceManifest& manifest);

struct SheetCellSize {
  int width;
  int height;
};
struct SheetSize {
  int width;
  int height;
};

// The size of the sheet for pictures of these sizes, in order: 2048 wide, or
// twice, four times ... as wide while it would be taller than the largest
// image the drawing library makes (32767 pixels a side).
SheetSize contactSheetSize(const std::vector<SheetCellSize>& cells);

}  // namespace resgen
