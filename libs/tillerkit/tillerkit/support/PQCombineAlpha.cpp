#include "tillerkit/support/PQCombineAlpha.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/TexturePixels.h"
#include "tillerkit/support/TextureUpload.h"

namespace {

// A colour component (0..1) as a byte, truncated.
int componentByte(float c) { return static_cast<int>(c * 255); }

// The component before it was composed over `bg` with alpha `a` (not 0),
// held to a byte: rounding in the saved picture can push it past either end.
int unblend(int c, int bg, int a) { return std::clamp(bg + ((c - bg) * 255) / a, 0, 255); }

// One pixel of the new picture (R, G, B, A, premultiplied) from the
// premultiplied colour pixel, the alpha `a` and the background `bg`.
void combinePixel(const std::uint8_t* colour, std::uint8_t a, const int bg[3], std::uint8_t* out) {
  if (a == 255) {  // most of a picture: nothing to take back, no division
    std::copy(colour, colour + 3, out);
    out[3] = a;
    return;
  }
  for (int c = 0; c < 3; ++c) {
    int value = colour[c];
    if (a != 0) {
      value = unblend(value, bg[c], a);
    }
    out[c] = static_cast<std::uint8_t>(value * a / 255);
  }
  out[3] = a;
}

// The picture and the plane have pixels and fit a texture (reported when
// not).
bool combinable(const PlatformImage& image, const AlphaPlane& alpha) {
  const std::size_t planeSize =
      static_cast<std::size_t>(alpha.width) * static_cast<std::size_t>(alpha.height);
  if (!image.hasBitmap() || alpha.values.size() != planeSize) {
    Log::warning("Could not create context");
    return false;
  }
  if (image.width() > kMaxTextureSide || image.height() > kMaxTextureSide) {
    Log::warning("Could not allocate memory");
    return false;
  }
  return true;
}

// The preconditions of a combination; false after a report.
bool combinationAllowed(const PlatformImage& image, const AlphaPlane& alpha,
                        const RGBAColor* backgroundColor) {
  if (backgroundColor == nullptr) {
    reportAssertion("backgroundColor may not be nil");
    return false;
  }
  if (image.width() != alpha.width || image.height() != alpha.height) {
    reportAssertion("Source and alpha images must have equal dimensions");
    return false;
  }
  return combinable(image, alpha);
}

// The combined pixels into `out`, the colour picture's size. `out` may be the
// colour pixels themselves: each pixel is read whole before it is written.
void combinePixels(const std::vector<std::uint8_t>& colours, ImageAlpha colourAlpha,
                   const AlphaPlane& alpha, const RGBAColor& backgroundColor,
                   std::vector<std::uint8_t>& out) {
  const int bg[3] = {componentByte(backgroundColor.r), componentByte(backgroundColor.g),
                     componentByte(backgroundColor.b)};
  for (std::size_t p = 0, i = 0; i + 3 < out.size(); ++p, i += 4) {
    std::uint8_t colour[4];
    premultiplyPixel(&colours[i], colourAlpha, colour);
    combinePixel(colour, alpha.values[p], bg, &out[i]);
  }
}

// The combination in a new picture.
Ref<PlatformImage> combinedCopy(const PlatformImage& image, const AlphaPlane& alpha,
                                const RGBAColor* backgroundColor) {
  if (!combinationAllowed(image, alpha, backgroundColor)) {
    return nullptr;
  }
  RgbaImage combined(image.width(), image.height());
  combinePixels(image.bitmap().pixels, image.alpha(), alpha, *backgroundColor, combined.pixels);
  return create<PlatformImage>(std::move(combined), ImageAlpha::PremultipliedLast);
}

}  // namespace

Ref<PlatformImage> pq_combineWithAlphaImageBackgroundColor(const PlatformImage& image,
                                                           const PlatformImage* alphaImage,
                                                           const RGBAColor* backgroundColor) {
  if (alphaImage == nullptr) {
    reportAssertion("alphaImage may not be nil");
    return nullptr;
  }
  return combinedCopy(image, alphaPlaneOf(*alphaImage), backgroundColor);
}

Ref<PlatformImage> pq_combineIntoImage(Ref<PlatformImage> image, const AlphaPlane& alpha,
                                       const RGBAColor* backgroundColor) {
  if (!image) {
    reportAssertion("image may not be nil");
    return nullptr;
  }
  if (image->retainCount() > 1) {
    return combinedCopy(*image, alpha, backgroundColor);
  }
  if (!combinationAllowed(*image, alpha, backgroundColor)) {
    return nullptr;
  }
  const ImageAlpha colourAlpha = image->alpha();
  RgbaImage pixels = image->takeBitmap();
  combinePixels(pixels.pixels, colourAlpha, alpha, *backgroundColor, pixels.pixels);
  return create<PlatformImage>(std::move(pixels), ImageAlpha::PremultipliedLast);
}
