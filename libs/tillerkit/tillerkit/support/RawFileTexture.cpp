#include "tillerkit/support/RawFileTexture.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/gl/GLBackend.h"

namespace {

// The bytes read and uploaded at a time (whole rows, one row at least).
constexpr std::size_t kBandBytes = 512 * 1024;

}  // namespace

RawFileTexture::RawFileTexture(std::string path, const RawTextureFile& raw)
    : Texture2D(nullptr, raw.pixelFormat, raw.width, raw.height,
                TextureSize{static_cast<double>(raw.width), static_cast<double>(raw.height)}),
      path_(std::move(path)) {
  cleared_ = false;  // the file's pixels, not zeros, fill it
}

bool RawFileTexture::uploadRows(GLenum format, GLenum type, int firstRow, int rows) {
  const std::size_t rowBytes =
      static_cast<std::size_t>(width_) * static_cast<std::size_t>(bytesPerPixel(format_));
  std::ifstream file(path_, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(RawTextureFile::kHeaderSize +
                                         rowBytes * static_cast<std::size_t>(firstRow)));
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
  // Not zeroed first: the file's bytes fill it before it is uploaded.
  const auto band = std::make_unique_for_overwrite<char[]>(
      rowBytes * static_cast<std::size_t>(std::min(bandRows, rows)));
  const int end = firstRow + rows;
  for (int row = firstRow; row < end && file; row += bandRows) {
    const int count = std::min(bandRows, end - row);
    if (!file.read(band.get(), static_cast<std::streamsize>(rowBytes * count))) break;
    gl().texSubImage2D(GL_TEXTURE_2D, 0, 0, row, width_, count, format, type, band.get());
  }
  return static_cast<bool>(file);
}
