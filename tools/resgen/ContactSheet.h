#pragma once

#include <cstdint>
#include <vector>

#include "resgen/ResourceManifest.h"

namespace resgen {

// A preview of the game's art: every laid-out texture that has art, drawn at
// its high-resolution scale (or at scale 1 when it has no high-resolution
// copy) on a cardboard-coloured ground, in manifest order, each under its
// file name. For people to look at, not for the game: the names use whatever
// face the machine has. An 8-bit RGBA PNG; empty when no texture has art.
std::vector<std::uint8_t> contactSheet(const ResourceManifest& manifest);

}  // namespace resgen
