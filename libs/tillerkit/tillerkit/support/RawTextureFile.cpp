#include "tillerkit/support/RawTextureFile.h"

#include <algorithm>
#include <string>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"

namespace {

int readUInt16(const std::vector<std::uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

}  // namespace

std::optional<RawTextureFile> parseRawTextureFile(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < RawTextureFile::kHeaderSize) {
    reportAssertion("Raw texture file shorter than its header");
    return std::nullopt;
  }
  RawTextureFile file;
  file.width = readUInt16(bytes, 2);
  file.height = readUInt16(bytes, 4);
  file.pixelFormat = bytes[6];
  if (file.width == 0 || file.height == 0) {
    reportAssertion("Raw texture file without pixels");
    return std::nullopt;
  }
  if (file.pixelFormat > PIXEL_FORMAT_A8) {
    reportAssertion("Raw texture file of unknown pixel format " + std::to_string(file.pixelFormat));
    return file;
  }
  const size_t expected = static_cast<size_t>(file.width) * file.height *
                          Texture2D::bytesPerPixel(file.pixelFormat);
  if (bytes.size() - RawTextureFile::kHeaderSize < expected) {
    reportAssertion("Raw texture file of " + std::to_string(file.width) + "x" +
                    std::to_string(file.height) + " holds " +
                    std::to_string(bytes.size() - RawTextureFile::kHeaderSize) + " bytes of " +
                    std::to_string(expected) + " pixel bytes");
    return std::nullopt;
  }
  file.pixels = bytes.data() + RawTextureFile::kHeaderSize;
  file.pixelBytes = expected;
  return file;
}

std::vector<std::uint8_t> makeRawTextureFile(int width, int height, int pixelFormat,
                                             const std::vector<std::uint8_t>& pixels) {
  std::vector<std::uint8_t> bytes(RawTextureFile::kHeaderSize + pixels.size(), 0);
  bytes[2] = static_cast<std::uint8_t>(width & 0xFF);
  bytes[3] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
  bytes[4] = static_cast<std::uint8_t>(height & 0xFF);
  bytes[5] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
  bytes[6] = static_cast<std::uint8_t>(pixelFormat);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + RawTextureFile::kHeaderSize);
  return bytes;
}
