/*
 * Tests the drawing helpers at three levels: the arithmetic of points, the GL calls and state seen
 * by a recorder, and the pixels drawn in a test context. The recorder tests count draw calls and
 * read state back through gl(), the same access the fixture uses to set the state up. The pixel
 * tests draw, read the whole image back and compare it with colours worked out from the texture,
 * or count and measure the painted pixels. Untextured shapes need texturing switched off first,
 * which their tests do themselves.
 */
#include "tillerkit/support/GLDrawer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/GLTestContext.h"
#include "support/ScopedScreen.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const RGBAColor kWhite{1, 1, 1, 1};

float distance(float x1, float y1, float x2, float y2) { return std::hypot(x1 - x2, y1 - y2); }

// Alpha is not looked at, because the black background is opaque and would count as painted.
bool painted(Rgba p) { return p.r > 0 || p.g > 0 || p.b > 0; }

// --- Points of shapes -----------------------------------------------------------

TEST(GLDrawer, CirclePointsStartRightOfTheCentreAndRunClockwiseOnScreen) {
  std::array<float, 8> out{};
  // Four points lie a quarter turn apart. With y growing downwards, the second one, (0, 10), is
  // below the centre.
  calcCircle(0, 0, 10, 4, out.data());
  const std::array<float, 8> expected{10, 0, 0, 10, -10, 0, 0, -10};
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_NEAR(out[i], expected[i], 1e-4f) << i;
  }
}

TEST(GLDrawer, ArcPointsIncludeBothEnds) {
  std::array<float, 6> out{};
  // Three points over half a turn leave two steps of pi / 2, so the last point lies on the end
  // angle itself, at (5 - 10, 5).
  calcArc(5, 5, 10, 0, kPi, 3, out.data());
  const std::array<float, 6> expected{15, 5, 5, 15, -5, 5};
  for (size_t i = 0; i < out.size(); ++i) {
    // kPi is rounded to a float, so the points are compared with a tolerance.
    EXPECT_NEAR(out[i], expected[i], 1e-4f) << i;
  }
}

TEST(GLDrawer, BezierPointInterpolatesRepeatedly) {
  const Vector line[] = {{0, 0}, {10, 20}};
  // A quarter of the way along: 0.25 * (10, 20).
  EXPECT_EQ(calcBezierPoint(line, 2, 0.25f), (Vector{2.5f, 5}));
  const Vector curve[] = {{0, 0}, {10, 20}, {20, 0}};
  // The halves of the two legs are (5, 10) and (15, 10), and the half between those is (10, 10).
  EXPECT_EQ(calcBezierPoint(curve, 3, 0.5f), (Vector{10, 10}));
  EXPECT_EQ(calcBezierPoint(curve, 3, 1), (Vector{20, 0}));

  // A single point is reported once, but the call still returns a value; (0, 0) is also the point
  // given.
  AssertionCapture reports;
  EXPECT_EQ(calcBezierPoint(curve, 1, 0.5f), (Vector{0, 0})) << "one point is the curve";
  EXPECT_EQ(reports.count(), 1);
}

TEST(GLDrawer, TextureCoordinatesOfAPixelRectangle) {
  // The inverse width 1/64 turns x = 16 and 16 + 32 into 0.25 and 0.75; the inverse height 1/32
  // does the same for y = 8 and 8 + 16. The corners come in the order top left, top right, bottom
  // left, bottom right.
  const Quad2D q = getTextureCoordinates(1 / 64.0f, 1 / 32.0f, 16, 8, 32, 16);
  EXPECT_EQ(q, (Quad2D{0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f}));
}

// --- Draw calls -------------------------------------------------------------------

class GLDrawerRecorded : public ::testing::Test {
protected:
  // The canvas's drawing state.
  GLDrawerRecorded() {
    // The recorder and its scope are members, so they are already built when this body runs and
    // these calls reach the recorder.
    gl().enableClientState(GL_VERTEX_ARRAY);
    gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().enable(GL_TEXTURE_2D);
  }

  GLRecorder recorder;
  ScopedGL scoped{recorder};
};

