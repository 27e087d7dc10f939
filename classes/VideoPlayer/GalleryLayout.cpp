/*
 * Measures distances between marker quads in the gallery's picture and applies them to the real
 * screen, so the band keeps its margins at the top and bottom while its height takes whatever the
 * screen has left.
 */
#include "classes/VideoPlayer/GalleryLayout.h"

#include "classes/VideoPlayer/GalleryArt.h"
#include "classes/widgets/MenuArt.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/Image.h"

namespace GalleryLayout {

namespace {

constexpr int kRes = MenuArt::GALLERY;

}  // namespace

Vector bandSize() {
  const float above = getRelativeQuadOffsetEx(kRes, GalleryArt::SCREEN, HCENTER | TOP,
                                              GalleryArt::BAND_TOP, HCENTER | TOP)
                          .y;
  const float below = getRelativeQuadOffsetEx(kRes, GalleryArt::BAND_LEDGE, HCENTER | BOTTOM,
                                              GalleryArt::SCREEN, HCENTER | BOTTOM)
                          .y;
  // With 100 above and 60 below, a screen 800 high leaves a band 640 high.
  return Vector{SCREEN_WIDTH, SCREEN_HEIGHT - above - below};
}

Vector bandPosition() {
  return Vector{0, getRelativeQuadOffset(kRes, GalleryArt::SCREEN, GalleryArt::BAND_TOP).y};
}

Vector fromScreenTopTo(int quad) {
  return getRelativeQuadOffsetEx(kRes, GalleryArt::SCREEN, HCENTER | TOP, quad, CENTER);
}

}  // namespace GalleryLayout
