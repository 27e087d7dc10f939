#include "tillerkit/support/ImageDecoder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// Writes a 3 x 2 PNG of the given format from its channel bytes.
bool writeTestPng(const std::string& path, png_uint_32 format,
                  const std::vector<std::uint8_t>& bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = 3;
  png.height = 2;
  png.format = format;
  return png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// An alpha picture's file gives the same plane whether it is decoded into
// the plane at once (an 8-bit grey PNG) or as a whole picture first.
TEST(ImageDecoder, AnAlphaFileGivesThePlaneOfItsWholePicture) {
  TempDir dir;
  struct Case {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"grey.png", PNG_FORMAT_GRAY, {0, 1, 127, 128, 254, 255}},
      {"grey-alpha.png", PNG_FORMAT_GA, {200, 255, 200, 128, 200, 0, 90, 64, 10, 255, 255, 1}},
      {"colour.png", PNG_FORMAT_RGBA, {9, 200, 30, 255, 250, 64, 0,  128, 10, 20, 30, 0,
                                       1, 2,   3,  4,   60,  60, 60, 255, 7,  8,  9,  10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(writeTestPng(path, c.format, c.bytes));
    const std::optional<AlphaPlane> plane = decodeAlphaFile(path);
    Ref<PlatformImage> picture = decodeImageFile(path);
    ASSERT_TRUE(plane && picture);
    const AlphaPlane expected = alphaPlaneOf(*picture);
    EXPECT_EQ(plane->width, 3);
    EXPECT_EQ(plane->height, 2);
    EXPECT_EQ(plane->values, expected.values);
  }
  EXPECT_EQ(decodeAlphaFile(dir.file("grey.png"))->values,
            (std::vector<std::uint8_t>{0, 1, 127, 128, 254, 255}));

  AssertionCapture reports;
  EXPECT_FALSE(decodeAlphaFile(dir.file("missing.png")));
  EXPECT_EQ(reports.count(), 1);
}

}  // namespace
