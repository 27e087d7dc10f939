/*
 * Checks that a picture written as PNG reads back with the same size and bytes, that encoding in
 * memory gives the file's exact bytes, and that bad paths, empty pictures and data that is not PNG
 * are answered with false or an empty optional.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/PngWriter.h"

namespace {

// The process id in the name keeps test processes that run side by side off each other's files.
std::string tempPath(const char* name) {
  return ::testing::TempDir() + "png-" + std::to_string(getpid()) + "-" + name;
}

TEST(PngWriter, RoundTripKeepsSizeAndEveryPixel) {
  RgbaImage image(5, 3);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // The cast wraps at 256: index 15 gives 258, stored as 2.
    image.pixels[i] = static_cast<std::uint8_t>(i * 17 + 3);  // alpha varies too
  }
  const std::string path = tempPath("round.png");
  ASSERT_TRUE(writePng(path, image));
  const std::optional<RgbaImage> back = readPng(path);
  std::ifstream file(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  // Removed before the next ASSERT, which leaves the test when it fails.
  std::remove(path.c_str());
  // Encoded in memory, the picture is the same file.
  EXPECT_EQ(encodePng(image), written);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->pixels, image.pixels);
}

TEST(PngWriter, FailuresAreAnswersNotCrashes) {
  EXPECT_FALSE(writePng("/nonexistent-folder/out.png", RgbaImage(2, 2)));
  EXPECT_FALSE(writePng(tempPath("empty.png"), RgbaImage()));
  EXPECT_FALSE(encodePng(RgbaImage()).has_value());
  EXPECT_FALSE(readPng("/nonexistent-folder/in.png").has_value());

  const std::string notPng = tempPath("not.png");
  std::FILE* f = std::fopen(notPng.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("plain text", f);
  std::fclose(f);
  EXPECT_FALSE(readPng(notPng).has_value());
  std::remove(notPng.c_str());
}

}  // namespace
