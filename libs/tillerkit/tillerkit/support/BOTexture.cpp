#include "tillerkit/support/BOTexture.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// Peak alpha of the veil, reached only far from the hole.
constexpr float kVeilAlpha = 200;

}  // namespace

int BOTexture::holeRadius(bool isRetina, bool isIPad) {
  if (isRetina && isIPad) {
    return 320;
  }
  return isRetina || isIPad ? 160 : 80;
}

void BOTexture::generateWithWidthHeightFormatData(int width, int height, int format,
                                                  std::uint8_t* data) {
  if (format != PIXEL_FORMAT_RGBA8888) {
    // Four bytes a pixel would overrun the smaller buffer of another format.
    reportAssertion("Assert");
    return;
  }
  const float radius = static_cast<float>(holeRadius(IS_RETINA, IS_IPAD));
  const float radiusSquared = radius * radius;
  const int centreX = static_cast<int>(p_.x);
  const int centreY = static_cast<int>(p_.y);
  std::uint8_t* pixel = data;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t dx = x - centreX;
      const std::int64_t dy = y - centreY;
      const float distanceSquared = static_cast<float>(dx * dx + dy * dy);
      // 0 at the centre, 2/3 at the radius, towards 1 far away.
      const float v = 1.0f - 0.5f / (distanceSquared / radiusSquared + 0.5f);
      pixel[0] = pixel[1] = pixel[2] = 0;
      pixel[3] = static_cast<std::uint8_t>(v * kVeilAlpha);
      pixel += 4;
    }
  }
}
