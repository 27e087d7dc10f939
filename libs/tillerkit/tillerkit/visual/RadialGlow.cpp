#include "tillerkit/visual/RadialGlow.h"

#include <algorithm>
#include <utility>

#include "platform/gl/GLBackend.h"

namespace {

// Points around the disc: its rim strays from the circle by a thousandth of
// its radius.
constexpr int kSegments = 64;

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
        stop.radius * r, RGBAColor{c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a}});
  }
  gl().disable(GL_TEXTURE_2D);
  drawRadialGradient(drawX + r, drawY + r, drawn_.data(), static_cast<int>(drawn_.size()),
                     kSegments);
  gl().enable(GL_TEXTURE_2D);
  postDraw();
}
