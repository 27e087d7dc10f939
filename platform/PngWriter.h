#pragma once

#include <optional>
#include <string>

#include "platform/RgbaImage.h"

// Writes a picture to a PNG file (8-bit RGBA). Answers false, after a log
// line saying why, when the file cannot be written; never throws.
bool writePng(const std::string& path, const RgbaImage& image);

// The PNG file's bytes (8-bit RGBA), or nullopt (and a log line) when the
// picture cannot be encoded.
std::optional<std::string> encodePng(const RgbaImage& image);

// Reads a PNG file as 8-bit RGBA, whatever its own format; nullopt (and a log
// line) when it cannot be read.
std::optional<RgbaImage> readPng(const std::string& path);
