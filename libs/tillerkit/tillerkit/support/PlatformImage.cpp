#include "tillerkit/support/PlatformImage.h"

#include <utility>

PlatformImage::PlatformImage(RgbaImage bitmap, ImageAlpha alpha)
    : bitmap_(std::move(bitmap)), alpha_(alpha) {
  // A picture whose pixel bytes do not match its size is treated as empty,
  // so nothing reads past them.
  const auto expected = static_cast<std::size_t>(bitmap_.width > 0 ? bitmap_.width : 0) *
                        static_cast<std::size_t>(bitmap_.height > 0 ? bitmap_.height : 0) * 4;
  if (bitmap_.pixels.size() != expected) {
    bitmap_ = RgbaImage();
  }
}

RgbaImage PlatformImage::takeBitmap() { return std::exchange(bitmap_, RgbaImage()); }
