#pragma once

#include <cstdint>

#include "tillerkit/support/Texture2D.h"

// A texture whose pixels are computed by code, with a scale between its size
// in pixels and the size it is drawn at (logical size / pixel size).
//
// Make it in two steps, so that the subclass's pixel generator is in place:
//   Ref<MyTexture> t = create<MyTexture>();  // then set what the generator reads
//   t->initWithWidthHeightLogicalSizeFormat(w, h, logicalW, logicalH, format);
class GeneratedTexture2d : public Texture2D {
 public:
  GeneratedTexture2d() = default;

  // Sets the pixel size and format (maxS = maxT = 1), generates the pixels
  // with rebind, then sets the scales to logical size / pixel size.
  void initWithWidthHeightLogicalSizeFormat(int width, int height, float logicalWidth,
                                            float logicalHeight, int format);
  // Generates the pixels afresh into a buffer of the format's size and keeps
  // them for upload in place of any uploaded ones.
  void rebind();
  // Fills `data` (the size rebind allocates for the format). Empty here.
  virtual void generateWithWidthHeightFormatData(int width, int height, int format,
                                                 std::uint8_t* data);
  // Stores the scales and recomputes the drawing sizes.
  void setScaleSy(float sx, float sy);
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }

  // The drawn size is the pixel size divided by the scale; texture units per
  // drawn pixel are scale / size.
  void calculateForQuickDrawing() override;

  // Bytes of pixels of a width x height texture of `format` (compressed
  // formats included); 0 for an unknown format.
  static std::size_t bufferSize(int width, int height, int format);

 private:
  float scaleX_ = 1;
  float scaleY_ = 1;
};
