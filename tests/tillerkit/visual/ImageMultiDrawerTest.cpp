/*
 * Checks the arrays that a batch of textured quads keeps, and the GL calls its draw makes. Each
 * slot holds four corners and six indices, and the tests follow these through creation, growth by
 * one slot and the upper limit. The drawing tests record the GL calls instead of looking at
 * pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ImageMultiDrawer.h"

namespace {

class ImageMultiDrawerTest : public ::testing::Test {
protected:
  Ref<ImageMultiDrawer> batch(int capacity) {
    return create<ImageMultiDrawer>(Image::create(atlas), capacity);
  }

  // Only quad 0 has an offset, (1, 2), which shows whether mapping adds it: 10 + 1 = 11 and 20 + 2
  // = 22.
  Ref<Texture2D> atlas = makeAtlas(16, 16, {{{0, 0, 4, 4}, {1, 2}}, {{4, 0, 8, 8}, {}}});
};

// Slot n uses corners 4n to 4n + 3, so slot 1 starts at 4.
TEST_F(ImageMultiDrawerTest, EachSlotIsTwoTrianglesOfItsFourCorners) {
  Ref<ImageMultiDrawer> b = batch(2);
  EXPECT_EQ(b->indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5}));
  EXPECT_EQ(b->vertices[1], Quad2D{});
}

TEST_F(ImageMultiDrawerTest, MappingOnePastTheEndGrowsByOneSlotAndKeepsTheOthers) {
  Ref<ImageMultiDrawer> b = batch(2);
  b->mapTextureQuadAtXYAtIndex(0, 10, 20, 1);
  b->mapTextureQuadAtXYAtIndex(1, 0, 0, 2);
  EXPECT_EQ(b->totalQuads, 3);
  EXPECT_EQ(b->vertices[1], makeQuad2D(11, 22, 4, 4));
  EXPECT_EQ(b->texCoordinates[1], atlas->quads[0]);
  EXPECT_EQ(b->vertices[2], makeQuad2D(0, 0, 8, 8));
  ASSERT_EQ(b->indices.size(), 18u);
  EXPECT_EQ(std::vector<uint16_t>(b->indices.begin() + 12, b->indices.end()),
            (std::vector<uint16_t>{8, 9, 10, 11, 10, 9}));
}

// The last slot's highest corner is 65535, so 65536 / 4 = 16384 slots fit. A larger requested
// capacity is cut to that limit.
TEST_F(ImageMultiDrawerTest, ABatchNeverGrowsPastWhatSixteenBitIndicesReach) {
  Ref<ImageMultiDrawer> b = batch(ImageMultiDrawer::kMaxQuads);
  EXPECT_EQ(b->indices.back(), 65535 - 2);
  EXPECT_EQ(b->indices[b->indices.size() - 3], 65535);
  AssertionCapture reports;
  // One past the end, where a smaller batch would grow.
  b->setTextureQuadAtVertexQuadAtIndex(Quad2D{}, Quad2D{}, ImageMultiDrawer::kMaxQuads);
  EXPECT_EQ(b->totalQuads, ImageMultiDrawer::kMaxQuads);
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{"Assert", "setTextureQuad: Invalid index"}));

  Ref<ImageMultiDrawer> tooBig = batch(ImageMultiDrawer::kMaxQuads + 1);
  EXPECT_EQ(tooBig->totalQuads, ImageMultiDrawer::kMaxQuads);
}

struct DrawCase {
  int numberOfQuadsToDraw;
  int drawCalls;
};

class BatchDrawCalls : public ImageMultiDrawerTest,
                       public ::testing::WithParamInterface<DrawCase> {};

// A negative count still draws, zero makes no call, and 500 exceeds the 50 slots yet needs one
// call. The matrix depth must return to 1 even when nothing is drawn.
TEST_P(BatchDrawCalls, AtMostOneCallAndTheMatrixIsBalanced) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  Ref<ImageMultiDrawer> b = batch(50);
  b->numberOfQuadsToDraw = GetParam().numberOfQuadsToDraw;
  b->draw();
  EXPECT_EQ(recorder.drawCalls(), GetParam().drawCalls);
  EXPECT_EQ(recorder.count("drawElements"), GetParam().drawCalls);
  EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchDrawCalls,
                         ::testing::Values(DrawCase{-1, 1}, DrawCase{0, 0}, DrawCase{7, 1},
                                           DrawCase{500, 1}));

}  // namespace
