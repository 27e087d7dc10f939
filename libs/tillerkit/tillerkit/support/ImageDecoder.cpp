#include "tillerkit/support/ImageDecoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "tillerkit/base/Diagnostics.h"

namespace {

bool startsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool sizeAllowed(std::uint64_t width, std::uint64_t height, int maxSide) {
  const auto limit = static_cast<std::uint64_t>(std::min(maxSide, kMaxDecodedImageSide));
  return width > 0 && height > 0 && width <= limit && height <= limit;
}

// libpng's simplified interface reports errors through return values, so no
// longjmp crosses C++ frames.
Ref<PlatformImage> decodePng(const std::vector<std::uint8_t>& bytes, int maxSide) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    reportAssertion(std::string("Could not decode PNG: ") + png.message);
    return nullptr;
  }
  if (!sizeAllowed(png.width, png.height, maxSide)) {
    png_image_free(&png);
    reportAssertion("PNG picture too large");
    return nullptr;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
    reportAssertion(std::string("Could not decode PNG: ") + png.message);
    png_image_free(&png);
    return nullptr;
  }
  return create<PlatformImage>(std::move(image), ImageAlpha::Last);
}

// The plane of a PNG that is 8-bit grey without alpha, decoded as it is;
// nothing when it is another kind of PNG or too large, which the whole
// picture's decoding handles (and reports).
std::optional<AlphaPlane> decodeGreyPng(const std::vector<std::uint8_t>& bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()) == 0) {
    return std::nullopt;
  }
  if (png.format != PNG_FORMAT_GRAY || !sizeAllowed(png.width, png.height, kMaxDecodedImageSide)) {
    png_image_free(&png);
    return std::nullopt;
  }
  AlphaPlane plane{static_cast<int>(png.width), static_cast<int>(png.height), {}};
  plane.values.resize(static_cast<std::size_t>(png.width) * png.height);
  if (png_image_finish_read(&png, nullptr, plane.values.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return plane;
}

// libjpeg ends a failed decode through error_exit; this one jumps back to
// decodeJpegRows, whose frame holds nothing that needs destroying.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings are silent, except that data ending early fails the decode:
// libjpeg would fill the missing rows with grey and call it a picture.
void jpegWarning(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    jpegErrorExit(info);
  }
}
void jpegNoOutput(j_common_ptr) {}

// Decodes into `out` (resized inside, before any row is read). False on any
// decoding error, a picture above the size limit included.
bool decodeJpegRows(const std::vector<std::uint8_t>& bytes, int maxSide, RgbaImage& out) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegErrorExit;
  error.manager.emit_message = jpegWarning;
  error.manager.output_message = jpegNoOutput;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  if (!sizeAllowed(info.output_width, info.output_height, maxSide) || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.pixels.data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Ref<PlatformImage> decodeJpeg(const std::vector<std::uint8_t>& bytes, int maxSide) {
  RgbaImage image;
  if (!decodeJpegRows(bytes, maxSide, image)) {
    reportAssertion("Could not decode JPEG");
    return nullptr;
  }
  return create<PlatformImage>(std::move(image), ImageAlpha::None);
}

}  // namespace

Ref<PlatformImage> decodeImageData(const std::vector<std::uint8_t>& bytes, int maxSide) {
  if (startsWith(bytes, {0x89, 'P', 'N', 'G'})) {
    return decodePng(bytes, maxSide);
  }
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) {
    return decodeJpeg(bytes, maxSide);
  }
  reportAssertion("Not a PNG or JPEG picture");
  return nullptr;
}

Ref<PlatformImage> decodeImageFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes)) {
    reportAssertion("Could not read " + path);
    return nullptr;
  }
  return decodeImageData(bytes);
}

std::optional<AlphaPlane> decodeAlphaFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes)) {
    reportAssertion("Could not read " + path);
    return std::nullopt;
  }
  if (startsWith(bytes, {0x89, 'P', 'N', 'G'})) {
    if (std::optional<AlphaPlane> plane = decodeGreyPng(bytes)) return plane;
  }
  Ref<PlatformImage> picture = decodeImageData(bytes);
  if (!picture) {
    return std::nullopt;
  }
  return alphaPlaneOf(*picture);
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    return false;
  }
  const std::streamoff size = file.tellg();
  if (size < 0) {
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size)) || size == 0;
}
