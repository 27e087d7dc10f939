#include "tillerkit/visual/RadialGlow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/gl/GLBackend.h"

namespace {

// How far a colour may move, as a fraction of full strength, where the disc's
// chords stray inside its circles: half a unit of an 8-bit colour.
constexpr float kColourTolerance = 0.5f / 255;
constexpr int kFewestPoints = 8;
constexpr int kMostPoints = 64;

// The fewest points round the disc (a multiple of 4) whose chords keep every
// colour within the tolerance of its gradient. A ring of radius r drawn with
// n points strays inwards by up to r (1 - cos(pi / n)), which moves a colour
// of the bands beside it by their change over that distance; the steepest
// band times its outer radius bounds that for the whole disc, at any size
// (radii in fractions of the disc's). Each point fewer spares the renderer
// the pixel blocks that two more edges of every band cross: the glow of a
// night level covers the whole screen, and at 64 points its edges cost as
// much again as the fill.
int pointsAround(const std::vector<RadialStop>& stops) {
  float steepest = 0;  // colour change per unit of radius, times that radius
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const RGBAColor& a = stops[i].color;
    const RGBAColor& b = stops[i + 1].color;
    const float change = std::max(
        {std::abs(b.r - a.r), std::abs(b.g - a.g), std::abs(b.b - a.b), std::abs(b.a - a.a)});
    const float width = stops[i + 1].radius - stops[i].radius;
    if (width > 0) steepest = std::max(steepest, change / width * stops[i + 1].radius);
  }
  for (int n = kFewestPoints; n < kMostPoints; n += 4) {
    const float stray = 1 - std::cos(static_cast<float>(std::numbers::pi) / static_cast<float>(n));
    if (steepest * stray <= kColourTolerance) return n;
  }
  return kMostPoints;
}

}  // namespace

RadialGlow::RadialGlow(float size, std::vector<RadialStop> stops) : stops_(std::move(stops)) {
  width = size;
  height = size;
}

void RadialGlow::draw() {
  preDraw();
  const float r = std::min(width, height) * 0.5f;
  drawn_.clear();
  for (const RadialStop& stop : stops_) {
    const RGBAColor& c = stop.color;
    drawn_.push_back(RadialStop{
        stop.radius, RGBAColor{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}});
  }
  const int points = pointsAround(drawn_);
  for (RadialStop& stop : drawn_) stop.radius *= r;
  gl().disable(GL_TEXTURE_2D);
  drawRadialGradient(drawX + r, drawY + r, drawn_.data(), static_cast<int>(drawn_.size()), points);
  gl().enable(GL_TEXTURE_2D);
  postDraw();
}
