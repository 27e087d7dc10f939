#include "classes/widgets/Vignette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/gl/GLBackend.h"
#include "tillerkit/support/GLDrawer.h"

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
constexpr std::array<float, 3> kWhite{1, 1, 1};
constexpr std::array<float, 3> kRim{0x30 / 255.0f, 0x35 / 255.0f, 0x4f / 255.0f};
constexpr int kRays = 16;
constexpr float kSoftEdge = 1 / 150.0f;  // of the radius

// The rings of points, as fractions of the radius: the stops, between
// which the colours run straight (where rays and rim overlap, within a
// 255th); a ring just outside the rim's first stop, where the gaps between
// the rays turn from nothing to the rim's colour; and the ring where the
// soft rim has faded out.
constexpr float kRings[] = {0, 0.12f, 0.4f, 0.7f, 0.71f, 0.8f, 0.88f, 0.96f, 1, 1 + kSoftEdge};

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

// The points of one period of the rays (a ray, then a gap) on a ring: at
// each edge, one on either side of its soft band. The ring's colour runs
// straight between them, within a 255th of the circle's.
struct Column {
  float place;  // in the period, as a fraction of it
  float soft;   // the shift from there, in widths of the soft band
  bool inRay;
};
constexpr Column kColumns[] = {
    {0, 0.5f, true}, {0.5f, -0.5f, true}, {0.5f, 0.5f, false}, {1, -0.5f, false}};

constexpr float kPeriod = 2 * std::numbers::pi_v<float> / kRays;
constexpr int kColumnsRound = kRays * static_cast<int>(std::size(kColumns));

// The colour of the light beneath the rim and the alpha it is laid with.
std::array<float, 4> colourAt(float at, bool inRay) {
  const float light = inRay ? opacity(kRayStops, at) : 0;
  const float rim = rimOpacity(at);
  const float alpha = 1 - (1 - light) * (1 - rim);
  // Where nothing is laid, the colour of what is laid nearby.
  std::array<float, 4> colour{0, 0, 0, alpha};
  for (size_t k = 0; k < 3; ++k) {
    colour[k] = alpha > 0 ? (kWhite[k] * light * (1 - rim) + kRim[k] * rim) / alpha
                          : (at > kRimStops[0].at ? kRim[k] : kWhite[k]);
  }
  return colour;
}

// The points of the ring `at` of the radius.
void addRing(Vignette::Mesh& mesh, float radius, float at) {
  // The soft band is kSoftEdge of the radius across at every ring (an
  // angle), at most a fifth of the ray near the middle, where it is dark.
  const float soft = at > 0 ? std::min(kSoftEdge / at, kPeriod / 10) : kPeriod / 10;
  for (int i = 0; i < kColumnsRound; ++i) {
    const Column& c = kColumns[static_cast<size_t>(i) % std::size(kColumns)];
    const auto turn = static_cast<float>(i / static_cast<int>(std::size(kColumns)));
    const float angle = kPeriod * (turn + c.place) + c.soft * soft;
    mesh.vertices.push_back(at * radius * std::cos(angle));
    mesh.vertices.push_back(at * radius * std::sin(angle));
    const std::array<float, 4> colour = colourAt(at, c.inRay);
    mesh.colours.insert(mesh.colours.end(), colour.begin(), colour.end());
  }
}

// Two triangles between each two neighbours of a ring and the next ring's
// (one where the first ring, a single point, is the inner one).
void addTriangles(Vignette::Mesh& mesh) {
  const auto point = [](int ring, int column) {
    return static_cast<GLushort>(ring * kColumnsRound + column % kColumnsRound);
  };
  for (int r = 0; r + 1 < static_cast<int>(std::size(kRings)); ++r) {
    for (int i = 0; i < kColumnsRound; ++i) {
      if (r > 0)
        mesh.triangles.insert(mesh.triangles.end(),
                              {point(r, i), point(r, i + 1), point(r + 1, i)});
      mesh.triangles.insert(mesh.triangles.end(),
                            {point(r + 1, i), point(r, i + 1), point(r + 1, i + 1)});
    }
  }
}

}  // namespace

Vignette::Vignette(float size) {
  width = size;
  height = size;
  const float radius = size / 2;
  for (const float at : kRings) addRing(mesh_, radius, at);
  addTriangles(mesh_);
  // The widest step between a ring's points is half the period.
  mesh_.reach = kRings[std::size(kRings) - 1] * radius * std::cos(kPeriod / 4);
  for (size_t t = 0; t < mesh_.triangles.size(); t += 3) {
    const GLushort* corners = &mesh_.triangles[t];
    if (std::any_of(corners, corners + 3,
                    [&](GLushort p) { return mesh_.colours[4 * p + 3] > 0; })) {
      lit_.insert(lit_.end(), corners, corners + 3);
    }
  }
  premultiplied_.resize(mesh_.colours.size());
}

void Vignette::draw() {
  preDraw();
  std::array<GLfloat, 4> tint{};
  gl().getFloatv(GL_CURRENT_COLOR, tint.data());
  for (size_t p = 0; p < mesh_.colours.size(); p += 4) {
    const float a = mesh_.colours[p + 3];
    for (size_t k = 0; k < 3; ++k) premultiplied_[p + k] = mesh_.colours[p + k] * a * tint[k];
    premultiplied_[p + 3] = a * tint[3];
  }
  gl().pushMatrix();
  gl().translatef(drawX + width / 2, drawY + height / 2, 0);
  gl().disable(GL_TEXTURE_2D);
  drawColouredTriangles(mesh_.vertices.data(), premultiplied_.data(), lit_.data(),
                        static_cast<int>(lit_.size()));
  gl().enable(GL_TEXTURE_2D);
  gl().popMatrix();
  postDraw();
}
