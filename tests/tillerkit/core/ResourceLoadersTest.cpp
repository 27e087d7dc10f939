// The loaders of image, raw texture and description rows, checked on the
// pixels they draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/PngWriter.h"
#include "support/GLTestContext.h"
#include "support/ScopedDeviceFlags.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/RawFileQuadAtlas.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes repeat(std::initializer_list<uint8_t> pixel, int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) {
    bytes.insert(bytes.end(), pixel);
  }
  return bytes;
}

// --- Raw texture files ---------------------------------------------------------

TEST(RawTextureFile, ReadsTheHeaderAndNeverPastTheEnd) {
  struct Case {
    const char* what;
    Bytes file;
    bool parsed;
    size_t pixelBytes;
    int reports;
  };
  const Case cases[] = {
      {"A8 3x3", makeRawTextureFile(3, 3, PIXEL_FORMAT_A8, Bytes(9, 7)), true, 9, 0},
      {"RGB565 2x2", makeRawTextureFile(2, 2, PIXEL_FORMAT_RGB565, Bytes(8)), true, 8, 0},
      {"RGBA 2x1 one byte short", makeRawTextureFile(2, 1, PIXEL_FORMAT_RGBA8888, Bytes(7)), false,
       0, 1},
      {"wider than its bytes", makeRawTextureFile(60000, 60000, PIXEL_FORMAT_RGBA8888, Bytes(16)),
       false, 0, 1},
      {"header cut short", Bytes{0, 0, 1, 0, 1}, false, 0, 1},
      {"unknown format", makeRawTextureFile(1, 1, 9, Bytes(4)), true, 0, 1},
  };
  for (const Case& c : cases) {
    AssertionCapture reports;
    const std::optional<RawTextureFile> raw = parseRawTextureFile(c.file);
    EXPECT_EQ(raw.has_value(), c.parsed) << c.what;
    EXPECT_EQ(raw ? raw->pixelBytes : 0, c.pixelBytes) << c.what;
    EXPECT_EQ(reports.count(), c.reports) << c.what;
  }
}

// --- Atlas descriptions ----------------------------------------------------------

Ref<Texture2D> describedTexture(ResourceMgr& mgr, const std::string& info) {
  Ref<Texture2D> texture = create<Texture2D>(nullptr, PIXEL_FORMAT_A8, 64, 64, TextureSize{64, 64});
  Ref<XMLDocument> document = create<XMLDocument>();
  document->parseData(info);
  mgr.setQuadsInfo(texture, document->root());
  return texture;
}

TEST(ResourceDescription, QuadsOffsetsAndPreCutSize) {
  constexpr float kNone = Texture2D::kNoPreCutSize;
  struct Case {
    const char* info;
    int quads;
    Vector firstOffset;
    Vector preCut;
  };
  const Case cases[] = {
      {"<info/>", 0, {}, {kNone, kNone}},
      {"<info><quads>0,0,4,4,</quads></info>", 1, {}, {kNone, kNone}},
      {"<info><quads>0,0,4,4,8,0,4,4,1</quads><offsets>1,2,3,4,5,6</offsets></info>", 2,
       {1, 2}, {kNone, kNone}},
      {"<info><quads>0,0,4,4</quads><preCutWidth>30</preCutWidth>"
       "<preCutHeight>40</preCutHeight></info>",
       1, {}, {kNone, kNone}},
      {"<info><quads>0,0,4,4</quads><offsets>-1,2</offsets><preCutWidth>30</preCutWidth>"
       "<preCutHeight>40</preCutHeight></info>",
       1, {-1, 2}, {30, 40}},
  };
  ResourceMgr mgr;
  for (const Case& c : cases) {
    Ref<Texture2D> texture = describedTexture(mgr, c.info);
    EXPECT_EQ(texture->quadsCount, c.quads) << c.info;
    if (c.quads > 0) {
      EXPECT_EQ(texture->quadOffsets[0], c.firstOffset) << c.info;
    }
    EXPECT_EQ(texture->preCutSize, c.preCut) << c.info;
  }
  Ref<Texture2D> texture = describedTexture(mgr, cases[2].info);
  EXPECT_EQ(texture->quadRects[1], (Rectangle{8, 0, 4, 4}));
}

// --- Image rows, drawn -----------------------------------------------------------

