/*
 * Tests how an element tree draws, in two ways. The first half swaps in a recorder for the GL
 * calls and counts them, to show that state is touched when needed and which of it is restored.
 * The second half draws red and blue rectangles in a real GL context and reads the pixels back, to
 * show where pivots, skews, parent transforms and blending modes put the colour. Both halves set
 * fields on elements directly and then call draw().
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "support/GLTestContext.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ElementProbe.h"
#include "tillerkit/visual/RectangleElement.h"

namespace {

using Color = std::array<GLfloat, 4>;
const Color kWhite{1, 1, 1, 1};

// --- GL state left behind (recorder) ----------------------------------------------

class ElementGLState : public ::testing::Test {
protected:
  GLRecorder recorder;
  // Built from the recorder, so it has to be declared after it: members are destroyed in reverse
  // order, and the recorder must outlive the scope that uses it.
  ScopedGL scoped{recorder};
};

TEST_F(ElementGLState, AnUntransformedUntintedTreeTouchesNoState) {
  Ref<BaseElement> root = create<BaseElement>();
  root->addChild(create<BaseElement>());
  root->draw();
  // An element with default values skips matrix, colour and blend calls entirely, and so does its
  // child.
  EXPECT_EQ(recorder.count("pushMatrix"), 0);
  EXPECT_EQ(recorder.count("color4f"), 0);
  EXPECT_EQ(recorder.count("blendFunc"), 0);
}

TEST_F(ElementGLState, ATranslationAlonePushesNoPivot) {
  Ref<BaseElement> e = create<BaseElement>();
  e->translateX = 3;
  e->draw();
  EXPECT_EQ(recorder.count("pushMatrix"), 1);
  // Scaling or turning about a pivot would need further translations to the pivot and back; a
  // count of one shows that none are made. The depth of 1 afterwards is the base matrix alone, so
  // the push was undone.
  EXPECT_EQ(recorder.count("translatef"), 1);
  EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
}

// Each parent has every transform and a tint; a probe child notes the matrix
// depth and colour it is drawn with.
struct PassCase {
  bool passTransformations;
  bool passColor;
  // Matrix stack depth while the child draws: 1 is the base, 2 means the parent's matrix is still
  // pushed.
  int childDepth;
  Color childColor;
};

void PrintTo(const PassCase& c, std::ostream* os) {
  *os << "transformations " << c.passTransformations << " colour " << c.passColor;
}

class PassingToChilds : public ElementGLState, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassingToChilds, ChildsSeeOnlyWhatIsPassedAndEverythingIsUndone) {
  const PassCase& c = GetParam();
  Ref<BaseElement> parent = create<BaseElement>();
  // Rotation, scale, skew and translation are all set, yet the expected depth is at most 2: one
  // pushed matrix holds them all.
  parent->rotation = 30;
  parent->setScale(2);
  parent->skewX = 0.5f;
  parent->translateY = 4;
  parent->color = RGBAColor{1, 0, 0, 0.5f};
  parent->blendingMode = BLENDING_ADDITIVE;
  parent->passTransformationsToChilds = c.passTransformations;
  parent->passColorToChilds = c.passColor;
  Ref<ElementProbe> child = create<ElementProbe>(nullptr, "c");
  int depth = 0;
  Color color{};
  // The state has to be sampled while the child draws, because the parent restores matrix and
  // colour before draw() returns.
  child->onDraw = [&](ElementProbe&) {
    depth = recorder.matrixDepth(GL_MODELVIEW);
    color = recorder.currentColor();
  };
  parent->addChild(child);

  parent->draw();

  EXPECT_EQ(depth, c.childDepth);
  EXPECT_EQ(color, c.childColor);
  EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
  EXPECT_EQ(recorder.currentColor(), kWhite);
  // One call in total: the parent's additive mode is set, and no second call puts an earlier mode
  // back, unlike the matrix and the colour.
  EXPECT_EQ(recorder.count("blendFunc"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PassingToChilds,
                         ::testing::Values(PassCase{true, true, 2, Color{1, 0, 0, 0.5f}},
                                           PassCase{false, true, 1, Color{1, 0, 0, 0.5f}},
                                           PassCase{true, false, 2, kWhite},
                                           PassCase{false, false, 1, kWhite}));

// --- Pixels --------------------------------------------------------------------------

class ElementPixels : public ::testing::Test {
protected:
  // A failed ASSERT here makes the test framework skip the test body, so no test draws without a
  // context.
  void SetUp() override { ASSERT_TRUE(context.ready()) << context.error(); }

  GLTestContext context;
};

const Rgba kRed{255, 0, 0, 255};
// Zero tolerance: a pixel blended at an edge does not count as red.
bool red(Rgba p) { return near(p, kRed, 0); }

Ref<RectangleElement> redSquare(float x, float y, float side) {
  Ref<RectangleElement> r = create<RectangleElement>();
  r->setPosition({x, y});
  r->setSize({side, side});
  r->color = RGBAColor{1, 0, 0, 1};
  return r;
}

struct PivotCase {
  const char* what;
  std::function<void(BaseElement&)> setUp;
  // First and last covered pixel, both inclusive: the untouched square would be 20, 20, 29, 29.
  PixelBox box;
};

void PrintTo(const PivotCase& c, std::ostream* os) { *os << c.what; }

class TransformPivots : public ElementPixels, public ::testing::WithParamInterface<PivotCase> {};

// A 10 by 10 square at (20, 20); its centre is (25, 25).
TEST_P(TransformPivots, TheSquareLandsWhereItsPivotSays) {
  Ref<RectangleElement> square = redSquare(20, 20, 10);
  GetParam().setUp(*square);

  square->draw();

  const RgbaImage image = context.pixels();
  EXPECT_EQ(boundingBox(image, red), GetParam().box) << GetParam().what;
}

// The rotation centre is an offset from the element's centre, so 5, 5 puts the pivot at (30, 30).
// Scaling by 2 about 25 takes the edges 20 and 30 to 15 and 35, pixels 15 to 34; about 30 it takes
// them to 10 and 30, pixels 10 to 29. A quarter turn about the lower right corner swings the
// square to the right of it, to x 30 to 39.
INSTANTIATE_TEST_SUITE_P(
    Table, TransformPivots,
    ::testing::Values(
        PivotCase{"scale about the centre", [](BaseElement& e) { e.setScale(2); },
                  PixelBox{15, 15, 34, 34}},
        PivotCase{"scale about the offset pivot (30, 30)",
                  [](BaseElement& e) {
                    e.setScale(2);
                    e.rotationCenterX = 5;
                    e.rotationCenterY = 5;
                  },
                  PixelBox{10, 10, 29, 29}},
        PivotCase{"scale about the centre despite the pivot",
                  [](BaseElement& e) {
                    e.setScale(2);
                    e.rotationCenterX = 5;
                    e.rotationCenterY = 5;
                    e.scaleInRotationCenter = false;
                  },
                  PixelBox{15, 15, 34, 34}},
        PivotCase{"quarter turn about (30, 30)",
                  [](BaseElement& e) {
                    e.rotation = 90;
                    e.rotationCenterX = 5;
                    e.rotationCenterY = 5;
                  },
                  PixelBox{30, 20, 39, 29}},
        PivotCase{"translation, then scale about the centre",
                  [](BaseElement& e) {
                    // The scale applies to the translation too: the scaled box 15 to 34 moves by 2
                    // * 5 = 10, to 25 to 44, whichever field is set first.
                    e.translateX = 5;
                    e.setScale(2);
                  },
                  PixelBox{25, 15, 44, 34}},
        PivotCase{"anchored by its centre", [](BaseElement& e) { e.setAnchors(CENTER); },
                  PixelBox{15, 15, 24, 24}}));

// x' = x - skewX * y and y' = y - skewY * x about the centre (25, 25): the
// top edge of the square moves right, its left edge moves down.
TEST_F(ElementPixels, SkewShearsAboutThePivot) {
  Ref<RectangleElement> square = redSquare(20, 20, 10);
  square->skewX = 1;
  square->draw();
  RgbaImage image = context.pixels();
  // Row 20 has its middle 4.5 above the centre and shifts right by 4.5, covering about 24.5 to
  // 34.5; row 29 shifts left by the same amount, to 15.5 to 25.5. Each pair of probes takes one
  // pixel inside the shifted row and one that only an unskewed square would cover.
  EXPECT_TRUE(red(pixelAt(image, 33, 20)));
  EXPECT_FALSE(red(pixelAt(image, 21, 20)));
  EXPECT_TRUE(red(pixelAt(image, 16, 29)));
  EXPECT_FALSE(red(pixelAt(image, 28, 29)));

  // Without the clear, red from the first skew would still be there to satisfy or upset the second
  // set of probes.
  context.clear(0, 0, 0, 1);
  square->skewX = 0;
  square->skewY = 1;
  square->draw();
  image = context.pixels();
  EXPECT_TRUE(red(pixelAt(image, 20, 33)));
  EXPECT_FALSE(red(pixelAt(image, 20, 21)));
  EXPECT_TRUE(red(pixelAt(image, 29, 16)));
  EXPECT_FALSE(red(pixelAt(image, 29, 28)));
}

TEST_F(ElementPixels, ChildsAreDrawnInsideTheParentsTransformWhenPassed) {
  Ref<BaseElement> parent = create<BaseElement>();
  parent->setPosition({10, 10});
  parent->setSize({20, 20});
  parent->setScale(2);  // about (20, 20)
  Ref<RectangleElement> child = redSquare(0, 0, 5);
  child->setAnchorParentAnchor(LEFT | TOP, LEFT | TOP);
  parent->addChild(child);

  parent->draw();
  // The child's edges at 10 and 15 map to 0 and 10 when doubled about 20, which gives pixels 0 to
  // 9.
  EXPECT_EQ(boundingBox(context.pixels(), red), (PixelBox{0, 0, 9, 9}));

  context.clear(0, 0, 0, 1);
  // The child loses the scale but keeps its place at the parent's corner (10, 10), since anchoring
  // is worked out from the parent's position and not through the matrix.
  parent->passTransformationsToChilds = false;
  parent->draw();
  EXPECT_EQ(boundingBox(context.pixels(), red), (PixelBox{10, 10, 14, 14}));
}

TEST_F(ElementPixels, BlendingModeAddsOrCovers) {
  Ref<BaseElement> root = create<BaseElement>();
  root->addChild(redSquare(0, 0, 20));
  Ref<RectangleElement> blue = create<RectangleElement>();
  blue->setPosition({10, 0});
  blue->setSize({20, 20});
  blue->color = RGBAColor{0, 0, 1, 1};
  blue->blendingMode = BLENDING_ADDITIVE;
  root->addChild(blue);

  root->draw();
  // The pixel (15, 10) lies in the overlap, x 10 to 19, where blue is added to red.
  EXPECT_TRUE(near(pixelAt(context.pixels(), 15, 10), Rgba{255, 0, 255, 255}, 0));

  blue->blendingMode = BLENDING_ALPHA;
  // No clear is needed: opaque blue in alpha mode replaces whatever the first draw left at this
  // pixel.
  root->draw();
  EXPECT_TRUE(near(pixelAt(context.pixels(), 15, 10), Rgba{0, 0, 255, 255}, 0));
}

}  // namespace
