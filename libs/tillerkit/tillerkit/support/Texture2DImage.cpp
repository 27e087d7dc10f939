#include <utility>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/PlatformImage.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/support/TexturePixels.h"

// Texture2D: textures made from decoded pictures.

namespace {

// The largest side a picture keeps; larger ones are halved until they fit.
constexpr int kMaxImageSide = 4096;

// Pictures are 8 bits per component, so every picture with colours takes the
// format asked for; alpha masks become A8.
int pixelFormatFor(const PlatformImage& image, int colourFormat) {
  return image.alpha() == ImageAlpha::Only ? PIXEL_FORMAT_A8 : colourFormat;
}

}  // namespace

Ref<Texture2D> Texture2D::createWithImage(const PlatformImage* image) {
  return createWithImage(image, defaultAlphaPixelFormat());
}

Ref<Texture2D> Texture2D::createWithImage(const PlatformImage* image, int pixelFormat) {
  if (image == nullptr || !image->hasBitmap()) {
    return nullptr;
  }
  const int format = pixelFormatFor(*image, pixelFormat);
  if (bytesPerPixel(format) == 0) {
    reportAssertion("Assert");  // compressed or unknown formats are not made from pictures
    return nullptr;
  }
  int width = image->width();
  int height = image->height();
  double scale = 1;
  std::vector<std::uint8_t> pixels = premultipliedPixels(*image);
  while (width > kMaxImageSide || height > kMaxImageSide) {
    pixels = halvePixels(pixels, width, height);
    width /= 2;
    height /= 2;
    scale *= 0.5;
  }
  Ref<Texture2D> texture(new Texture2D());
  texture->size_ = TextureSize{image->width() * scale, image->height() * scale};
  texture->width_ = width;
  texture->height_ = height;
  texture->format_ = format;
  // A picture thin enough to halve down to nothing keeps zero coordinates.
  texture->maxS_ = width > 0 ? static_cast<float>(texture->size_.width / width) : 0.0f;
  texture->maxT_ = height > 0 ? static_cast<float>(texture->size_.height / height) : 0.0f;
  texture->hasPremultipliedAlpha_ = image->hasPremultipliedAlpha();
  texture->data_ = convertPixels(std::move(pixels), format);
  texture->calculateForQuickDrawing();
  return texture;
}