void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

void writeJpeg(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  Bytes row = repeat({r, g, b}, width);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  writeFile(path, Bytes(out, out + size));
  std::free(out);
}

// A picture of two halves: left and right colours (R, G, B, A).
RgbaImage halves(int width, int height, std::array<uint8_t, 4> left, std::array<uint8_t, 4> right) {
  RgbaImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::copy_n((x < width / 2 ? left : right).begin(), 4, image.at(x, y));
    }
  }
  return image;
}

enum ImageRow {
  RAW,
  PNG,
  JPEG_WITH_ALPHA,
  UNDESCRIBED,
  PNG_4444,
  JPEG_4444,
  PLACED_ATLAS,
  WHOLE_ATLAS,
  QUADS_APART,
  ROW_COUNT
};

const ResEntry kImages[ROW_COUNT] = {
    {"atlas.raw", RESOURCE_TYPE_IMAGE,
     "<info format='0' fileFormat='4' filter='1'><quads>0,0,8,8,8,0,8,8</quads></info>"},
    {"pic.png", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='0'/>"},
    {"pic.jpeg", RESOURCE_TYPE_IMAGE, "<info format='0' fileFormat='3'/>"},
    {"pic.png", RESOURCE_TYPE_IMAGE, nullptr},
    {"pic.png", RESOURCE_TYPE_IMAGE, "<info format='2' fileFormat='0'/>"},
    {"pic.jpeg", RESOURCE_TYPE_IMAGE, "<info format='2' fileFormat='3'/>"},
    {"atlas.raw", RESOURCE_TYPE_IMAGE,
     "<info format='0' fileFormat='4' filter='1'><quads>0,0,8,8,8,0,8,8</quads>"
     "<offsets>1,2,3,4</offsets><preCutWidth>20</preCutWidth><preCutHeight>10</preCutHeight>"
     "</info>"},
    {"quads.raw", RESOURCE_TYPE_IMAGE,
     "<info format='0' fileFormat='4' filter='1'><quads>1,1,6,5,9,2,6,6</quads></info>"},
    {"quads.raw", RESOURCE_TYPE_IMAGE,
     "<info format='0' fileFormat='4' filter='1' quadsApart='1'><quads>1,1,6,5,9,2,6,6</quads>"
     "</info>"},
};

class ImageRowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    ResourceMgr::setResourceFolder(dir.path());
    // 16x8: red left half, green right half, opaque.
    Bytes raw;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 16; ++x) {
        raw.insert(raw.end(), {uint8_t(x < 8 ? 255 : 0), uint8_t(x < 8 ? 0 : 255), 0, 255});
      }
    }
    writeFile(dir.file("atlas.raw"), makeRawTextureFile(16, 8, PIXEL_FORMAT_RGBA8888, raw));
    // 16x16: opaque blue left half, transparent right half.
    writePng(dir.file("pic.png"), halves(16, 16, {0, 0, 255, 255}, {255, 255, 255, 0}));
    // 16x16 white colour picture; its alpha picture opaque on the left only.
    writeJpeg(dir.file("pic.jpeg"), 16, 16, 255, 255, 255);
    writePng(dir.file("pic_alpha.png"), halves(16, 16, {255, 255, 255, 255}, {0, 0, 0, 255}));
    mgr.setResList(kImages, ROW_COUNT);
  }
  void TearDown() override { ResourceMgr::setResourceFolder(""); }

  // Draws the row's texture at the top-left corner of a cleared canvas.
  RgbaImage drawn(int row) {
    Ref<Texture2D> texture = refCast<Texture2D>(mgr.loadResource(row));
    EXPECT_TRUE(texture) << row;
    context.clear(0, 0, 0, 1);
    if (texture) {
      drawTexture(texture, 0, 0);
    }
    return context.pixels();
  }

  GLTestContext context{32, 32};
  TempDir dir;
  ResourceMgr mgr;
};

