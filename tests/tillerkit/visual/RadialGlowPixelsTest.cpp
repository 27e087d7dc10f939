// A glow drawn on a real OpenGL ES 1.1 context: every pixel of its disc
// takes the colour its gradient gives at that pixel's distance from the
// centre, however few points the disc's rings are drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/GLTestContext.h"
#include "tillerkit/visual/RadialGlow.h"

namespace {

// The gradient's colour (of full strength 255) at `at`, a fraction of the
// radius: straight between neighbouring stops, clear beyond the last.
float gradientAt(const std::vector<RadialStop>& stops, float at, float RGBAColor::*channel) {
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const RadialStop& from = stops[i];
    const RadialStop& to = stops[i + 1];
    if (at <= to.radius) {
      const float f = (at - from.radius) / (to.radius - from.radius);
      return 255 * (from.color.*channel + (to.color.*channel - from.color.*channel) * f);
    }
  }
  return 0;
}

// Steep falls with a bend at half the radius, a different one per channel:
// the rings' chords would move these colours most.
const std::vector<RadialStop> kStops = {
    {0, {1, 0.8f, 0.4f, 1}}, {0.5f, {0.5f, 0.6f, 0.1f, 1}}, {1, {0, 0, 0, 1}}};

// Half a unit the chords may move a colour, half a unit of rounding to 8
// bits, and a little for the interpolation's own error.
constexpr float kTolerance = 1.1f;

TEST(RadialGlowPixelsTest, EveryPixelOfTheDiscTakesItsGradientAtItsDistance) {
  constexpr int kSize = 256;
  constexpr float kRadius = 120;
  GLTestContext context(kSize, kSize);
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<RadialGlow> glow = create<RadialGlow>(2 * kRadius, kStops);
  glow->x = glow->y = kSize / 2.0f - kRadius;
  glow->blendingMode = BLENDING_ADDITIVE;
  glow->draw();
  const RgbaImage image = context.pixels();

  float worst = 0;
  int worstX = 0;
  int worstY = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float at = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f) / kRadius;
      const std::uint8_t* pixel = image.at(x, y);
      float RGBAColor::*const channels[] = {&RGBAColor::r, &RGBAColor::g, &RGBAColor::b};
      for (int c = 0; c < 3; ++c) {
        const float off = std::abs(pixel[c] - gradientAt(kStops, at, channels[c]));
        if (off > worst) {
          worst = off;
          worstX = x;
          worstY = y;
        }
      }
    }
  }
  EXPECT_LE(worst, kTolerance) << "at (" << worstX << ", " << worstY << ")";
}

}  // namespace
