#pragma once

#include <cstdint>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/support/GeneratedTexture2d.h"

// The dark veil with a soft transparent round hole that the blackout overlay
// draws over the screen: black everywhere, alpha 0 at the hole's centre,
// 133 at the hole radius and rising towards 200 (never opaque) far away.
//
// The owner sets the hole centre and a scale of 1, then initialises with the
// screen size in pixels as both pixel and logical size and format 0:
//   Ref<BOTexture> t = create<BOTexture>();
//   t->setP(p);
//   t->setScale(1);
//   t->initWithWidthHeightLogicalSizeFormat(w, h, w, h, PIXEL_FORMAT_RGBA8888);
class BOTexture : public GeneratedTexture2d {
 public:
  Vector p() const { return p_; }
  void setP(Vector p) { p_ = p; }
  // Kept for the owner; the pixels do not depend on it.
  float scale() const { return scale_; }
  void setScale(float scale) { scale_ = scale; }

  // Writes RGBA8888 pixels whatever the format.
  void generateWithWidthHeightFormatData(int width, int height, int format,
                                         std::uint8_t* data) override;

  // The hole radius in pixels: 320 on a retina tablet, 160 on a retina phone
  // or a plain tablet, 80 otherwise.
  static int holeRadius(bool isRetina, bool isIPad);

 private:
  Vector p_;
  float scale_ = 0;
};
