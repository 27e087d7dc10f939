/*
 * Reads and writes the raw texture format, in which a small header precedes the pixel block. Both
 * readers go through parseHeader, which needs only the header bytes and the total file size, so a
 * file can be checked without loading its pixels. Failures are reported and give no result, except
 * an unknown pixel format, which still gives the sides and format.
 */
#include "tillerkit/support/RawTextureFile.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// Low byte first: 0x2C, 0x01 gives 44 + 256 = 300.
int readUInt16(const std::uint8_t* bytes, size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// The header's fields, checked against the `size` bytes of the whole file.
std::optional<RawTextureFile> parseHeader(const std::uint8_t* header, std::uint64_t size) {
  if (size < RawTextureFile::kHeaderSize) {
    reportAssertion("Raw texture file shorter than its header");
    return std::nullopt;
  }
  RawTextureFile file;
  file.width = readUInt16(header, 2);
  file.height = readUInt16(header, 4);
  file.pixelFormat = header[6];
  if (file.width == 0 || file.height == 0) {
    reportAssertion("Raw texture file without pixels");
    return std::nullopt;
  }
  // Checked before the size, since bytesPerPixel answers 0 for such formats and any file would
  // seem long enough. pixelBytes stays 0, which tells parseRawTextureFile to leave the pixels
  // null.
  if (file.pixelFormat > PIXEL_FORMAT_A8) {
    reportAssertion("Raw texture file of unknown pixel format " + std::to_string(file.pixelFormat));
    return file;
  }
  const size_t expected =
      static_cast<size_t>(file.width) * file.height * Texture2D::bytesPerPixel(file.pixelFormat);
  // The subtraction cannot wrap, as shorter files were turned away above. Extra bytes at the end
  // are accepted: 300x200 in RGB565 needs 120000 pixel bytes, so a file of 120007 bytes or more
  // passes.
  if (size - RawTextureFile::kHeaderSize < expected) {
    reportAssertion("Raw texture file of " + std::to_string(file.width) + "x" +
                    std::to_string(file.height) + " holds " +
                    std::to_string(size - RawTextureFile::kHeaderSize) + " bytes of " +
                    std::to_string(expected) + " pixel bytes");
    return std::nullopt;
  }
  file.pixelBytes = expected;
  return file;
}

}  // namespace

std::optional<RawTextureFile> parseRawTextureFile(const std::vector<std::uint8_t>& bytes) {
  std::optional<RawTextureFile> file = parseHeader(bytes.data(), bytes.size());
  if (file && file->pixelBytes > 0) {
    file->pixels = bytes.data() + RawTextureFile::kHeaderSize;
  }
  return file;
}

std::optional<RawTextureFile> readRawTextureHeader(const std::string& path) {
  // Opened at its end, so that tellg gives the file's size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0) {
    reportAssertion("Could not read raw texture file " + path);
    return std::nullopt;
  }
  std::uint8_t header[RawTextureFile::kHeaderSize] = {};
  in.seekg(0);
  // Reads no more than the file holds; parseHeader then rejects a short one by its size.
  in.read(reinterpret_cast<char*>(header), std::min<std::streamoff>(size, sizeof header));
  return parseHeader(header, static_cast<std::uint64_t>(size));
}

// Each side must fit in 16 bits, as only its two low bytes are stored. The pixel count is not
// checked against the sides here; parseHeader does that on reading.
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
