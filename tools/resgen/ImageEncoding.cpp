/*
 * Turns pictures held as four bytes a pixel, with premultiplied colours, into PNG and JPEG bytes
 * in memory. The PNG side builds a packed buffer, straight RGBA or the alpha alone, and hands it
 * to libpng's simplified API. The JPEG side drops the alpha byte and passes the remaining colours
 * to libjpeg, whose fatal errors come back through a long jump. Filling clear pixels is a separate
 * step that the encoders do not run themselves, so a caller has to apply it before encodeJpeg.
 */
#include "resgen/ImageEncoding.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace resgen {

namespace {

constexpr int kJpegQuality = 90;

// The row stride of 0 tells libpng that the rows are packed without gaps, so `pixels` must hold
// width * height pixels of exactly the channels `format` names.
std::vector<std::uint8_t> writePngMemory(const std::vector<std::uint8_t>& pixels, int width,
                                         int height, png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  png_alloc_size_t size = 0;
  // The first call measures, the second writes.
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) == 0) {
    bytes.clear();
  }
  bytes.resize(size);
  png_image_free(&image);
  return bytes;
}

// Adding half the alpha rounds to the nearest value: colour 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. A colour above its alpha would exceed a byte, as 200 at alpha 100 gives 510, and is
// held at 255.
std::uint8_t unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
  if (alpha == 0) {
    return 0;
  }
  const unsigned value = (colour * 255u + alpha / 2u) / alpha;
  return static_cast<std::uint8_t>(value > 255 ? 255 : value);
}

// libjpeg reports a fatal error by calling error_exit, which must not return.
struct JpegError {
  // Must stay the first member: onJpegError casts libjpeg's pointer to the manager back to the
  // whole JpegError to reach `jump`.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Only plain C objects live between setjmp and a possible longjmp here, so the
// jump skips no destructor.
bool compressJpeg(const std::uint8_t* rgb, int width, int height, unsigned char** out,
                  unsigned long* size) {
  jpeg_compress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = onJpegError;
  // The jump target has to be set before the first call that can fail. setjmp answers 0 on the
  // direct way through and 1 when onJpegError jumps back here.
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first. They also overwrite the
  // quality tables and the DCT method, so those two are set afterwards.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kJpegQuality, TRUE);
  info.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg advances next_scanline itself as it takes rows, which is what ends the loop. The
    // cast is needed because JSAMPROW points to non-const samples.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  std::vector<std::uint8_t> straight(picture.pixels.size());
  for (size_t i = 0; i < straight.size(); i += 4) {
    const std::uint8_t alpha = picture.pixels[i + 3];
    for (size_t c = 0; c < 3; ++c) {
      straight[i + c] = unpremultiply(picture.pixels[i + c], alpha);
    }
    straight[i + 3] = alpha;
  }
  return writePngMemory(straight, picture.width, picture.height, PNG_FORMAT_RGBA);
}

std::vector<std::uint8_t> encodeAlphaPng(const Picture& picture) {
  std::vector<std::uint8_t> grey(picture.pixels.size() / 4);
  for (size_t i = 0; i < grey.size(); ++i) {
    grey[i] = picture.pixels[i * 4 + 3];
  }
  return writePngMemory(grey, picture.width, picture.height, PNG_FORMAT_GRAY);
}

Picture withClearPixelsFilled(const Picture& picture, int reach) {
  Picture filled = picture;
  const int width = picture.width;
  const int height = picture.height;
  const auto at = [&](int x, int y) { return (static_cast<size_t>(y) * width + x) * 4; };
  // Rings outwards from the drawn pixels, one pixel a step: a clear pixel
  // takes the colour of the first neighbour of the previous ring.
  std::vector<int> distance(static_cast<size_t>(width) * height, -1);
  std::vector<std::pair<int, int>> ring;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (picture.pixels[at(x, y) + 3] == 0) continue;
      // 0 marks a drawn pixel, even a faintly visible one, and -1 a pixel not reached yet.
      // Distances count steps along rows and columns, so a diagonal neighbour is two steps away.
      distance[static_cast<size_t>(y) * width + x] = 0;
      ring.emplace_back(x, y);
    }
  }
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (int step = 1; step <= reach && !ring.empty(); ++step) {
    std::vector<std::pair<int, int>> next;
    for (const auto& [x, y] : ring) {
      for (const auto& [dx, dy] : kSteps) {
        const int nx = x + dx;
        const int ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        int& seen = distance[static_cast<size_t>(ny) * width + nx];
        if (seen >= 0) continue;
        seen = step;
        // The source is `filled`, not `picture`, because from the second ring on the neighbour is
        // itself a clear pixel that got its colour a step earlier. Three bytes are copied, which
        // leaves the alpha at 0.
        std::memcpy(&filled.pixels[at(nx, ny)], &filled.pixels[at(x, y)], 3);
        next.emplace_back(nx, ny);
      }
    }
    ring = std::move(next);
  }
  return filled;
}

std::vector<std::uint8_t> encodeJpeg(const Picture& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() / 4 * 3);
  for (size_t i = 0; i < picture.pixels.size(); i += 4) {
    rgb.insert(rgb.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(i),
               picture.pixels.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  }
  return encodeRgbJpeg(rgb, picture.width, picture.height);
}

std::vector<std::uint8_t> encodeRgbJpeg(const std::vector<std::uint8_t>& rgb, int width,
                                        int height) {
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> bytes;
  if (compressJpeg(rgb.data(), width, height, &out, &size)) {
    bytes.assign(out, out + size);
  }
  std::free(out);
  return bytes;
}

}  // namespace resgen
