// The menus' turning vignette over a flat wallpaper, on real pixels of an
// OpenGL ES 1.1 context: soft rays of light from the middle and a darker rim,
// as the wallpaper shows them while it first appears (drawn as they are) and
// once it stands still (folded into its drawing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "classes/menu/MenuController.h"
#include "classes/widgets/MenuArtFixture.h"
#include "classes/widgets/OverlaidImage.h"
#include "classes/widgets/Vignette.h"
#include "support/GLTestContext.h"
#include "support/ScopedRealScreen.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/AtlasFixture.h"

namespace {

// The wallpaper's one colour, exact in 16 bits a pixel (5, 6 and 5 bits).
constexpr std::uint32_t kWallpaperColour = 0x8482CEFF;
constexpr int kWallpaperRed = 0x84;

// A place in the vignette's own picture: a fraction of its radius and an
// angle from its x axis (clockwise on the screen), the rays lying from 0 to
// 11.25 degrees and every 22.5 degrees round.
struct Place {
  float fraction;
  float degrees;
};
constexpr float kRayMiddle = 5.625f;
constexpr float kBetweenRays = 16.875f;
// The vignette turns once round in that many seconds.
constexpr float kTurnSeconds = 75;

// The colour at each place over the wallpaper, as the art's gradients give
// it (white rays from 0 at 0.12 of the radius to 0.2 at 0.4, 0.14 at 0.8
// and 0 at the rim; the rim darkening from 0.7 of the radius), within 8 of
// 255: the vignette's 16-bit picture showed it within 7 on the phone and on
// the retina tablet. Turned as the vignette turns, the rays cover half of
// a circle about its middle.
TEST(MenuVignetteTest, TheVignetteShowsItsRaysAndRimAsItsPictureDid) {
  struct Sample {
    Place at;
    int r, g, b;
  };
  const Sample samples[] = {
      {{0.05f, kRayMiddle}, 132, 130, 206},   {{0.25f, kRayMiddle}, 143, 142, 211},
      {{0.4f, kRayMiddle}, 157, 155, 216},    {{0.6f, kRayMiddle}, 153, 151, 214},
      {{0.75f, kRayMiddle}, 145, 144, 207},   {{0.8f, kRayMiddle}, 140, 139, 201},
      {{0.86f, kRayMiddle}, 130, 129, 191},   {{0.05f, kBetweenRays}, 132, 130, 206},
      {{0.4f, kBetweenRays}, 132, 130, 206},  {{0.6f, kBetweenRays}, 132, 130, 206},
      {{0.75f, kBetweenRays}, 128, 126, 200}, {{0.8f, kBetweenRays}, 124, 123, 194},
      {{0.86f, kBetweenRays}, 120, 119, 187},
  };

  for (const char* device : {"phone", "retina-tablet"}) {
    SCOPED_TRACE(device);
    const DeviceProfile* profile = DeviceProfile::find(device);
    GLTestContext context(profile->width, profile->height);
    ASSERT_TRUE(context.ready()) << context.error();
    MenuArtScope art(device);
    const ScopedRealScreen screen(profile->width, profile->height);
    const Ref<Texture2D> flat =
        makeAtlas(profile->width, profile->height,
                  {{{0, 0, float(profile->width), float(profile->height)}, {}}},
                  [](int, int) { return kWallpaperColour; });
    Ref<OverlaidImage> wallpaper = Image::create<OverlaidImage>(flat.get());
    Ref<Vignette> vignette = MenuController::createVignette();
    wallpaper->addChild(vignette.get());
    wallpaper->setOverlay(vignette.get());
    const float radius = vignette->width * vignette->scaleX / 2;
    const Vector middle{profile->width / 2.0f, profile->height / 2.0f};
    const float corner = std::atan2(middle.y, middle.x) * 180 / std::numbers::pi_v<float>;
    // The place's pixel, on the turn of its pattern that lies nearest the
    // screen's lower right corner.
    const auto pixel = [&](const RgbaImage& image, Place place) {
      float degrees = place.degrees + vignette->rotation;
      degrees += 22.5f * std::round((corner - degrees) / 22.5f);
      const float a = degrees * std::numbers::pi_v<float> / 180;
      const float d = place.fraction * radius;
      const int x = static_cast<int>(middle.x + d * std::cos(a));
      const int y = static_cast<int>(middle.y + d * std::sin(a));
      EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << x << ", " << y;
      return pixelAt(image, std::clamp(x, 0, image.width - 1), std::clamp(y, 0, image.height - 1));
    };
    const auto drawn = [&] {
      context.clear(0, 0, 0, 1);
      gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      wallpaper->draw();
      return context.pixels();
    };
    // Turned until the rays' middles, then the gaps between them, point at
    // the corner, and drawn twice: the first drawing of all draws the
    // vignette as it is, the others fold it into the wallpaper's drawing.
    for (const float degrees : {kRayMiddle, kBetweenRays}) {
      float turn = std::fmod(corner - degrees - vignette->rotation, 22.5f);
      if (turn < 0) turn += 22.5f;
      vignette->update(turn / 360 * kTurnSeconds);
      for (int drawing = 0; drawing < 2; ++drawing) {
        const RgbaImage image = drawn();
        SCOPED_TRACE(testing::Message() << "turned to " << vignette->rotation << " degrees, drawn "
                                        << wallpaper->underlayDrawings() << " times beneath");
        for (const Sample& sample : samples) {
          if (sample.at.degrees != degrees) continue;
          const Rgba p = pixel(image, sample.at);
          SCOPED_TRACE(testing::Message() << sample.at.fraction << " of the radius at "
                                          << sample.at.degrees << " degrees");
          EXPECT_NEAR(p.r, sample.r, 8);
          EXPECT_NEAR(p.g, sample.g, 8);
          EXPECT_NEAR(p.b, sample.b, 8);
        }
      }
    }
    {
      const RgbaImage image = drawn();
      // Round the circle of half the radius, the pixels the rays lighten.
      int lit = 0;
      int count = 0;
      for (int i = 0; i < 3600; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 1800;
        const int x = static_cast<int>(middle.x + 0.5f * radius * std::cos(a));
        const int y = static_cast<int>(middle.y + 0.5f * radius * std::sin(a));
        if (x < 0 || y < 0 || x >= profile->width || y >= profile->height) continue;
        ++count;
        if (pixelAt(image, x, y).r > kWallpaperRed + 10) ++lit;
      }
      EXPECT_NEAR(static_cast<double>(lit) / count, 0.5, 0.03);
    }
  }
}

}  // namespace