TEST_F(GLDrawerRecorded, TilingDrawsOneCellPerStartedRowAndColumn) {
  struct Case {
    Rectangle source;
    float w, h;
    int cells;
  };
  // A case with a zero or negative extent, in the area or in the source, expects no cell at all. A
  // source without width or height could not carry the tiling forward.
  const Case cases[] = {
      {{0, 0, 32, 32}, 70, 40, 6},  // 3 columns (the last 6 wide) by 2 rows (the last 8 high)
      {{0, 0, 32, 32}, 64, 32, 2}, {{0, 0, 32, 32}, 70, 0, 0},  {{0, 0, 32, 32}, 0, 40, 0},
      {{0, 0, 0, 32}, 70, 40, 0},  {{0, 0, 32, -1}, 70, 40, 0},
  };
  for (const Case& c : cases) {
    // Each case must count its own draw calls only.
    recorder.reset();
    drawImageTiled(1, 1 / 32.0f, 1 / 32.0f, c.source, 0, 0, c.w, c.h);
    EXPECT_EQ(recorder.drawCalls(), c.cells) << c.w << " x " << c.h;
  }
}

TEST_F(GLDrawerRecorded, AntialiasedArcNeedsAnOddCountOfAtLeastFive) {
  // 3 is odd but too small, 6 is large enough but even, and 4 breaks both rules, so neither rule
  // can be dropped unnoticed.
  for (int n : {3, 4, 6}) {
    AssertionCapture reports;
    recorder.reset();
    drawAntialiasedCurve2(30, 30, 20, 0, kPi, n, 4, kWhite);
    EXPECT_EQ(recorder.drawCalls(), 0) << n;
    EXPECT_EQ(reports.messages(), std::vector<std::string>{"Assert"}) << n;
  }
  recorder.reset();
  // 5 is the smallest count that meets both rules.
  drawAntialiasedCurve2(30, 30, 20, 0, kPi, 5, 4, kWhite);
  EXPECT_EQ(recorder.drawCalls(), 1);
}

// Circles where one lies inside the other have no crossing points: no arc,
// not even one of undefined angles.
TEST_F(GLDrawerRecorded, NestedCirclesGiveNoIntersectionArc) {
  drawCircleIntersection(24, 32, 6, 20, 32, 20, 3, 15, kWhite);   // circle 1 inside circle 2
  drawCircleIntersection(20, 32, 10, 20, 32, 10, 3, 15, kWhite);  // the same circle twice
  EXPECT_EQ(recorder.drawCalls(), 0);
  // The centres are 24 apart, more than the difference of the radii (0) and less than their sum
  // (32), so the circles cross.
  drawCircleIntersection(20, 32, 16, 44, 32, 16, 3, 15, kWhite);
  EXPECT_EQ(recorder.drawCalls(), 1);
}

