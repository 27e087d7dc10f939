/*
 * Checks the life of a generated texture: the buffer size for each format, the generator running
 * once during init, the upload waiting until the name is asked for, and the scale between pixels
 * and logical units. A probe subclass takes the generator's place and records its arguments.
 */
#include "tillerkit/support/GeneratedTexture2d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"

namespace {

// Counts the generator's calls and what it was given.
class ProbeTexture : public GeneratedTexture2d {
 public:
  void generateWithWidthHeightFormatData(int width, int height, int format,
                                         std::uint8_t* data) override {
    ++calls;
    generated = {width, height, format};
    data[0] = 42;
  }
  int calls = 0;
  std::vector<int> generated;
};

TEST(GeneratedTexture2d, BuffersHaveTheSizeOfTheirFormat) {
  // Indexed by format, for 64 * 64 = 4096 pixels: four bytes each make 16384, two make 8192, one
  // makes 4096, and 1024 and 2048 are two and four bits a pixel. The last number gets no buffer.
  const std::size_t expected[] = {16384, 8192, 8192, 8192, 4096, 1024, 2048, 0};
  for (int format = 0; format < 8; ++format) {
    EXPECT_EQ(GeneratedTexture2d::bufferSize(64, 64, format), expected[format]) << format;
  }
}

TEST(GeneratedTexture2d, MakesItsPixelsAtInitAndUploadsThemLater) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  Ref<ProbeTexture> texture = create<ProbeTexture>();
  texture->initWithWidthHeightLogicalSizeFormat(512, 256, 512, 256, PIXEL_FORMAT_RGBA8888);
  EXPECT_EQ(texture->calls, 1);
  EXPECT_EQ(texture->generated, (std::vector<int>{512, 256, PIXEL_FORMAT_RGBA8888}));
  EXPECT_FLOAT_EQ(texture->scaleX(), 1.0f);
  EXPECT_EQ(texture->realWidth(), 512u);
  EXPECT_EQ(recorder.count("texImage2D"), 0);
  // Asking for the name brings on the upload.
  EXPECT_NE(texture->getName(), Texture2D::kNoName);
  EXPECT_EQ(recorder.count("texImage2D"), 1);
}

TEST(GeneratedTexture2d, TheScaleTurnsPixelsIntoLogicalUnits) {
  Ref<ProbeTexture> texture = create<ProbeTexture>();
  texture->initWithWidthHeightLogicalSizeFormat(512, 512, 256, 1024, PIXEL_FORMAT_A8);
  EXPECT_FLOAT_EQ(texture->scaleX(), 0.5f);
  EXPECT_FLOAT_EQ(texture->scaleY(), 2.0f);
  // The real size is pixels divided by scale: 512 / 0.5 = 1024 across and 512 / 2 = 256 down.
  EXPECT_EQ(texture->realWidth(), 1024u);
  EXPECT_EQ(texture->realHeight(), 256u);
  EXPECT_FLOAT_EQ(texture->invWidth(), 0.5f / 512);
}

}  // namespace
