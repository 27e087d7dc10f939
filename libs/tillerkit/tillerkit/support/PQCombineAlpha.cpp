#include "tillerkit/support/PQCombineAlpha.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/PQRawBytes.h"

namespace {

// A colour component (0..1) as a byte, truncated.
int componentByte(float c) { return static_cast<int>(c * 255); }

// The component before it was composed over `bg` with alpha `a` (not 0),
// held to a byte: rounding in the saved picture can push it past either end.
int unblend(int c, int bg, int a) { return std::clamp(bg + ((c - bg) * 255) / a, 0, 255); }

// One raw pixel (A, R, G, B, premultiplied) with the colour of `colour`, the
// alpha `a` and the background `bg` taken out.
void combinePixel(std::uint8_t* colour, std::uint8_t a, const int bg[3]) {
  for (int c = 0; c < 3; ++c) {
    int value = colour[1 + c];
    if (a != 0) {
      value = unblend(value, bg[c], a);
    }
    colour[1 + c] = static_cast<std::uint8_t>(value * a / 255);
  }
  colour[0] = a;
}

}  // namespace

Ref<PlatformImage> pq_combineWithAlphaImageBackgroundColor(const PlatformImage& image,
                                                          const PlatformImage* alphaImage,
                                                          const RGBAColor* backgroundColor) {
  if (alphaImage == nullptr) {
    reportAssertion("alphaImage may not be nil");
    return nullptr;
  }
  if (backgroundColor == nullptr) {
    reportAssertion("backgroundColor may not be nil");
    return nullptr;
  }
  if (image.width() != alphaImage->width() || image.height() != alphaImage->height()) {
    reportAssertion("Source and alpha images must have equal dimensions");
    return nullptr;
  }
  const int bg[3] = {componentByte(backgroundColor->r), componentByte(backgroundColor->g),
                     componentByte(backgroundColor->b)};
  std::vector<std::uint8_t> colours = pq_createBytesFromImage(image);
  const std::vector<std::uint8_t> alphas = pq_createBytesFromImage(*alphaImage);
  if (colours.empty() || alphas.size() != colours.size()) {
    return nullptr;
  }
  for (std::size_t i = 0; i < colours.size(); i += 4) {
    combinePixel(&colours[i], alphas[i + 1], bg);  // the alpha picture's red byte
  }
  return pq_imageWithBytesSize(colours.data(), image.width(), image.height());
}
