/*
 * Converts between alpha-first raw buffers and RGBA pictures by reordering bytes. Reading a buffer
 * copies it and takes its colours as already premultiplied, while writing one premultiplies first
 * and then reorders that result in place.
 */
#include "tillerkit/support/PQRawBytes.h"

#include <cmath>
#include <cstddef>

#include "platform/Log.h"
#include "tillerkit/support/TexturePixels.h"
#include "tillerkit/support/TextureUpload.h"

namespace {

// A side of a picture: the truncated value, or -1 when it is not a usable size.
int side(double value) {
  // Written as a negation so that NaN is refused too. The range is checked before truncation: 1.9
  // gives 1, 0.9 gives -1.
  if (!(value >= 1) || value > kMaxTextureSide) {
    return -1;
  }
  return static_cast<int>(value);
}

}  // namespace

Ref<PlatformImage> pq_imageWithBytesSize(const std::uint8_t* bytes, double width, double height) {
  const int w = side(width);
  const int h = side(height);
  if (bytes == nullptr || w < 0 || h < 0) {
    Log::warning("Could not create context");
    return nullptr;
  }
  RgbaImage bitmap(w, h);
  // The caller's buffer must hold 4 bytes for each of these pixels, counted from the truncated
  // sides; its length is not known here.
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* in = bytes + 4 * i;  // A, R, G, B
    std::uint8_t* out = &bitmap.pixels[4 * i];
    out[0] = in[1];
    out[1] = in[2];
    out[2] = in[3];
    out[3] = in[0];
  }
  return Ref<PlatformImage>(new PlatformImage(std::move(bitmap), ImageAlpha::PremultipliedLast));
}

std::vector<std::uint8_t> pq_createBytesFromImage(const PlatformImage& image) {
  if (!image.hasBitmap()) {
    Log::warning("Could not create context");
    return {};
  }
  if (image.width() > kMaxTextureSide || image.height() > kMaxTextureSide) {
    Log::warning("Could not allocate memory");
    return {};
  }
  std::vector<std::uint8_t> bytes = premultipliedPixels(image);
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    // R, G, B, A -> A, R, G, B
    const std::uint8_t alpha = bytes[i + 3];
    // Bytes move from the back forwards, with alpha saved first, so none is overwritten before it
    // is read: 64, 32, 16, 128 becomes 128, 64, 32, 16.
    bytes[i + 3] = bytes[i + 2];
    bytes[i + 2] = bytes[i + 1];
    bytes[i + 1] = bytes[i];
    bytes[i] = alpha;
  }
  return bytes;
}