TEST_F(ImageRowsTest, EachKindOfImageFileDrawsItsPixels) {
  struct Case {
    int row;
    Rgba left;
    Rgba right;
    int tolerance;
  };
  const Case cases[] = {
      {RAW, {255, 0, 0, 255}, {0, 255, 0, 255}, 0},
      {PNG, {0, 0, 255, 255}, {0, 0, 0, 255}, 0},
      // The alpha picture cuts the opaque JPEG: white where it is opaque,
      // the black canvas where it is transparent.
      {JPEG_WITH_ALPHA, {255, 255, 255, 255}, {0, 0, 0, 255}, 3},
  };
  for (const Case& c : cases) {
    const RgbaImage pixels = drawn(c.row);
    EXPECT_TRUE(near(pixelAt(pixels, 3, 4), c.left, c.tolerance)) << c.row;
    EXPECT_TRUE(near(pixelAt(pixels, 12, 4), c.right, c.tolerance)) << c.row;
    EXPECT_TRUE(near(pixelAt(pixels, 20, 20), {0, 0, 0, 255}, 0)) << "nothing beyond it" << c.row;
  }
}

// A raw picture is read from its file at the upload, a band of rows at a
// time: every band lands in its own rows, the last, short one included.
TEST_F(ImageRowsTest, ARawPictureTallerThanABandOfItsUploadDrawsEveryRow) {
  constexpr int kWidth = 256;  // 1 KiB a row: 512 rows a band
  constexpr int kHeight = 1100;
  const auto colourOfRow = [](int y) -> std::array<uint8_t, 4> {
    if (y < 512) return {255, 0, 0, 255};
    return y < 1024 ? std::array<uint8_t, 4>{0, 255, 0, 255}
                    : std::array<uint8_t, 4>{0, 0, 255, 255};
  };
  Bytes raw;
  for (int y = 0; y < kHeight; ++y) {
    const std::array<uint8_t, 4> colour = colourOfRow(y);
    for (int x = 0; x < kWidth; ++x) raw.insert(raw.end(), colour.begin(), colour.end());
  }
  writeFile(dir.file("atlas.raw"), makeRawTextureFile(kWidth, kHeight, PIXEL_FORMAT_RGBA8888, raw));
  Ref<Texture2D> texture = refCast<Texture2D>(mgr.loadResource(RAW));
  ASSERT_TRUE(texture);
  for (int y : {0, 511, 512, 1023, 1024, kHeight - 1}) {
    context.clear(0, 0, 0, 1);
    drawTexturePart(texture, 0, static_cast<float>(y), 8, 1, 0, 0);
    const std::array<uint8_t, 4> c = colourOfRow(y);
    EXPECT_TRUE(near(pixelAt(context.pixels(), 2, 0), {c[0], c[1], c[2], c[3]}, 0)) << "row " << y;
  }
}

// An atlas whose quads are uploaded apart uploads a quad when it is first
// drawn, and nothing else; drawn between pixels, so that linear filtering
// blends each quad's edge with the pixels around it, every quad shows the
// pixels the whole atlas shows.
TEST_F(ImageRowsTest, AnAtlasUploadedQuadByQuadDrawsEachQuadAsTheWholeAtlasDoes) {
  Bytes raw;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      raw.insert(raw.end(), {uint8_t(x * 16), uint8_t(y * 32), uint8_t(255 - x * 8), 255});
    }
  }
  writeFile(dir.file("quads.raw"), makeRawTextureFile(16, 8, PIXEL_FORMAT_RGBA8888, raw));
  Ref<Texture2D> whole = refCast<Texture2D>(mgr.loadResource(WHOLE_ATLAS));
  Ref<Texture2D> apart = refCast<Texture2D>(mgr.loadResource(QUADS_APART));
  auto* quads = dynamic_cast<RawFileQuadAtlas*>(apart.get());
  ASSERT_TRUE(whole && quads);
  mgr.uploadLoadedTextures();
  EXPECT_EQ(apart->getName(), Texture2D::kNoName) << "no texture of its own";
  EXPECT_FALSE(quads->quadUploaded(0) || quads->quadUploaded(1));
  for (int q : {1, 0}) {
    SCOPED_TRACE(q);
    context.clear(0, 0, 0, 1);
    drawTextureQuad(whole, q, 2.5f, 3.5f);
    const RgbaImage expected = context.pixels();
    context.clear(0, 0, 0, 1);
    drawTextureQuad(apart, q, 2.5f, 3.5f);
    EXPECT_EQ(context.pixels().pixels, expected.pixels);
    EXPECT_TRUE(quads->quadUploaded(q));
    EXPECT_EQ(quads->quadUploaded(0), q == 0) << "the other quad waits for its drawing";
  }
}