// Every function leaves the canvas's drawing state as it found it: the two
// arrays enabled, the colour array off, no buffer bound, texturing as the
// caller set it (untextured shapes are drawn with it off).
TEST_F(GLDrawerRecorded, EveryFunctionLeavesTheDrawingStateAsItFoundIt) {
  // The drawPolygon case captures this array by reference, so it has to live as long as the table
  // of cases.
  const float square[8] = {0, 0, 10, 0, 10, 10, 0, 10};
  struct Case {
    const char* name;
    bool textured;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"drawImage", true, [] { drawImage(1, makeQuad2D(0, 0, 1, 1), 0, 0, 8, 8); }},
      {"drawImagePart", true,
       [] {
         drawImagePart(1, 0.5f, 0.5f, {0, 0, 1, 1}, 0, 0);
       }},
      {"drawImageTiled", true,
       [] {
         drawImageTiled(1, 0.5f, 0.5f, {0, 0, 2, 2}, 0, 0, 5, 5);
       }},
      {"drawPolygon", false, [&] { drawPolygon(square, 4, kWhite); }},
      {"drawRectangle", false, [] { drawRectangle(0, 0, 5, 5, kWhite); }},
      {"drawSolidRectangle", false, [] { drawSolidRectangle(0, 0, 5, 5, kWhite); }},
      {"drawCircle", false, [] { drawCircle(5, 5, 5, 16, kWhite); }},
      {"drawSolidCircle", false, [] { drawSolidCircle(5, 5, 5, 16, kWhite); }},
      {"drawAntialiasedCurve2", false, [] { drawAntialiasedCurve2(5, 5, 5, 0, 1, 7, 2, kWhite); }},
      {"drawCircleIntersection", false,
       [] { drawCircleIntersection(0, 0, 10, 12, 0, 10, 2, 9, kWhite); }},
      {"drawLine", false, [] { drawLine(0, 0, 5, 5, kWhite); }},
      {"drawPoint", false, [] { drawPoint(5, 5, 3, kWhite); }},
      {"setScissorRectangle", true, [] { setScissorRectangle(0, 0, 5, 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One recorder serves the whole table, so texturing is set afresh for each case and does not
    // depend on the case before.
    c.textured ? gl().enable(GL_TEXTURE_2D) : gl().disable(GL_TEXTURE_2D);
    c.draw();
    EXPECT_EQ(gl().isEnabled(GL_TEXTURE_2D), c.textured ? GL_TRUE : GL_FALSE);
    EXPECT_TRUE(gl().isEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_COORD_ARRAY));
    // A colour array left on would take the place of the current colour in whatever is drawn next.
    EXPECT_FALSE(gl().isEnabled(GL_COLOR_ARRAY));
    // With a buffer left bound, later vertex or index pointers would be read as offsets into that
    // buffer.
    EXPECT_EQ(recorder.boundBuffer(GL_ARRAY_BUFFER), 0u);
    EXPECT_EQ(recorder.boundBuffer(GL_ELEMENT_ARRAY_BUFFER), 0u);
  }
}

TEST_F(GLDrawerRecorded, ScissorBoxFollowsTheScreenOrientation) {
  // GL measures the box from the lower left corner of the unrotated screen. Portrait turns y = 20
  // into 480 - 20 - 50 = 410. Upside down turns x = 10 into 320 - 10 - 100 = 210 and keeps y. The
  // landscape cases swap the axes and with them width and height: left gives (20, 10), right gives
  // (480 - 20 - 50, 320 - 10 - 100) = (410, 210).
  struct Case {
    int orientation;
    std::array<GLint, 4> box;
    int reports;
  };
  // A 320 x 480 screen; the rectangle (10, 20, 100, 50).
  const Case cases[] = {
      {ORIENTATION_PORTRAIT, {10, 410, 100, 50}, 0},
      {ORIENTATION_PORTRAIT_UPSIDE_DOWN, {210, 20, 100, 50}, 0},
      {ORIENTATION_LANDSCAPE_LEFT, {20, 10, 50, 100}, 0},
      {ORIENTATION_LANDSCAPE_RIGHT, {410, 210, 50, 100}, 0},
      {7, {410, 210, 50, 100}, 1},  // unknown: taken as landscape right
  };
  for (const Case& c : cases) {
    // Made anew in each round, because the orientation is part of the case.
    ScopedScreen screen(320, 480, c.orientation);
    AssertionCapture reports;
    setScissorRectangle(10, 20, 100, 50);
    std::array<GLint, 4> box{};
    gl().getIntegerv(GL_SCISSOR_BOX, box.data());
    EXPECT_EQ(box, c.box) << c.orientation;
    EXPECT_EQ(reports.count(), c.reports) << c.orientation;
  }
}

// --- Pixels -------------------------------------------------------------------------

class GLDrawerPixels : public ::testing::Test {
protected:
  // A fatal failure in SetUp keeps the test body from running, so no test draws without a context.
  void SetUp() override { ASSERT_TRUE(context.ready()) << context.error(); }

  GLTestContext context;
};

// An 8 x 8 texture whose texel (x, y) has red 32x and green 32y.
GLuint makeCoordinateTexture() {
  // Each texel has its own colour, so a pixel tells which texel it came from. The largest value,
  // 32 * 7 = 224, still fits a byte.
  std::vector<std::uint8_t> texels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      texels.insert(texels.end(),
                    {static_cast<std::uint8_t>(32 * x), static_cast<std::uint8_t>(32 * y), 0, 255});
    }
  }
  GLuint name = 0;
  gl().genTextures(1, &name);
  gl().bindTexture(GL_TEXTURE_2D, name);
  // Nearest filtering gives texels unmixed, so colours can be compared exactly. The minifying
  // filter has to be set in any case: its default wants mipmaps, and this texture has one level
  // only.
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return name;
}

