// Images drawn on a real OpenGL ES 1.1 context (ctest runs these with
// SDL_VIDEODRIVER=offscreen): which atlas pixels land where.
#include <gtest/gtest.h>

#include <string>

#include "support/GLTestContext.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/HorizontallyTiledImage.h"
#include "tillerkit/visual/Image.h"
#include "tillerkit/visual/ImageMultiDrawer.h"
#include "tillerkit/visual/StretchableImage.h"
#include "tillerkit/visual/TiledImage.h"
#include "tillerkit/visual/VerticallyTiledImage.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kGreen = 0x00FF00FF;
constexpr uint32_t kBlue = 0x0000FFFF;
constexpr uint32_t kMagenta = 0xFF00FFFF;
constexpr uint32_t kYellow = 0xFFFF00FF;
constexpr uint32_t kCyan = 0x00FFFFFF;

// Three parts laid out along one axis of a 32 x 8 atlas, two colours each:
// the left (top) end red then green, the centre yellow then cyan (2 + 2), the
// right (bottom) end blue then magenta.
uint32_t partColour(int along) {
  if (along < 8) return along < 4 ? kRed : kGreen;
  if (along < 16) return (along - 8) % 4 < 2 ? kYellow : kCyan;
  return along < 20 ? kBlue : kMagenta;
}

enum Part { kLeft = 0, kCentre = 1, kRight = 2 };

Ref<Texture2D> horizontalAtlas() {
  return makeAtlas(32, 8, {{{0, 0, 8, 8}, {}}, {{8, 0, 4, 8}, {}}, {{16, 0, 8, 8}, {}}},
                   [](int x, int) { return partColour(x); });
}

Ref<Texture2D> verticalAtlas() {
  return makeAtlas(8, 32, {{{0, 0, 8, 8}, {}}, {{0, 8, 8, 4}, {}}, {{0, 16, 8, 8}, {}}},
                   [](int, int y) { return partColour(y); });
}

char letter(Rgba p) {
  if (p.r > 200 && p.g > 200 && p.b > 200) return 'W';
  if (p.r > 200 && p.g > 200) return 'Y';
  if (p.r > 200 && p.b > 200) return 'M';
  if (p.g > 200 && p.b > 200) return 'C';
  if (p.r > 200) return 'R';
  if (p.g > 200) return 'G';
  if (p.b > 200) return 'B';
  return '.';
}

class ImagePixelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    Texture2D::setAliasTexParameters();
  }
  void TearDown() override {
    const TexParams initial;
    Texture2D::setTexParameters(&initial);
  }

  // The colours of `count` pixels of row y from column x, one letter each.
  std::string row(int x, int y, int count) {
    const RgbaImage image = context.pixels();
    std::string letters;
    for (int i = 0; i < count; ++i) letters += letter(pixelAt(image, x + i, y));
    return letters;
  }
  std::string column(int x, int y, int count) {
    const RgbaImage image = context.pixels();
    std::string letters;
    for (int i = 0; i < count; ++i) letters += letter(pixelAt(image, x, y + i));
    return letters;
  }

  static void place(BaseElement* e, float x, float y) { e->setPosition({x, y}); }

  GLTestContext context{64, 64};
};

TEST_F(ImagePixelsTest, AQuadIsDrawnAtItsOffsetOnlyWithCutTransparencyRestored) {
  Ref<Texture2D> atlas = horizontalAtlas();
  atlas->quadOffsets[kRight] = Vector{5, 3};
  atlas->preCutSize = Vector{30, 20};
  Ref<Image> image = Image::create(atlas);
  image->setDrawQuad(kRight);
  place(image, 10, 10);
  image->draw();
  EXPECT_EQ(row(8, 12, 12), "..BBBBMMMM..");
  context.clear(0, 0, 0, 1);
  image->doRestoreCutTransparency();
  image->draw();
  EXPECT_EQ(row(13, 13, 12), "..BBBBMMMM..");
  EXPECT_EQ(column(16, 11, 12), "..BBBBBBBB..");
}

// A picture tinted clear is left undrawn, which shows as nothing under each
// blending; its children, which do not take its colour, still draw.
TEST_F(ImagePixelsTest, APictureTintedClearLeavesTheScreenAndItsChildrenDraw) {
  for (const int mode : {BLENDING_ALPHA, BLENDING_PREMULTIPLIED, BLENDING_ADDITIVE}) {
    SCOPED_TRACE(mode);
    context.clear(0, 0, 1, 1);
    Ref<Image> parent = Image::create(horizontalAtlas());
    parent->setDrawQuad(kLeft);
    parent->color = RGBAColor{0, 0, 0, 0};
    parent->blendingMode = mode;
    parent->passColorToChilds = false;
    place(parent, 10, 10);
    Ref<Image> child = Image::create(horizontalAtlas());
    child->setDrawQuad(kLeft);
    child->blendingMode = BLENDING_ALPHA;
    place(child, 20, 0);
    parent->addChild(child);
    parent->draw();
    EXPECT_EQ(row(8, 12, 12), "BBBBBBBBBBBB");
    EXPECT_EQ(row(18, 2, 12), "BBRRRRGGGGBB");
  }
}

