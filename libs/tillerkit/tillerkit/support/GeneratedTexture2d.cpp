/*
 * Computes a texture's pixels in memory and derives its drawing sizes from a scale. Initialising
 * stores the size and format, has rebind fill data_ through the virtual generator, and only then
 * sets the scales, so a generator that reads them sees the earlier values. Setting the scale later
 * recomputes the sizes without touching the pixels.
 */
#include "tillerkit/support/GeneratedTexture2d.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/TextureUpload.h"

void GeneratedTexture2d::initWithWidthHeightLogicalSizeFormat(int width, int height,
                                                              float logicalWidth,
                                                              float logicalHeight, int format) {
  if (!validTextureSide(width) || !validTextureSide(height)) {
    reportAssertion("Assert");
    // Zero sides give an empty buffer, so the generator is not run, and both scales below fall
    // back to 1 instead of dividing by zero.
    width = height = 0;
  }
  width_ = width;
  height_ = height;
  format_ = format;
  maxS_ = maxT_ = 1;
  rebind();
  setScaleSy(width > 0 ? logicalWidth / static_cast<float>(width) : 1.0f,
             height > 0 ? logicalHeight / static_cast<float>(height) : 1.0f);
}

std::size_t GeneratedTexture2d::bufferSize(int width, int height, int format) {
  // Each side is widened before multiplying, so the product is not computed in int. A 64 x 64
  // texture has 4096 pixels: 1024 bytes as PVRTC2, 2048 as PVRTC4.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  switch (format) {
    case PIXEL_FORMAT_PVRTC2: return pixels / 4;
    case PIXEL_FORMAT_PVRTC4: return pixels / 2;
    default: return pixels * static_cast<std::size_t>(bytesPerPixel(format));
  }
}

void GeneratedTexture2d::rebind() {
  // New pixels replace the uploaded ones; the next getName uploads them.
  releaseName();
  data_.assign(bufferSize(width_, height_, format_), 0);
  if (!data_.empty()) {
    generateWithWidthHeightFormatData(width_, height_, format_, data_.data());
  }
  // The upload waits for the first getName, as for every texture.
}

void GeneratedTexture2d::generateWithWidthHeightFormatData(int, int, int, std::uint8_t*) {}

void GeneratedTexture2d::setScaleSy(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  calculateForQuickDrawing();
}

void GeneratedTexture2d::calculateForQuickDrawing() {
  realWidth_ = truncatedSize(static_cast<float>(width_) * maxS_ / scaleX_);
  realHeight_ = truncatedSize(static_cast<float>(height_) * maxT_ / scaleY_);
  invWidth_ = width_ > 0 ? scaleX_ / static_cast<float>(width_) : 0.0f;
  invHeight_ = height_ > 0 ? scaleY_ / static_cast<float>(height_) : 0.0f;
}
