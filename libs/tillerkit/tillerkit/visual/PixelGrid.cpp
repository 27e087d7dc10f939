#include "tillerkit/visual/PixelGrid.h"

#include <cmath>

#include "platform/gl/GLBackend.h"

namespace {

// Float matrices carry rounding of their own (2 / 640 is not exact): a scale
// this close to 1 moves a texel less than 1/256 of a pixel across the largest
// texture, below the renderers' sub-pixel and filter weight precision.
constexpr double SCALE_TOLERANCE = 1e-6;
// A corner this close to a pixel corner snaps to it (8 sub-pixel bits).
constexpr double CORNER_TOLERANCE = 1.0 / 512;

bool near(double value, double target, double tolerance) {
  return std::fabs(value - target) <= tolerance;
}

// Texel positions this close to whole are whole (texture coordinates are
// floats of the texel position over a power of two or the picture's size).
constexpr float TEXEL_TOLERANCE = 1e-3f;

bool whole(float value) { return std::fabs(value - std::round(value)) <= TEXEL_TOLERANCE; }

bool same(float a, float b) { return std::fabs(a - b) <= TEXEL_TOLERANCE; }

}  // namespace

PixelGrid::PixelGrid(const Matrix& projection, const Matrix& modelView,
                     const std::array<int, 4>& viewport)
    : viewport_(viewport) {
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) {
        sum += static_cast<double>(projection[static_cast<size_t>(k * 4 + row)]) *
               static_cast<double>(modelView[static_cast<size_t>(column * 4 + k)]);
      }
      m_[static_cast<size_t>(column * 4 + row)] = sum;
    }
  }
}

PixelGrid PixelGrid::current() {
  Matrix projection{};
  Matrix modelView{};
  std::array<int, 4> viewport{};
  gl().getFloatv(GL_PROJECTION_MATRIX, projection.data());
  gl().getFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  gl().getIntegerv(GL_VIEWPORT, viewport.data());
  return PixelGrid(projection, modelView, viewport);
}

bool PixelGrid::unitIsPixel() const {
  const double halfWidth = viewport_[2] / 2.0;
  const double halfHeight = viewport_[3] / 2.0;
  const bool affine = m_[3] == 0 && m_[7] == 0 && m_[15] == 1;
  return affine && near(std::fabs(m_[0] * halfWidth), 1, SCALE_TOLERANCE) &&
         near(std::fabs(m_[5] * halfHeight), 1, SCALE_TOLERANCE) &&
         near(m_[4] * halfWidth, 0, SCALE_TOLERANCE) &&
         near(m_[1] * halfHeight, 0, SCALE_TOLERANCE);
}

bool PixelGrid::onPixelCorner(Vector point) const {
  const double x = point.x;
  const double y = point.y;
  const double clipX = m_[0] * x + m_[4] * y + m_[12];
  const double clipY = m_[1] * x + m_[5] * y + m_[13];
  const double windowX = (clipX + 1) * viewport_[2] / 2.0 + viewport_[0];
  const double windowY = (clipY + 1) * viewport_[3] / 2.0 + viewport_[1];
  return near(windowX, std::round(windowX), CORNER_TOLERANCE) &&
         near(windowY, std::round(windowY), CORNER_TOLERANCE);
}

bool PixelGrid::texelsOnPixels(const Quad2D& vertices, const Quad2D& texels, float width,
                               float height) const {
  const Quad2D& v = vertices;
  const Quad2D& t = texels;
  return unitIsPixel() && whole(t.tlX * width) && whole(t.tlY * height) &&
         same((t.trX - t.tlX) * width, v.trX - v.tlX) &&
         same((t.blY - t.tlY) * height, v.blY - v.tlY) && onPixelCorner(Vector{v.tlX, v.tlY});
}
