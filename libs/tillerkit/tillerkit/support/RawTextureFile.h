#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A raw texture file, little-endian: 2 bytes not read, the width (2 bytes,
// unsigned) at byte 2, the height (2 bytes) at byte 4, the pixel format (a
// TexturePixelFormat, 1 byte) at byte 6, and from byte 7 the pixels, row
// after row, width x height x bytes per pixel of the format.
struct RawTextureFile {
  static constexpr size_t kHeaderSize = 7;

  int width = 0;
  int height = 0;
  int pixelFormat = 0;
  // The pixel block inside the file's bytes; null for a format above A8,
  // whose size is unknown.
  const std::uint8_t* pixels = nullptr;
  size_t pixelBytes = 0;
};

// The header and pixel block of a raw texture file held in `bytes` (which
// must outlive the result). None, after a report, when the bytes are shorter
// than the header, the size is 0 or the pixel block is shorter than the
// header says; a
// format above A8 is reported and gives no pixels.
std::optional<RawTextureFile> parseRawTextureFile(const std::vector<std::uint8_t>& bytes);

// The header of the raw texture file at `path`, checked as above against
// the file's size; the pixels are not read (`pixels` stays null).
std::optional<RawTextureFile> readRawTextureHeader(const std::string& path);

// The bytes of a raw texture file holding `pixels` (width x height x bytes
// per pixel of the format); the first two bytes are zero.
std::vector<std::uint8_t> makeRawTextureFile(int width, int height, int pixelFormat,
                                             const std::vector<std::uint8_t>& pixels);