TEST_F(ImagePixelsTest, ThreePartBarRepeatsItsCentreAndCutsTheLastRepetition) {
  Ref<HorizontallyTiledImage> bar = Image::create<HorizontallyTiledImage>(horizontalAtlas());
  bar->setTileHorizontallyLeftCenterRight(kLeft, kCentre, kRight);
  bar->width = 26;  // centre 10: two and a half repetitions
  place(bar, 4, 4);
  bar->draw();
  EXPECT_EQ(row(3, 6, 28), ".RRRRGGGGYYCCYYCCYYBBBBMMMM.");
}

TEST_F(ImagePixelsTest, MirroredRightEndPutsTheLeftQuadsOuterEdgeOnTheRight) {
  Ref<HorizontallyTiledImage> bar = Image::create<HorizontallyTiledImage>(horizontalAtlas());
  bar->setTileHorizontallyLeftCenter(kLeft, kCentre);
  bar->width = 20;
  place(bar, 4, 4);
  bar->draw();
  EXPECT_EQ(row(3, 6, 22), ".RRRRGGGGYYCCGGGGRRRR.");
}

struct CutCase {
  bool mirrored;
  const char* expected;
};

class ThreePartBarNarrowerThanItsEnds : public ImagePixelsTest,
                                        public ::testing::WithParamInterface<CutCase> {};