TEST_F(GLDrawerPixels, TilingRepeatsTheSourceAndCutsTheLastCellsFromItsTopLeft) {
  const GLuint texture = makeCoordinateTexture();
  // Cells of 8 x 8 fill an area of 20 x 12: columns 8, 8 and 4 wide, rows 8 and 4 high.
  drawImageTiled(texture, 1 / 8.0f, 1 / 8.0f, {0, 0, 8, 8}, 4, 4, 20, 12);
  const RgbaImage image = context.pixels();
  for (int y = 0; y < 20; ++y) {
    // The scan goes four pixels past the right and bottom edges, so a last cell drawn whole
    // instead of cut would be seen.
    for (int x = 0; x < 28; ++x) {
      const bool inside = x >= 4 && x < 24 && y >= 4 && y < 16;
      // The remainder starts again at texel 0 in each cell: pixel (22, 13) is 18 right and 9 down
      // from the corner, so it shows texel (2, 1), which is (64, 32, 0).
      const Rgba expected =
          inside ? Rgba{32 * ((x - 4) % 8), 32 * ((y - 4) % 8), 0, 255} : Rgba{0, 0, 0, 255};
      ASSERT_TRUE(near(pixelAt(image, x, y), expected, 0)) << x << ", " << y;
    }
  }
  gl().deleteTextures(1, &texture);
}

// A quad of an atlas drawn magnified twice and repeated down a column, with
// pictures of other colours around it in the atlas: filtered linearly, as
// magnified pictures are, no seam between the cells takes in their colour.
TEST_F(GLDrawerPixels, MagnifiedTilesTakeInNoColourAroundTheirQuad) {
  // Rows 0-1 red, 2-5 green (the quad), 6-7 blue.
  std::vector<std::uint8_t> texels;
  for (int y = 0; y < 8; ++y) {
    const std::uint8_t red = y < 2 ? 255 : 0;
    const std::uint8_t green = y >= 2 && y < 6 ? 255 : 0;
    const std::uint8_t blue = y >= 6 ? 255 : 0;
    for (int x = 0; x < 8; ++x) texels.insert(texels.end(), {red, green, blue, 255});
  }
  GLuint texture = 0;
  gl().genTextures(1, &texture);
  gl().bindTexture(GL_TEXTURE_2D, texture);
  // Linear filtering mixes neighbouring texels, so a sample at the quad's top or bottom edge could
  // take in red or blue. With nearest filtering the test would prove little.
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  // In drawing units the quad is 16 x 8 at (0, 4); four cells, 32 high.
  drawImageTiled(texture, 1 / 16.0f, 1 / 16.0f, {0, 4, 16, 8}, 0, 0, 16, 32, 2);
  const RgbaImage image = context.pixels();
  for (int y = 0; y < 32; ++y) {
    // Colours do not change along a row of the texture, so one column is enough; it crosses the
    // seams at rows 8, 16 and 24.
    const Rgba p = pixelAt(image, 8, y);
    EXPECT_TRUE(near(p, Rgba{0, 255, 0, 255}, 2)) << y << ": " << p.r << " " << p.g << " " << p.b;
  }
  gl().deleteTextures(1, &texture);
}

// A 1 x 1 texture of one colour, not premultiplied.
GLuint makeColourTexture(std::array<std::uint8_t, 4> rgba) {
  GLuint name = 0;
  gl().genTextures(1, &name);
  gl().bindTexture(GL_TEXTURE_2D, name);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl().texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return name;
}

// The 8 x 8 square at the origin, as two triangles.
constexpr float kSquare[] = {0, 0, 8, 0, 0, 8, 8, 8};
// Corner by corner these span the whole texture, so an 8 x 8 texture lands with one texel on each
// pixel.
constexpr float kSquareTexels[] = {0, 0, 1, 0, 0, 1, 1, 1};
// The corners run top left, top right, bottom left, bottom right; the two triangles share the
// diagonal from 1 to 2.
constexpr GLushort kSquareTriangles[] = {0, 1, 2, 2, 1, 3};

