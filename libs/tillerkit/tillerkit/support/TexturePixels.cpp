/*
 * Turns RGBA bytes, four per pixel, into the data a texture keeps. Pictures are premultiplied
 * first, halved if they are too large and packed last, with ordered dithering for the 16-bit
 * formats. That order matters, because halving averages each component on its own and packing
 * clears pixels whose alpha falls to 0. resamplePixels stands apart: it weights colours by alpha
 * itself and so expects them not to be premultiplied.
 */
#include "tillerkit/support/TexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tillerkit/support/Texture2D.h"

namespace {

// Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255
// returns c unchanged and alpha 0 gives 0.
std::uint8_t premultiply(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((c * a + 127) / 255);
}

// Copying the bytes avoids any alignment demand on out and keeps the machine's own byte order.
void putShort(std::uint16_t value, std::uint8_t* out) { std::memcpy(out, &value, sizeof value); }

// The 4 x 4 ordered-dither pattern: each pixel's threshold in sixteenths.
constexpr int kPattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Where each component's bits lie in a 16-bit pixel, and how many levels
// above 0 it has (0: the format has no such component).
struct Packing {
  int shift[4];
  int levels[4];
};

constexpr Packing kRGB565{{11, 5, 0, 0}, {31, 63, 31, 0}};
constexpr Packing kRGBA4444{{12, 8, 4, 0}, {15, 15, 15, 15}};
// Red takes bits 11 to 15, green 6 to 10, blue 1 to 5 and alpha bit 0.
constexpr Packing kRGB5A1{{11, 6, 1, 0}, {31, 31, 31, 1}};

// For one 16-bit format, the bits each component's 8-bit value gives at each
// threshold of the pattern: the value's exact place between two levels, plus
// the threshold, rounded down. A value a level holds exactly keeps it at
// every threshold, and over the pattern the levels average to the value.
class DitherTable {
public:
  explicit DitherTable(const Packing& packing) : hasAlpha_(packing.levels[3] > 0) {
    for (int c = 0; c < 4; ++c) {
      const int levels = packing.levels[c];
      for (int t = 0; t < 16; ++t) {
        for (int v = 0; v < 256; ++v) {
          // For v = 128 and 31 levels the exact place is 15.56: thresholds 0 to 6 give 15 and 7 to
          // 15 give 16, an average of 15.5625. The added part stays below one level, so 255 never
          // passes the top level and a component with 0 levels gives 0.
          const int level = (v * levels * 32 + (2 * t + 1) * 255) / (255 * 32);
          bits_[c][t][v] = static_cast<std::uint16_t>(level << packing.shift[c]);
        }
      }
    }
  }

  // In a format without alpha the alpha bits are always 0, so hasAlpha_ must be tested too or
  // every pixel would be cleared.
  std::uint16_t pack(const std::uint8_t* p, int threshold) const {
    const std::uint16_t alpha = bits_[3][threshold][p[3]];
    // A pixel whose alpha falls to nothing keeps no colour: premultiplied,
    // any would be added where nothing covers.
    if (hasAlpha_ && alpha == 0) return 0;
    return static_cast<std::uint16_t>(bits_[0][threshold][p[0]] | bits_[1][threshold][p[1]] |
                                      bits_[2][threshold][p[2]] | alpha);
  }

private:
  bool hasAlpha_;
  std::uint16_t bits_[4][16][256];
};

const DitherTable& ditherTable(int pixelFormat) {
  // All three tables are built on the first call and shared afterwards; each holds 32 KB of bits.
  static const DitherTable rgb565(kRGB565), rgba4444(kRGBA4444), rgb5a1(kRGB5A1);
  switch (pixelFormat) {
    case PIXEL_FORMAT_RGB565: return rgb565;
    case PIXEL_FORMAT_RGBA4444: return rgba4444;
    default: return rgb5a1;
  }
}

void packShorts(std::span<const std::uint8_t> rgba, int width, int pixelFormat, std::uint8_t* out) {
  const DitherTable& table = ditherTable(pixelFormat);
  const std::size_t count = rgba.size() / 4;
  // The width is needed to restart the pattern at each row. Without a positive width all pixels
  // count as one row.
  const std::size_t rowLength = width > 0 ? static_cast<std::size_t>(width) : count;
  for (std::size_t row = 0, i = 0; i < count; ++row) {
    const int* thresholds = kPattern[row % 4];
    const std::size_t end = std::min(count, i + rowLength);
    for (std::size_t x = 0; i < end; ++x, ++i) {
      putShort(table.pack(&rgba[i * 4], thresholds[x % 4]), &out[i * 2]);
    }
  }
}

}  // namespace

