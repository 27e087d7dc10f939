#include "classes/widgets/Vignette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/WeakRef.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/Texture2D.h"

// The art's vignette (art/menu-vignette.svg): a disc of radius 150 whose
// rays lie from 0 to 11.25 degrees and every 22.5 degrees round, white at
// an opacity running along the radius through the stops below, and whose
// rim is the palette's darkest night blue at the opacities below; both drawn
// with soft edges one unit of the art wide.

namespace {

struct Stop {
  float at;  // a fraction of the radius
  float opacity;
};
constexpr Stop kRayStops[] = {{0.12f, 0}, {0.4f, 0.2f}, {0.8f, 0.14f}, {1, 0}};
constexpr Stop kRimStops[] = {{0.7f, 0}, {0.96f, 0.24f}, {1, 0.26f}};
constexpr std::array<float, 3> kWhiteRgb{1, 1, 1};
constexpr std::array<float, 3> kRim{0x30 / 255.0f, 0x35 / 255.0f, 0x4f / 255.0f};
constexpr int kRays = 16;
constexpr float kSoftEdge = 1 / 150.0f;  // of the radius
constexpr float kPeriod = 2 * std::numbers::pi_v<float> / kRays;  // a ray and a gap

float opacity(const Stop* stops, int count, float at) {
  if (at <= stops[0].at || at > stops[count - 1].at) return 0;
  for (int i = 1; i < count; ++i) {
    if (at <= stops[i].at) {
      const float f = (at - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
      return stops[i - 1].opacity + f * (stops[i].opacity - stops[i - 1].opacity);
    }
  }
  return 0;
}

template <size_t N>
float opacity(const Stop (&stops)[N], float at) {
  return opacity(stops, static_cast<int>(N), at);
}

// Beyond the disc, the rim's colour fades out over the soft edge.
float rimOpacity(float at) {
  if (at <= 1) return opacity(kRimStops, at);
  return std::max(0.0f, kRimStops[2].opacity * (1 - (at - 1) / kSoftEdge));
}

// The colour of the light beneath the rim and the alpha it is laid with,
// the rays' light times `inRay` (1 in a ray, 0 between two, and between the
// two across a ray's soft edge).
std::array<float, 4> colourAt(float at, float inRay) {
  const float light = inRay * opacity(kRayStops, at);
  const float rim = rimOpacity(at);
  const float alpha = 1 - (1 - light) * (1 - rim);
  // Where nothing is laid, the colour of what is laid nearby, which
  // filtering blends into its neighbours.
  std::array<float, 4> colour{0, 0, 0, alpha};
  for (size_t k = 0; k < 3; ++k) {
    colour[k] = alpha > 0 ? (kWhiteRgb[k] * light * (1 - rim) + kRim[k] * rim) / alpha
                          : (at > kRimStops[0].at ? kRim[k] : kWhiteRgb[k]);
  }
  return colour;
}

// How much of a ray's light lies at angle `angle` from a ray's first edge
// at `at` of the radius: the rays' edges run straight from the middle, soft
// over a band kSoftEdge of the radius across (an angle), at most a fifth
// of the ray near the middle, where it is dark.
float inRay(float at, float angle) {
  const float soft = at > 0 ? std::min(kSoftEdge / at, kPeriod / 10) : kPeriod / 10;
  const float inPeriod = angle - kPeriod * std::floor(angle / kPeriod);
  const float half = kPeriod / 2;
  // Signed: into the ray positive, into the gap negative.
  const float fromEdge = inPeriod < half ? std::min(inPeriod, half - inPeriod)
                                         : -std::min(inPeriod - half, kPeriod - inPeriod);
  return std::clamp(0.5f + fromEdge / soft, 0.0f, 1.0f);
}

// The pattern is the same mirrored about the middle of each ray and each
// gap: the fan's triangles run from the middle of a ray to the middle of the
// gap beside it, and on to the next ray's, the angle kPiece each, so far
// out that their outer edges pass beyond the rim's soft edge.
constexpr int kTriangles = 2 * kRays;
constexpr float kPiece = kPeriod / 2;
const float kFanRadius = (1 + 2 * kSoftEdge) / std::cos(kPiece / 2);

// The picture of one triangle: across (s) from the middle along the ray's
// middle to the fan's radius, up (t) towards the gap's middle as far as the
// triangle reaches, both in fractions of the fan's radius. Its texels at
// the triangle's sides and beyond show the pattern beyond it, which is the
// same mirrored, so that a pixel on a side takes the texel it lies on. It
// is read nearest: a texel is 1.2 pixels on the retina phone, 2.4 on the
// retina tablet, where the rays' soft edges are 4 and 8 pixels across, and
// linear filtering cost the renderer twice the read of the whole pass.
constexpr int kPictureWide = 512;
constexpr int kPictureHigh = 128;

std::vector<std::uint8_t> pictureTexels() {
  std::vector<std::uint8_t> texels;
  texels.reserve(4 * kPictureWide * kPictureHigh);
  const float high = kFanRadius * std::sin(kPiece);
  for (int row = 0; row < kPictureHigh; ++row) {
    for (int column = 0; column < kPictureWide; ++column) {
      const float x = (static_cast<float>(column) + 0.5f) / kPictureWide * kFanRadius;
      const float y = (static_cast<float>(row) + 0.5f) / kPictureHigh * high;
      const float at = std::hypot(x, y);
      // The ray's middle lies half a ray from its first edge.
      const std::array<float, 4> colour = colourAt(at, inRay(at, kPeriod / 4 + std::atan2(y, x)));
      for (const float c : colour) {
        texels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
      }
    }
  }
  return texels;
}

// One picture for every vignette while any is shown.
Ref<Texture2D> sharedPicture() {
  static WeakRef<Texture2D> shared;
  if (Texture2D* picture = shared.get()) return Ref<Texture2D>(picture);
  const std::vector<std::uint8_t> texels = pictureTexels();
  Ref<Texture2D> picture =
      ::create<Texture2D>(texels.data(), PIXEL_FORMAT_RGBA8888, kPictureWide, kPictureHigh,
                          TextureSize{kPictureWide, kPictureHigh});
  picture->setTexParams({GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
  shared = picture.get();
  return picture;
}

// The middle, then the points at the middles of the rays and gaps round
// the fan, the first again at the end; the rays' middles show the picture's
// lower edge, the gaps' its upper one.
Vignette::Fan makeFan(float radius) {
  Vignette::Fan fan;
  fan.vertices = {0, 0};
  fan.texels = {0, 0};
  const float outer = kFanRadius * radius;
  for (int i = 0; i <= kTriangles; ++i) {
    const float angle = kPeriod / 4 + kPiece * static_cast<float>(i);
    fan.vertices.push_back(outer * std::cos(angle));
    fan.vertices.push_back(outer * std::sin(angle));
    const bool rayMiddle = i % 2 == 0;
    fan.texels.push_back(rayMiddle ? 1 : std::cos(kPiece));
    fan.texels.push_back(rayMiddle ? 0 : 1);
  }
  for (int i = 0; i < kTriangles; ++i) {
    fan.triangles.insert(fan.triangles.end(),
                         {0, static_cast<GLushort>(i + 1), static_cast<GLushort>(i + 2)});
  }
  fan.reach = outer * std::cos(kPiece / 2);
  return fan;
}

}  // namespace

Vignette::Vignette(float size) : fan_(makeFan(size / 2)), picture_(sharedPicture()) {
  width = size;
  height = size;
}

void Vignette::draw() {
  preDraw();
  gl().pushMatrix();
  gl().translatef(drawX + width / 2, drawY + height / 2, 0);
  drawStraightImageTriangles(picture_->getName(), fan_.vertices.data(), fan_.texels.data(),
                             fan_.triangles.data(), static_cast<int>(fan_.triangles.size()));
  gl().popMatrix();
  postDraw();
}