// A picture laid over another through triangles shows the one beneath by
// one less its alpha, in one pass that leaves blending as it was; what is
// drawn next is drawn as if it had not been (the second unit off, the
// first modulating).
TEST_F(GLDrawerPixels, APictureLaidOverAnotherShowsItBeneathByOneLessItsAlpha) {
  const GLuint beneath = makeCoordinateTexture();
  // The ends show one picture alone, and 128 shows a mix of both.
  for (const std::uint8_t alpha : {0, 128, 255}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    const GLuint over = makeColourTexture({255, 128, 64, alpha});
    context.clear(0, 0, 0, 1);
    drawImageUnderImage(beneath, over, kSquare, kSquareTexels, kSquareTexels, kSquareTriangles, 6);
    const RgbaImage image = context.pixels();
    const float a = alpha / 255.0f;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Expected channel after the mix. At alpha 128, red 255 over the 128 of column 4 gives 255
        // * 128/255 + 128 * 127/255 = 191.75, rounded to 192.
        const auto laid = [a](int c, int under) {
          return static_cast<int>(std::lround(c * a + under * (1 - a)));
        };
        const Rgba expected{laid(255, 32 * x), laid(128, 32 * y), laid(64, 0), 255};
        ASSERT_TRUE(near(pixelAt(image, x, y), expected, 2)) << x << ", " << y;
      }
    }
    gl().deleteTextures(1, &over);
  }
  EXPECT_TRUE(gl().isEnabled(GL_BLEND));
  const GLuint plain = makeColourTexture({10, 20, 30, 255});
  // White leaves the texture's colours as they are under modulation, so a second unit left on, or
  // a changed combine mode, would show as a difference from (10, 20, 30).
  gl().color4f(1, 1, 1, 1);
  drawImage(plain, Quad2D{0, 0, 1, 0, 0, 1, 1, 1}, 0, 0, 8, 8);
  EXPECT_TRUE(near(pixelAt(context.pixels(), 4, 4), Rgba{10, 20, 30, 255}, 0));
  gl().deleteTextures(1, &plain);
  gl().deleteTextures(1, &beneath);
}

// A picture of colours not premultiplied is laid premultiplied by its alpha
// and times the colour in force, through the blend function in force.
TEST_F(GLDrawerPixels, AStraightPictureIsLaidPremultipliedTimesTheColour) {
  const GLuint picture = makeColourTexture({255, 128, 64, 128});
  context.clear(0.5f, 0.5f, 0.5f, 1);
  // The function for premultiplied sources: the source is added as it is, and the background keeps
  // one less the source's alpha. Colours passed on unmultiplied would come out too bright.
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().color4f(0.5f, 0.5f, 0.5f, 0.5f);
  drawStraightImageTriangles(picture, kSquare, kSquareTexels, kSquareTriangles, 6);
  gl().color4f(1, 1, 1, 1);
  const float a = 128 / 255.0f * 0.5f;
  // The colour's alpha halves the picture's 128/255 to about 0.25. Green then gives 128 * 128/255
  // * 0.5 = 32.1, plus 127.5 * 0.75 = 95.5 of the background, about 128.
  const auto laid = [a](int c) {
    return static_cast<int>(std::lround(c * (128 / 255.0f) * 0.5f + 127.5f * (1 - a)));
  };
  EXPECT_TRUE(near(pixelAt(context.pixels(), 4, 4), Rgba{laid(255), laid(128), laid(64), 255}, 2));
  gl().deleteTextures(1, &picture);
}

TEST_F(GLDrawerPixels, AntialiasedArcPaintsItsBandWithSoftEdges) {
  gl().disable(GL_TEXTURE_2D);
  // The lower half (y grows downwards) of a band from radius 16 to 20.
  drawAntialiasedCurve2(32, 32, 20, 0, kPi, 31, 4, kWhite);
  const RgbaImage image = context.pixels();

  // The arc is white on black, so red alone tells solid, soft and untouched pixels apart.
  const auto solid = [](Rgba p) { return p.r == 255; };
  const auto partial = [](Rgba p) { return p.r > 0 && p.r < 255; };
  // The solid half band covers pi / 2 (20² - 16²) = 226 pixels; with its
  // fringes the painted half ring reaches out to 22 and in to 15 (406 pixels).
  EXPECT_NEAR(countPixels(image, solid), 226, 25);
  EXPECT_NEAR(countPixels(image, painted), 406, 40);
  EXPECT_GT(countPixels(image, partial), 100);
  // 18 is the middle of the band from 16 to 20, straight below the centre, so no fringe reaches
  // it.
  EXPECT_TRUE(solid(pixelAt(image, 32, 32 + 18)));
  EXPECT_TRUE(partial(pixelAt(image, 32, 32 + 21))) << "outer fringe";
  EXPECT_FALSE(painted(pixelAt(image, 32, 32 - 18))) << "the upper half is not drawn";
  EXPECT_FALSE(painted(pixelAt(image, 32, 32 + 10))) << "inside the band";
}