// in and out may be the same pixel, as in takePremultipliedPixels: alpha is read before it is
// overwritten, and memmove allows the overlap.
void premultiplyPixel(const std::uint8_t* in, ImageAlpha alpha, std::uint8_t* out) {
  switch (alpha) {
    case ImageAlpha::None:
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
      out[3] = 255;
      return;
    case ImageAlpha::Last:
      for (int c = 0; c < 3; ++c) {
        out[c] = premultiply(in[c], in[3]);
      }
      out[3] = in[3];
      return;
    case ImageAlpha::PremultipliedLast: std::memmove(out, in, 4); return;
    case ImageAlpha::Only:
      out[0] = out[1] = out[2] = 0;
      out[3] = in[3];
      return;
  }
}

std::vector<std::uint8_t> premultipliedPixels(const PlatformImage& image) {
  const std::vector<std::uint8_t>& in = image.bitmap().pixels;
  std::vector<std::uint8_t> out(in.size());
  for (std::size_t i = 0; i + 3 < in.size(); i += 4) {
    premultiplyPixel(&in[i], image.alpha(), &out[i]);
  }
  return out;
}

std::vector<std::uint8_t> takePremultipliedPixels(PlatformImage& image) {
  // Read before the bitmap is taken, so the result does not depend on what the image holds
  // afterwards.
  const ImageAlpha alpha = image.alpha();
  std::vector<std::uint8_t> pixels = image.takeBitmap().pixels;
  if (alpha == ImageAlpha::PremultipliedLast) return pixels;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    premultiplyPixel(&pixels[i], alpha, &pixels[i]);
  }
  return pixels;
}

// Averages each 2 by 2 block, adding 2 so that the division rounds: 0, 0, 1, 1 gives 1. An odd
// last column or row is dropped, so 5 by 3 becomes 2 by 1, and a side of 1 becomes 0 with an empty
// result.
std::vector<std::uint8_t> halvePixels(const std::vector<std::uint8_t>& rgba, int width,
                                      int height) {
  const int halfWidth = width / 2;
  const int halfHeight = height / 2;
  const auto at = [&](int x, int y) {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  };
  std::vector<std::uint8_t> out(static_cast<std::size_t>(halfWidth) *
                                static_cast<std::size_t>(halfHeight) * 4);
  std::uint8_t* o = out.data();
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      const std::uint8_t* a = at(2 * x, 2 * y);
      const std::uint8_t* b = at(2 * x, 2 * y + 1);
      for (int c = 0; c < 4; ++c) {
        *o++ = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
      }
    }
  }
  return out;
}

// Takes the pixels by value, so a caller that moves them in gets RGBA8888 back without a copy.
std::vector<std::uint8_t> convertPixels(std::vector<std::uint8_t> rgba, int width,
                                        int pixelFormat) {
  if (pixelFormat == PIXEL_FORMAT_RGBA8888) {
    return rgba;
  }
  return packPixels(rgba, width, pixelFormat);
}

