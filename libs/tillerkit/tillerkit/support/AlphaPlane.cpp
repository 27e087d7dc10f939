/*
 * Walks the RGBA bytes four at a time, premultiplying each pixel and keeping its first byte.
 */
#include "tillerkit/support/AlphaPlane.h"

#include "tillerkit/support/TexturePixels.h"

AlphaPlane alphaPlaneOf(const PlatformImage& alphaImage) {
  AlphaPlane plane{alphaImage.width(), alphaImage.height(), {}};
  // Without a bitmap the size is still set, so width and height don't prove that `values` is
  // filled.
  if (!alphaImage.hasBitmap()) {
    return plane;
  }
  const std::vector<std::uint8_t>& pixels = alphaImage.bitmap().pixels;
  plane.values.resize(pixels.size() / 4);
  for (std::size_t p = 0; p < plane.values.size(); ++p) {
    std::uint8_t grey[4];
    premultiplyPixel(&pixels[4 * p], alphaImage.alpha(), grey);
    plane.values[p] = grey[0];
  }
  return plane;
}
