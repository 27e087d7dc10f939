#pragma once

#include <cstdint>

#include "platform/RgbaImage.h"
#include "tillerkit/base/Object.h"

// How the alpha byte of a decoded picture is to be read.
enum class ImageAlpha {
  None,               // opaque: the alpha bytes are ignored (a JPEG)
  Last,               // straight alpha: colours not multiplied by alpha (a PNG as decoded)
  PremultipliedLast,  // colours already multiplied by alpha
  Only,               // an alpha mask without colours: only the alpha bytes count
};

// A decoded picture, as image decoders hand it over to textures: 8 bits per
// component, four bytes per pixel in the order R, G, B, A, top row first,
// together with how its alpha is to be read. Image decoding (PNG, JPEG) lives
// with the resource loaders; they wrap what they decode in one of these.
class PlatformImage : public Object {
 public:
  PlatformImage(RgbaImage bitmap, ImageAlpha alpha);

  int width() const { return bitmap_.width; }
  int height() const { return bitmap_.height; }
  const RgbaImage& bitmap() const { return bitmap_; }
  ImageAlpha alpha() const { return alpha_; }
  // False for a picture without pixels (zero width or height).
  bool hasBitmap() const { return !bitmap_.empty(); }
  bool hasPremultipliedAlpha() const { return alpha_ == ImageAlpha::PremultipliedLast; }
  // Hands the pixels over and leaves the picture without any: for its only
  // holder, which then needs no copy of them.
  RgbaImage takeBitmap();

 private:
  RgbaImage bitmap_;
  ImageAlpha alpha_;
};
