/*
 * Computes the centred box once in the constructor, and toPicture reverses that mapping for
 * positions in the area.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace {

int scaled(int length, float scale) {
  // At least one pixel, so a very thin picture does not round away to nothing.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(length) * scale)));
}

float ratio(int a, int b) { return static_cast<float>(a) / static_cast<float>(b); }

}  // namespace

Letterbox::Letterbox(Size picture, Size area) : picture_(picture), area_(area) {
  if (picture.width <= 0 || picture.height <= 0 || area.width <= 0 || area.height <= 0) {
    return;  // nothing to show (a minimised window): an empty box
  }
  // The smaller ratio lets both sides fit: 640x960 in 1000x960 gives min(1.5625, 1) = 1, a box 640
  // wide at x = 180.
  const float scale =
      std::min(ratio(area.width, picture.width), ratio(area.height, picture.height));
  // Caps the rounded size so that the box cannot exceed the area.
  width_ = std::min(area.width, scaled(picture.width, scale));
  height_ = std::min(area.height, scaled(picture.height, scale));
  x_ = (area.width - width_) / 2;
  y_ = (area.height - height_) / 2;
}

Letterbox::Point Letterbox::toPicture(Point inArea) const {
  // An empty box would mean dividing by zero below.
  if (width_ == 0 || height_ == 0) {
    return Point{};
  }
  const float px = (inArea.x - static_cast<float>(x_)) * ratio(picture_.width, width_);
  const float py = (inArea.y - static_cast<float>(y_)) * ratio(picture_.height, height_);
  return Point{std::clamp(px, 0.0f, static_cast<float>(picture_.width)),
               std::clamp(py, 0.0f, static_cast<float>(picture_.height))};
}

Letterbox::Size Letterbox::windowSize(Size picture, Size screen, float fraction) {
  const float scale = std::min({1.0f, fraction * ratio(screen.width, picture.width),
                                fraction * ratio(screen.height, picture.height)});
  return Size{scaled(picture.width, scale), scaled(picture.height, scale)};
}
