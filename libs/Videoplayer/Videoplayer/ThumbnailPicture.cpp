/*
 * Turns encoded picture bytes into RGBA pixels of the requested size: it decodes them, fixes the
 * alpha of pictures without any, then resamples, and an empty size or a failed decode gives null.
 */
#include "Videoplayer/ThumbnailPicture.h"

#include "tillerkit/support/ImageDecoder.h"
#include "tillerkit/support/TexturePixels.h"

Ref<PlatformImage> thumbnailPicture(const std::string& bytes, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  Ref<PlatformImage> decoded =
      decodeImageData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kMaxThumbnailSide);
  if (!decoded) return nullptr;
  RgbaImage picture;
  picture.width = width;
  picture.height = height;
  std::vector<std::uint8_t> straight = decoded->bitmap().pixels;
  // A JPEG's alpha bytes mean nothing: it is opaque.
  if (decoded->alpha() == ImageAlpha::None) {
    // Alpha is the fourth byte of each pixel, so the indexes are 3, 7, 11 and so on.
    for (std::size_t i = 3; i < straight.size(); i += 4) straight[i] = 255;
  }
  picture.pixels = resamplePixels(straight, decoded->width(), decoded->height(), width, height);
  return create<PlatformImage>(std::move(picture), ImageAlpha::Last);
}
