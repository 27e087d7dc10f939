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
    : RawFileTexture(std::move(path), raw, RawFileRegion{0, 0, raw.width, raw.height}) {}

RawFileTexture::RawFileTexture(std::string path, const RawTextureFile& raw,
                               const RawFileRegion& region)
    : Texture2D(nullptr, raw.pixelFormat, region.width, region.height,
                TextureSize{static_cast<double>(region.width), static_cast<double>(region.height)}),
      path_(std::move(path)),
      fileWidth_(raw.width),
      region_(region) {
  cleared_ = false;  // the file's pixels, not zeros, fill it
}

bool RawFileTexture::uploadRows(GLenum format, GLenum type, int firstRow, int rows) {
  const auto bytes = static_cast<std::size_t>(bytesPerPixel(format_));
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * bytes;
  const std::size_t fileRowBytes = static_cast<std::size_t>(fileWidth_) * bytes;
  // The region's rows lie apart in the file unless they are whole rows.
  const bool wholeRows = rowBytes == fileRowBytes;
  std::ifstream file(path_, std::ios::binary);
  const auto seekRow = [&](int row) {
    file.seekg(static_cast<std::streamoff>(
        RawTextureFile::kHeaderSize + fileRowBytes * static_cast<std::size_t>(region_.y + row) +
        static_cast<std::size_t>(region_.x) * bytes));
  };
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
  // Not zeroed first: the file's bytes fill it before it is uploaded.
  const auto band = std::make_unique_for_overwrite<char[]>(
      rowBytes * static_cast<std::size_t>(std::min(bandRows, rows)));
  const int end = firstRow + rows;
  seekRow(firstRow);
  for (int row = firstRow; row < end && file; row += bandRows) {
    const int count = std::min(bandRows, end - row);
    if (wholeRows) {
      file.read(band.get(), static_cast<std::streamsize>(rowBytes * count));
    }
    for (int r = 0; !wholeRows && r < count && file; ++r) {
      seekRow(row + r);
      file.read(band.get() + rowBytes * static_cast<std::size_t>(r),
                static_cast<std::streamsize>(rowBytes));
    }
    if (!file) break;
    gl().texSubImage2D(GL_TEXTURE_2D, 0, 0, row, width_, count, format, type, band.get());
  }
  return static_cast<bool>(file);
}
