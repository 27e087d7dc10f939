#pragma once

#include <array>

#include "tillerkit/base/FrameworkTypes.h"

// Where a GL transform puts scene units on the window's pixels: a picture
// whose texels fall one for one on whole pixels is sampled at texel centres
// only, so nearest and linear sampling give the same pixels there, nearest
// for less work in a software renderer.
class PixelGrid {
public:
  using Matrix = std::array<float, 16>;  // column-major, as GL gives it

  // The transform of the projection and model-view matrices and the viewport
  // (x, y, width, height).
  PixelGrid(const Matrix& projection, const Matrix& modelView, const std::array<int, 4>& viewport);
  // The transform in force in the current GL context.
  static PixelGrid current();

  // Whether one unit along x and along y is one pixel (flips allowed, no
  // rotation, shear or perspective).
  bool unitIsPixel() const;
  // Whether the point lands on a pixel corner.
  bool onPixelCorner(Vector point) const;
  // Whether the texture coordinates `texels` of a texture `width` x `height`
  // texels, drawn on the quad `vertices`, put its texels one for one on
  // whole pixels (a quad cut at whole texels drawn at its texel size from a
  // pixel corner).
  bool texelsOnPixels(const Quad2D& vertices, const Quad2D& texels, float width,
                      float height) const;

private:
  std::array<double, 16> m_{};  // projection x model-view, column-major
  std::array<int, 4> viewport_{};
};
