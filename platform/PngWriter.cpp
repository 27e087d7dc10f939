#include "platform/PngWriter.h"

#include <png.h>

#include <cstring>

#include "platform/Log.h"

// libpng's simplified interface reports errors through its return value and
// the image's message, so no longjmp crosses C++ frames here.

namespace {

png_image blankImage() {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.format = PNG_FORMAT_RGBA;
  // Quick filters and compression: the pictures written (caches, captures,
  // exports) are read back by this program or a viewer, and a somewhat larger
  // file costs less than the several times longer write of the default,
  // which for the cached pictures lies on the first start's loading.
  image.flags = PNG_IMAGE_FLAG_FAST;
  return image;
}

bool wellFormed(const RgbaImage& image) {
  return !image.empty() &&
         image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4;
}

}  // namespace

std::optional<std::string> encodePng(const RgbaImage& image) {
  if (!wellFormed(image)) {
    Log::error("cannot encode a PNG: the picture is empty or malformed");
    return std::nullopt;
  }
  png_image png = blankImage();
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr) == 0) {
    Log::error(std::string("cannot encode a PNG: ") + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  const int ok =
      png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr);
  png_image_free(&png);
  if (ok == 0) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

bool writePng(const std::string& path, const RgbaImage& image) {
  if (!wellFormed(image)) {
    Log::error("cannot write " + path + ": the picture is empty or malformed");
    return false;
  }
  png_image png = blankImage();
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
  if (ok == 0) {
    Log::error("cannot write " + path + ": " + png.message);
  }
  png_image_free(&png);
  return ok != 0;
}

std::optional<RgbaImage> readPng(const std::string& path) {
  png_image png = blankImage();
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    Log::error("cannot read " + path + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    Log::error("cannot read " + path + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}
