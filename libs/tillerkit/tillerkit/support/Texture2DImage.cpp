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
// format asked for; alpha masks become A8. -1 (reported for a format that
// cannot be made from pictures) when no texture is to be made.
int pictureFormat(const PlatformImage* image, int colourFormat) {
  if (image == nullptr || !image->hasBitmap()) {
    return -1;
  }
  const int format = image->alpha() == ImageAlpha::Only ? PIXEL_FORMAT_A8 : colourFormat;
  if (Texture2D::bytesPerPixel(format) == 0) {
    reportAssertion("Assert");  // compressed or unknown formats are not made from pictures
    return -1;
  }
  return format;
}

}  // namespace

Ref<Texture2D> Texture2D::createWithImage(const PlatformImage* image) {
  return createWithImage(image, defaultAlphaPixelFormat());
}

Ref<Texture2D> Texture2D::createWithImage(const PlatformImage* image, int pixelFormat) {
  const int format = pictureFormat(image, pixelFormat);
  if (format < 0) {
    return nullptr;
  }
  const int width = image->width();
  const int height = image->height();
  // Premultiplied pixels that keep their size are packed where they are: a
  // large picture is not copied first.
  if (image->alpha() == ImageAlpha::PremultipliedLast && format != PIXEL_FORMAT_RGBA8888 &&
      width <= kMaxImageSide && height <= kMaxImageSide) {
    return fromPacked(packPixels(image->bitmap().pixels, width, format),
                      TextureSize{static_cast<double>(width), static_cast<double>(height)}, width,
                      height, true, format);
  }
  return fromPremultiplied(premultipliedPixels(*image), width, height,
                           image->hasPremultipliedAlpha(), format);
}

Ref<Texture2D> Texture2D::createTakingImage(Ref<PlatformImage> image, int pixelFormat) {
  if (image && image->retainCount() > 1) {
    return createWithImage(image.get(), pixelFormat);
  }
  const int format = pictureFormat(image.get(), pixelFormat);
  if (format < 0) {
    return nullptr;
  }
  const int width = image->width();
  const int height = image->height();
  const bool premultiplied = image->hasPremultipliedAlpha();
  return fromPremultiplied(takePremultipliedPixels(*image), width, height, premultiplied, format);
}

Ref<Texture2D> Texture2D::fromPremultiplied(std::vector<std::uint8_t> pixels, int pictureWidth,
                                            int pictureHeight, bool fromPremultipliedPicture,
                                            int format) {
  int width = pictureWidth;
  int height = pictureHeight;
  double scale = 1;
  while (width > kMaxImageSide || height > kMaxImageSide) {
    pixels = halvePixels(pixels, width, height);
    width /= 2;
    height /= 2;
    scale *= 0.5;
  }
  return fromPacked(convertPixels(std::move(pixels), width, format),
                    TextureSize{pictureWidth * scale, pictureHeight * scale}, width, height,
                    fromPremultipliedPicture, format);
}

Ref<Texture2D> Texture2D::fromPacked(std::vector<std::uint8_t> data, TextureSize size, int width,
                                     int height, bool fromPremultipliedPicture, int format) {
  Ref<Texture2D> texture(new Texture2D());
  texture->size_ = size;
  texture->width_ = width;
  texture->height_ = height;
  texture->format_ = format;
  // A picture thin enough to halve down to nothing keeps zero coordinates.
  texture->maxS_ = width > 0 ? static_cast<float>(size.width / width) : 0.0f;
  texture->maxT_ = height > 0 ? static_cast<float>(size.height / height) : 0.0f;
  texture->hasPremultipliedAlpha_ = fromPremultipliedPicture;
  texture->data_ = std::move(data);
  texture->calculateForQuickDrawing();
  return texture;
}