TEST_F(GLDrawerPixels, CircleIntersectionDrawsOnlyWhenTheCirclesCross) {
  // The distance d between the centres decides. The circles cross when d lies strictly between the
  // difference and the sum of the radii: 24 is between 0 and 32. Touching does not count: 32
  // equals the sum 16 + 16, and 14 equals the difference 20 - 6. At 40 the circles are apart, and
  // at 4 one lies inside the other.
  struct Case {
    const char* name;
    float x2, r1, r2;
    bool draws;
  };
  // Circle 1 is centred at (20, 32), circle 2 at (x2, 32).
  const Case cases[] = {
      {"crossing", 44, 16, 16, true},
      {"touching from outside", 52, 16, 16, false},
      {"apart", 60, 16, 16, false},
      {"circle 2 inside circle 1", 24, 20, 6, false},
      {"circle 2 inside, touching", 34, 20, 6, false},
      {"circle 1 inside circle 2", 24, 6, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssertionCapture reports;
    context.clear(0, 0, 0, 1);
    gl().disable(GL_TEXTURE_2D);
    drawCircleIntersection(20, 32, c.r1, c.x2, 32, c.r2, 3, 15, kWhite);
    const RgbaImage image = context.pixels();
    EXPECT_EQ(countPixels(image, painted) > 0, c.draws);
    // Circles that do not cross are ordinary input: nothing is drawn, and nothing is reported
    // either.
    EXPECT_EQ(reports.count(), 0);
  }
}

TEST_F(GLDrawerPixels, CrossingArcLiesOnCircle2InsideCircle1) {
  gl().disable(GL_TEXTURE_2D);
  drawCircleIntersection(20, 32, 16, 44, 32, 16, 3, 15, kWhite);
  const RgbaImage crossing = context.pixels();
  for (int y = 0; y < crossing.height; ++y) {
    for (int x = 0; x < crossing.width; ++x) {
      if (!painted(pixelAt(crossing, x, y))) {
        continue;
      }
      // Distances are taken from the middle of the pixel, not from its corner.
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      EXPECT_LE(distance(px, py, 20, 32), 16 + 3) << x << ", " << y;
      // The band is 3 wide and runs inwards from radius 16, so its middle is at 14.5. The 3.5
      // allowed is half the width plus 2 for the soft fringe.
      EXPECT_NEAR(distance(px, py, 44, 32), 16 - 1.5f, 3.5f) << x << ", " << y;
    }
  }
}

TEST_F(GLDrawerPixels, ScissorKeepsPixelsOutsideTheRectangleUnchanged) {
  // The scissor box is worked out from the screen's size and orientation, so the screen has to
  // match the 64 x 64 canvas for the pixels to line up.
  ScopedScreen screen(64, 64);
  context.clear(0, 0, 1, 1);
  gl().disable(GL_TEXTURE_2D);
  gl().enable(GL_SCISSOR_TEST);
  setScissorRectangle(10, 20, 30, 15);
  drawSolidRectangle(0, 0, 64, 64, RGBAColor{1, 0, 0, 1});
  gl().disable(GL_SCISSOR_TEST);

  const RgbaImage image = context.pixels();
  const auto red = [](Rgba p) { return near(p, Rgba{255, 0, 0, 255}, 0); };
  const auto blue = [](Rgba p) { return near(p, Rgba{0, 0, 255, 255}, 0); };
  // The box names the last pixels inside: 10 + 30 - 1 = 39 and 20 + 15 - 1 = 34. Together with the
  // count below it shows a rectangle without gaps.
  EXPECT_EQ(boundingBox(image, red), (PixelBox{10, 20, 39, 34}));
  EXPECT_EQ(countPixels(image, red), 30 * 15);
  EXPECT_EQ(countPixels(image, blue), 64 * 64 - 30 * 15);
}

TEST_F(GLDrawerPixels, PointSizeIsOneAgainAfterAPoint) {
  gl().disable(GL_TEXTURE_2D);
  drawPoint(20, 20, 5, kWhite);
  // Starts at a value other than 1, so the 1 expected below must have come from GL.
  GLfloat size = 0;
  gl().getFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, 1.0f);
  const RgbaImage image = context.pixels();
  // A point of size 5 covers a square of 5 x 5 pixels.
  EXPECT_EQ(countPixels(image, painted), 25);
}

}  // namespace