std::vector<std::uint8_t> packPixels(std::span<const std::uint8_t> rgba, int width,
                                     int pixelFormat) {
  const int bytes = Texture2D::bytesPerPixel(pixelFormat);
  // Formats without a whole byte size per pixel, such as compressed ones, give an empty result.
  if (bytes == 0) {
    return {};
  }
  if (pixelFormat == PIXEL_FORMAT_RGBA8888) {
    return {rgba.begin(), rgba.end()};
  }
  const std::size_t count = rgba.size() / 4;
  std::vector<std::uint8_t> out(count * static_cast<std::size_t>(bytes));
  if (pixelFormat == PIXEL_FORMAT_A8) {
    for (std::size_t i = 0; i < count; ++i) out[i] = rgba[i * 4 + 3];
  } else {
    packShorts(rgba, width, pixelFormat, out.data());
  }
  return out;
}

// Sides are multiplied as long long so that large ones do not overflow. The least is 32 bytes:
// side 4 at 4 bits needs only 64 bits but still gives 32, while side 256 gives 32768.
int pvrtcDataSize(int length, int bpp) {
  const long long bits = static_cast<long long>(length) * length * bpp;
  return bits < 256 ? 32 : static_cast<int>(bits / 8);
}

namespace {

// The stretches of old pixels [0, size) that new pixel i of `count` covers,
// with their weights.
struct Span {
  // weights[k] belongs to old pixel first + k.
  int first = 0;
  std::vector<double> weights;
};

// Shrinking 5 pixels to 2 makes each step 2.5: the first new pixel weighs old pixels 0 to 2 by 1,
// 1 and 0.5, the second weighs 2 to 4 by 0.5, 1 and 1.
std::vector<Span> coverage(int size, int count) {
  std::vector<Span> spans(static_cast<std::size_t>(count));
  const double step = static_cast<double>(size) / count;
  for (int i = 0; i < count; ++i) {
    double from = i * step;
    double to = (i + 1) * step;
    if (to - from < 1) {  // enlarging: the old pixel under the new one's centre
      const double centre = (from + to) / 2;
      // Enlarging 2 pixels to 4, new pixel 1 has its centre at 0.75 and takes old pixel 0 with
      // weight 1. The minimum keeps the index inside the row.
      from = std::min(std::floor(centre), size - 1.0);
      to = from + 1;
    }
    Span& span = spans[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(std::floor(from));
    // The test against size stops rounding in `to` from reaching past the last old pixel.
    for (int p = span.first; p < size && p < to; ++p) {
      span.weights.push_back(std::min<double>(p + 1, to) - std::max<double>(p, from));
    }
  }
  return spans;
}

}  // namespace

std::vector<std::uint8_t> resamplePixels(const std::vector<std::uint8_t>& rgba, int width,
                                         int height, int newWidth, int newHeight) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(newWidth) * newHeight * 4);
  const std::vector<Span> columns = coverage(width, newWidth);
  const std::vector<Span> rows = coverage(height, newHeight);
  for (int y = 0; y < newHeight; ++y) {
    const Span& row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < newWidth; ++x) {
      const Span& column = columns[static_cast<std::size_t>(x)];
      double sum[4] = {0, 0, 0, 0};
      double area = 0;
      for (std::size_t j = 0; j < row.weights.size(); ++j) {
        for (std::size_t i = 0; i < column.weights.size(); ++i) {
          const std::uint8_t* p =
              &rgba[((static_cast<std::size_t>(row.first) + j) * width + column.first + i) * 4];
          const double w = row.weights[j] * column.weights[i];
          // Colours count by their alpha, so clear pixels do not darken an edge: opaque red beside
          // a clear black pixel merges to full red with alpha 128.
          const double alpha = w * p[3];
          for (int c = 0; c < 3; ++c) sum[c] += alpha * p[c];
          sum[3] += alpha;
          area += w;
        }
      }
      std::uint8_t* q = &out[(static_cast<std::size_t>(y) * newWidth + x) * 4];
      for (int c = 0; c < 3; ++c) {
        // When everything covered is transparent there is no alpha to divide by, and the colour
        // becomes 0.
        q[c] = sum[3] > 0 ? static_cast<std::uint8_t>(std::lround(sum[c] / sum[3])) : 0;
      }
      q[3] = area > 0 ? static_cast<std::uint8_t>(std::lround(sum[3] / area)) : 0;
    }
  }
  return out;
}