TEST_P(ThreePartBarNarrowerThanItsEnds, ShowsTheOuterColumnsOfBothEndsUnmirrored) {
  Ref<HorizontallyTiledImage> bar = Image::create<HorizontallyTiledImage>(horizontalAtlas());
  if (GetParam().mirrored) {
    bar->setTileHorizontallyLeftCenter(kLeft, kCentre);
  } else {
    bar->setTileHorizontallyLeftCenterRight(kLeft, kCentre, kRight);
  }
  bar->width = 12;  // six columns of each end
  place(bar, 4, 4);
  bar->draw();
  EXPECT_EQ(row(3, 6, 14), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreePartBarNarrowerThanItsEnds,
                         ::testing::Values(CutCase{false, ".RRRRGGBBMMMM."},
                                           CutCase{true, ".RRRRGGRRGGGG."}));

TEST_F(ImagePixelsTest, ThreePartColumnCutShowsTheTopRowsAndTheBottomRows) {
  Ref<VerticallyTiledImage> column = Image::create<VerticallyTiledImage>(verticalAtlas());
  column->setTileVerticallyTopCenterBottom(kLeft, kCentre, kRight);
  column->setHeight(11);  // 12: six rows of each end
  place(column, 4, 4);
  column->draw();
  EXPECT_EQ(this->column(6, 3, 14), ".RRRRGGBBMMMM.");

  context.clear(0, 0, 0, 1);
  column->setHeight(24);
  column->draw();
  EXPECT_EQ(this->column(6, 3, 26), ".RRRRGGGGYYCCYYCCBBBBMMMM.");
}

TEST_F(ImagePixelsTest, TiledImageRepeatsItsQuadInBothDirections) {
  Ref<TiledImage> tiled = Image::create<TiledImage>(horizontalAtlas());
  tiled->setTile(kCentre);
  tiled->setSize({6, 12});
  place(tiled, 4, 4);
  tiled->draw();
  EXPECT_EQ(row(3, 5, 8), ".YYCCYY.");
  EXPECT_EQ(row(3, 14, 8), ".YYCCYY.");
  EXPECT_EQ(column(5, 3, 14), ".YYYYYYYYYYYY.");
}

TEST_F(ImagePixelsTest, StretchableImageStretchesItsQuadOverItsSize) {
  Ref<Texture2D> atlas = horizontalAtlas();
  atlas->quadOffsets[kLeft] = Vector{20, 20};  // never applied
  Ref<StretchableImage> stretched = Image::create<StretchableImage>(atlas);
  stretched->setSize({16, 4});
  place(stretched, 4, 4);
  stretched->draw();
  EXPECT_EQ(row(3, 5, 18), "..................") << "not uploaded yet: nothing is drawn";
  atlas->getName();
  stretched->draw();
  EXPECT_EQ(row(3, 5, 18), ".RRRRRRRRGGGGGGGG.");
}

TEST_F(ImagePixelsTest, BatchDrawsMappedQuadsAtTheirOffsetsAndZeroedSlotsInvisibly) {
  Ref<Texture2D> atlas = horizontalAtlas();
  atlas->quadOffsets[kRight] = Vector{2, 1};
  Ref<ImageMultiDrawer> batch = create<ImageMultiDrawer>(Image::create(atlas), 4);
  batch->mapTextureQuadAtXYAtIndex(kLeft, 0, 0, 0);
  batch->mapTextureQuadAtXYAtIndex(kRight, 10, 0, 2);
  place(batch, 4, 4);
  batch->draw();
  EXPECT_EQ(row(3, 6, 24), ".RRRRGGGG....BBBBMMMM...");
  const RgbaImage image = context.pixels();
  EXPECT_EQ(countPixels(image, [](Rgba p) { return letter(p) != '.'; }), 8 * 8 * 2);
}

TEST_F(ImagePixelsTest, BatchDrawRangeIsClampedToTheBatch) {
  Ref<ImageMultiDrawer> batch = create<ImageMultiDrawer>(Image::create(horizontalAtlas()), 3);
  for (int slot = 0; slot < 3; ++slot) {
    batch->mapTextureQuadAtXYAtIndex(kRight, 10.0f * slot, 0, slot);
  }
  batch->drawNumberOfQuadsStartingFrom(100, 1);
  EXPECT_EQ(row(0, 2, 30), "..........BBBBMMMM..BBBBMMMM..");
}

// A picture or a batch in plain white shows its texels as they are; a tint,
// whether its own or one a parent left on, still colours them; and the
// texture environment after the draw is the one before it.
TEST_F(ImagePixelsTest, APictureOrABatchIsTintedOnlyByAColourOtherThanWhite) {
  struct Case {
    RGBAColor own;        // the element's colour
    RGBAColor inherited;  // the colour in force when it draws
    int red;              // its red texel's on a black screen
  };
  const Case cases[] = {{{1, 1, 1, 1}, {1, 1, 1, 1}, 255},
                        {{1, 1, 1, 1}, {0.5f, 1, 1, 1}, 128},
                        {{0.5f, 1, 1, 1}, {1, 1, 1, 1}, 128},
                        {{1, 1, 1, 0.5f}, {1, 1, 1, 1}, 128}};
  Ref<Image> picture = Image::create(horizontalAtlas());
  picture->setDrawQuad(kLeft);
  Ref<ImageMultiDrawer> batch = create<ImageMultiDrawer>(Image::create(horizontalAtlas()), 1);
  batch->mapTextureQuadAtXYAtIndex(kLeft, 0, 0, 0);
  gl().enable(GL_BLEND);
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (BaseElement* element :
       {static_cast<BaseElement*>(picture.get()), static_cast<BaseElement*>(batch.get())}) {
    place(element, 4, 4);
    for (const Case& c : cases) {
      context.clear(0, 0, 0, 1);
      element->color = c.own;
      gl().color4f(c.inherited.r, c.inherited.g, c.inherited.b, c.inherited.a);
      element->draw();
      EXPECT_NEAR(pixelAt(context.pixels(), 5, 5).r, c.red, 1)
          << (element == picture.get() ? "picture" : "batch") << ", own " << c.own.r << " "
          << c.own.a << ", inherited " << c.inherited.r;
      GLint mode = 0;
      gl().getTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
      EXPECT_EQ(mode, GL_MODULATE);
    }
  }
  gl().color4f(1, 1, 1, 1);
  gl().disable(GL_BLEND);
}

// A linearly filtered picture drawn texel for pixel shows each texel on its
// pixel (sampled nearest there, for less work); drawn between pixels, grown
// or turned it blends neighbouring texels as ever, and the texture keeps its
// own filtering after every draw.
TEST_F(ImagePixelsTest, ALinearPictureShowsItsTexelsOnPixelsAndBlendsThemElsewhere) {
  const TexParams linear;
  Texture2D::setTexParameters(&linear);
  // Columns alternately black and white, every row the same.
  Ref<Texture2D> stripes = makeAtlas(16, 16, {{{0, 0, 16, 16}, {}}}, [](int x, int) {
    return x % 2 == 0 ? 0x000000FFu : 0xFFFFFFFFu;
  });
  Ref<Image> image = Image::create(stripes);
  image->setDrawQuad(0);
  struct Case {
    const char* what;
    Vector at;
    float scale;
    float rotation;
    bool texelForPixel;
  } cases[] = {
      {"at a pixel corner", {20, 20}, 1, 0, true},
      {"half a pixel across", {20.5f, 20}, 1, 0, false},
      {"grown", {20, 20}, 1.5f, 0, false},
      {"turned a little", {20, 20}, 1, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    context.clear(0, 0, 0, 1);
    place(image, c.at.x, c.at.y);
    image->setScale(c.scale);
    image->rotation = c.rotation;
    image->draw();
    // Grey pixels are blends of a black and a white texel.
    const RgbaImage pixels = context.pixels();
    int grey = 0;
    for (int x = 22; x < 34; ++x) {
      const int r = pixelAt(pixels, x, 23).r;
      grey += r > 20 && r < 235 ? 1 : 0;
    }
    if (c.texelForPixel) {
      EXPECT_EQ(grey, 0);
      EXPECT_EQ(row(20, 23, 6), ".W.W.W");
    } else {
      EXPECT_GT(grey, 0);
    }
    GLint minFilter = 0;
    GLint magFilter = 0;
    glBindTexture(GL_TEXTURE_2D, stripes->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
  }
}

}  // namespace