TEST_F(ImageRowsTest, TexturesKeepTheFilterAndQuadsOfTheirDescription) {
  AssertionCapture reports;
  // Loading leaves the class-wide parameters alone: textures made on the main
  // thread during a background batch must not pick up a loader's filter.
  Texture2D::setAntiAliasTexParameters();
  const TexParams classWide = Texture2D::texParameters();
  Ref<Texture2D> atlas = refCast<Texture2D>(mgr.loadResource(RAW));
  Ref<Texture2D> plain = refCast<Texture2D>(mgr.loadResource(UNDESCRIBED));
  ASSERT_TRUE(atlas && plain);
  EXPECT_EQ(atlas->texParams().minFilter, GL_LINEAR);
  EXPECT_EQ(atlas->quadsCount, 2);
  EXPECT_EQ(reports.count(), 1) << "the row without a description";
  EXPECT_EQ(plain->texParams().minFilter, GL_NEAREST);
  EXPECT_EQ(plain->quadsCount, 0);
  EXPECT_EQ(Texture2D::texParameters(), classWide);
}

TEST_F(ImageRowsTest, TexturesTakeTheFormatOfTheirDescriptionAndLeaveTheClassWideOneAlone) {
  // A format the main thread set while a batch loads: the loader neither
  // takes it nor changes it.
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGB565);
  for (int row : {PNG_4444, JPEG_4444}) {
    Ref<Texture2D> texture = refCast<Texture2D>(mgr.loadResource(row));
    ASSERT_TRUE(texture) << row;
    EXPECT_EQ(texture->pixelFormat(), PIXEL_FORMAT_RGBA4444) << row;
    EXPECT_EQ(Texture2D::defaultAlphaPixelFormat(), PIXEL_FORMAT_RGB565) << row;
  }
  Texture2D::setDefaultAlphaPixelFormat(PIXEL_FORMAT_RGBA8888);
}

// A retina tablet has no pictures of its own: it draws the retina phone's
// magnified twice, every size, quad, offset and uncut size with them, while
// the texture keeps its pixels. Other screens draw them as they are.
TEST_F(ImageRowsTest, ARetinaTabletDrawsEveryPictureTwiceItsPixelSize) {
  const struct {
    bool ipad, retina;
    float factor;
  } cases[] = {{false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    ScopedDeviceFlags device(c.ipad, c.retina, false);
    Ref<Texture2D> atlas = refCast<Texture2D>(mgr.loadResource(PLACED_ATLAS));
    ASSERT_TRUE(atlas);
    const float f = c.factor;
    EXPECT_EQ(atlas->width(), 16);
    EXPECT_EQ(atlas->realWidth(), static_cast<std::uint64_t>(16 * f));
    EXPECT_EQ(atlas->quadRects[1], (Rectangle{8 * f, 0, 8 * f, 8 * f}));
    EXPECT_EQ(atlas->quadOffsets[1], (Vector{3 * f, 4 * f}));
    EXPECT_EQ(atlas->preCutSize, (Vector{20 * f, 10 * f}));
    // The green quad covers 8 or 16 pixels of the screen.
    context.clear(0, 0, 0, 1);
    drawTextureQuad(atlas, 1, 0, 0);
    const RgbaImage pixels = context.pixels();
    EXPECT_TRUE(near(pixelAt(pixels, 6, 6), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(
        near(pixelAt(pixels, 12, 12), f > 1 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 255}, 0));
    mgr.freeResource(PLACED_ATLAS);
  }
}

TEST_F(ImageRowsTest, ATruncatedJpegFailsToLoad) {
  // Cut inside the picture data, past the headers: libjpeg only warns of the
  // early end and would fill the missing rows with grey.
  writeJpeg(dir.file("pic.jpeg"), 16, 16, 200, 40, 40);
  std::ifstream in(dir.file("pic.jpeg"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t scan = bytes.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  std::filesystem::resize_file(dir.file("pic.jpeg"), scan + 16);
  AssertionCapture reports;
  EXPECT_FALSE(mgr.loadResource(JPEG_WITH_ALPHA));
  EXPECT_GE(reports.count(), 1);
}

}  // namespace
