/*
 * Draws a row of bullets from a two-part texture and lights the one that matches the scroll
 * position. The bar's size comes from the texture and the bullet count given at construction,
 * while draw takes the number of bullets from sc.x once provided() is true.
 */
#include "tillerkit/visual/BulletScrollbar.h"

#include <cmath>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"

namespace {

constexpr int kBulletGap = 5;
// More bullets than this is taken for a broken ratio, not pages.
constexpr float kMaxBullets = 10000;

int bulletWidth(Texture2D* texture) {
  return texture != nullptr ? static_cast<int>(texture->realWidth()) / 2 : 0;
}

float barWidth(Texture2D* texture, int totalBullets) {
  if (texture == nullptr) {
    reportAssertion("Assert");
  }
  // Gaps lie only between bullets: 3 bullets of width 10 give 3 * 15 - 5 = 40.
  return static_cast<float>(totalBullets * (bulletWidth(texture) + kBulletGap) - kBulletGap);
}

float barHeight(Texture2D* texture) {
  return texture != nullptr ? static_cast<float>(texture->realHeight()) : 0;
}

}  // namespace

BulletScrollbar::BulletScrollbar(Texture2D* bulletTexture, int totalBullets)
    : Scrollbar(barWidth(bulletTexture, totalBullets), barHeight(bulletTexture), false),
      bullet(bulletTexture) {}

void BulletScrollbar::draw() {
  preDraw();
  const GLuint name = bullet ? bullet->getName() : Texture2D::kNoName;
  // The range check comes before the cast to int, which is undefined for values an int cannot
  // hold; a NaN fails it too.
  if (provided() && name != Texture2D::kNoName && sc.x >= 0 && sc.x < kMaxBullets) {
    const int pages = static_cast<int>(sc.x);
    // With mp.x at zero the division is avoided and ratio 1 lights the last bullet. With 5 pages
    // and ratio 0.4, round(4 * 0.4) = 2 lights the third.
    const float ratio = mp.x == 0 ? 1 : sp.x / mp.x;
    const float current = std::round(static_cast<float>(pages - 1) * ratio);
    const int bw = bulletWidth(bullet);
    const auto h = static_cast<float>(bullet->realHeight());
    for (int k = 0; k < pages; ++k) {
      const Rectangle source{static_cast<float>(k) == current ? static_cast<float>(bw) : 0.0f, 0,
                             static_cast<float>(bw), h};
      drawImagePart(name, bullet->invWidth(), bullet->invHeight(), source,
                    drawX + static_cast<float>(k * (bw + kBulletGap)), drawY);
    }
  }
  postDraw();
}
