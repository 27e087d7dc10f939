/*
 * Checks how quad geometry is looked up by resource id and how an Image takes its size from a
 * quad. The fixture registers a trimmed atlas and a texture without quads in a fake resource
 * manager, and the free functions and Image factories reach them through those ids. Bad input is
 * expected to be reported and to give a zero or null result, so the tests set up an
 * AssertionCapture before such calls and count what it collects.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/Image.h"

namespace {

constexpr int kRes = 7;
constexpr int kPlainRes = 8;

// A 100 x 80 uncut picture trimmed into three quads.
class ImageTest : public ::testing::Test {
protected:
  ImageTest() {
    atlas = makeAtlas(
        64, 32, {{{0, 0, 25, 10}, {4, 6}}, {{32, 0, 20, 20}, {40, 30}}, {{0, 16, 7, 5}, {90, 70}}});
    // Quad index -1 and restored cut transparency both measure against this size, not against the
    // 64 x 32 atlas.
    atlas->preCutSize = Vector{100, 80};
    resources.add(kRes, atlas);
    resources.add(kPlainRes, makeAtlas(16, 8, {}));
  }

  // Hands the document back through keep so that it outlives this call; a second call with the
  // same variable replaces the first document.
  static Ref<XMLNode> layoutNode(const std::string& xml, Ref<XMLDocument>& keep) {
    keep = create<XMLDocument>();
    keep->parseData(xml);
    return keep->root();
  }

  FakeResourceMgr resources;
  Ref<Texture2D> atlas;
};

TEST_F(ImageTest, QuadCentreRoundsHalfSizesUp) {
  EXPECT_EQ(getQuadSize(kRes, 0), (Vector{25, 10}));
  // Quad 0 starts at (4, 6) and is 25 wide, so its centre is 4 + 13 = 17 across and 6 + 5 = 11
  // down.
  EXPECT_EQ(getQuadCenter(kRes, 0), (Vector{17, 11}));
  EXPECT_EQ(getRelativeQuadOffset(kRes, 0, 1), (Vector{36, 24}));
}

// The expected vector leads from the align1 point of q1 to the align2 point of q2; a quad index of
// -1 stands for the whole uncut picture.
struct RelativeCase {
  int q1, align1, q2, align2;
  Vector expected;
};

// gtest finds this by argument-dependent lookup and prints a failing case with it instead of the
// struct's raw bytes.
void PrintTo(const RelativeCase& c, std::ostream* os) {
  *os << c.q1 << "/" << c.align1 << " -> " << c.q2 << "/" << c.align2;
}

class RelativeOffsetEx : public ImageTest, public ::testing::WithParamInterface<RelativeCase> {};

TEST_P(RelativeOffsetEx, GoesFromOneAlignPointToTheOther) {
  const RelativeCase& c = GetParam();
  EXPECT_EQ(getRelativeQuadOffsetEx(kRes, c.q1, c.align1, c.q2, c.align2), c.expected);
}

// In the third case the corner of the uncut picture is (100, 80) and that of quad 2 is (90 + 7, 70
// + 5) = (97, 75), which gives (-3, -5).
INSTANTIATE_TEST_SUITE_P(
    Cases, RelativeOffsetEx,
    ::testing::Values(
        // The centred quad sits at the centre of the uncut picture.
        RelativeCase{-1, CENTER, 1, CENTER, {0, 0}},
        RelativeCase{-1, LEFT | TOP, 1, LEFT | TOP, {40, 30}},
        RelativeCase{-1, RIGHT | BOTTOM, 2, RIGHT | BOTTOM, {-3, -5}},
        // Odd sizes: the half of 25 is 13, of 5 is 3.
        RelativeCase{0, CENTER, 2, HCENTER | BOTTOM, {90 + 4 - 17, 70 + 5 - 11}},
        RelativeCase{1, RIGHT | TOP, 0, LEFT | VCENTER, {4 - 60, 6 + 5 - 30}}));

TEST_F(ImageTest, PlacingWithAnchorsSetsThemOnlyWhenAsked) {
  Ref<BaseElement> e = create<BaseElement>();
  e->anchor = BOTTOM;
  e->parentAnchor = NO_PARENT_ANCHOR;
  setElementPositionWithRelativeQuadOffsetEx(e, kRes, -1, CENTER, 1, CENTER, false);
  EXPECT_EQ(e->position(), (Vector{0, 0}));
  EXPECT_EQ(e->anchor, BOTTOM);
  EXPECT_EQ(e->parentAnchor, NO_PARENT_ANCHOR);
  // The first alignment becomes the parent anchor and the second the element's own; the right edge
  // of quad 1 is at 40 + 20 = 60.
  setElementPositionWithRelativeQuadOffsetEx(e, kRes, -1, LEFT | TOP, 1, RIGHT | TOP, true);
  EXPECT_EQ(e->position(), (Vector{60, 30}));
  EXPECT_EQ(e->parentAnchor, LEFT | TOP);
  EXPECT_EQ(e->anchor, RIGHT | TOP);

  setElementPositionWithQuadCenter(e, kRes, 0);
  EXPECT_EQ(e->position(), (Vector{17, 11}));
  EXPECT_EQ(e->anchor, CENTER);
}

TEST_F(ImageTest, BadQuadsAndMissingResourcesAreReportedAndGiveZero) {
  AssertionCapture reports;
  EXPECT_EQ(getQuadOffset(kRes, 3), (Vector{}));
  // Here -1 is a bad index, although the relative offset functions accept it as the uncut picture.
  EXPECT_EQ(getQuadSize(kRes, -1), (Vector{}));
  EXPECT_EQ(getRelativeQuadOffsetEx(kRes, 0, CENTER, 5, CENTER), (Vector{}));
  EXPECT_EQ(getQuadCenter(99, 0), (Vector{}));
  setElementPositionWithQuadOffset(nullptr, kRes, 0);
  EXPECT_EQ(reports.count(), 5);
  EXPECT_FALSE(Image::createWithResID(99));
}

TEST_F(ImageTest, ATextureWithoutQuadsIsDrawnWholeAtItsRealSize) {
  AssertionCapture reports;
  Ref<Image> image = Image::createWithResID(kPlainRes);
  EXPECT_EQ(image->quadToDraw, -1);
  EXPECT_EQ(image->size(), (Vector{16, 8}));
  image->setDrawQuad(0);
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(image->quadToDraw, -1);
}

TEST_F(ImageTest, RestoredCutTransparencyKeepsTheUncutSize) {
  Ref<Image> image = Image::createWithResIDQuad(kRes, 1);
  EXPECT_EQ(image->size(), (Vector{20, 20}));
  image->doRestoreCutTransparency();
  EXPECT_EQ(image->size(), (Vector{100, 80}));
  image->setDrawQuad(2);
  // Without the restored transparency, quad 2 would have made the image 7 x 5.
  EXPECT_EQ(image->size(), (Vector{100, 80}));

  // Without an uncut size nothing changes.
  Ref<Image> plain = Image::create(makeAtlas(8, 8, {{{0, 0, 3, 4}, {}}}));
  plain->doRestoreCutTransparency();
  EXPECT_FALSE(plain->restoreCutTransparency);
  EXPECT_EQ(plain->size(), (Vector{3, 4}));
}

TEST_F(ImageTest, DrawQuadActionSwitchesTheQuad) {
  Ref<Image> image = Image::createWithResID(kRes);
  EXPECT_TRUE(image->handleAction(ActionData{ACTION_SET_DRAWQUAD, 2, 0}));
  EXPECT_EQ(image->getDrawQuad(), 2);
  EXPECT_EQ(image->size(), (Vector{7, 5}));
  EXPECT_TRUE(image->handleAction(ActionData{ACTION_SET_VISIBLE, 0, 0}));
  EXPECT_FALSE(image->visible);
  EXPECT_FALSE(image->handleAction(ActionData{"ACTION_UNKNOWN", 0, 0}));
}

TEST_F(ImageTest, LayoutQuadIsStoredWithoutResizing) {
  Ref<XMLDocument> doc;
  Ref<BaseElement> e = Image::createFromXML(layoutNode("<Image src='7' quadToDraw='2'/>", doc));
  auto* image = dynamic_cast<Image*>(e.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->quadToDraw, 2);
  // This is still the size of quad 0; going through setDrawQuad would have given the 7 x 5 of quad
  // 2.
  EXPECT_EQ(image->size(), (Vector{25, 10}));

  AssertionCapture reports;
  EXPECT_FALSE(Image::createFromXML(layoutNode("<Image quadToDraw='2'/>", doc)));
  ASSERT_EQ(reports.count(), 1);
  EXPECT_EQ(reports.messages()[0], "XML error: no attribute src, xml stack: Image");
}

}  // namespace
