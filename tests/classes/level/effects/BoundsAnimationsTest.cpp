/*
 * Builds one frame of 200 by 100 and checks its eight children by index: first the four corners,
 * then the left, right, top and bottom edges. The expected places and lengths are worked out from
 * the corner quad's own offset and size, so they hold for whatever art is loaded.
 */
#include "classes/level/effects/BoundsAnimations.h"

#include "../objects/LevelObjectsFixture.h"
#include "tillerkit/visual/Image.h"

namespace {

using BoundsAnimationsTest = LevelObjectsTest;

TEST_F(BoundsAnimationsTest, CornersAreMirroredIntoTheFourCornersAndEdgesFillBetween) {
  launch();
  const int R = BoundsAnimations::RESOURCE;
  const Vector o = getQuadOffset(R, BoundsAnimations::CORNER_QUAD);
  const Vector q = getQuadSize(R, BoundsAnimations::CORNER_QUAD);
  // A corner takes up its offset plus its size, and an edge loses that much at both ends. With an
  // offset of 2 and a width of 10, a would be 12, the right corners would sit at 188 and the top
  // edge would be 176 wide.
  const float a = q.x + o.x;
  const float b = q.y + o.y;
  Ref<BaseElement> frame = BoundsAnimations::createWithWidthHeight(200, 100);
  EXPECT_EQ(frame->size(), (Vector{200, 100}));
  ASSERT_EQ(frame->childsCount(), 8);
  struct Corner {
    Vector at;
    float scaleX;
    float scaleY;
  } corners[] = {{{o.x, o.y}, 1, 1},
                 {{200 - q.x - o.x, o.y}, -1, 1},
                 {{o.x, 100 - q.y - o.y}, 1, -1},
                 {{200 - q.x - o.x, 100 - q.y - o.y}, -1, -1}};
  for (int i = 0; i < 4; ++i) {
    BaseElement* part = frame->getChild(i);
    EXPECT_EQ(part->position(), corners[i].at) << i;
    EXPECT_EQ(part->scaleX, corners[i].scaleX) << i;
    EXPECT_EQ(part->scaleY, corners[i].scaleY) << i;
    EXPECT_EQ(part->parentAnchor, LEFT | TOP);
  }
  EXPECT_EQ(frame->getChild(4)->height, 100 - 2 * b);  // left
  EXPECT_EQ(frame->getChild(5)->height, 100 - 2 * b);  // right
  EXPECT_EQ(frame->getChild(5)->scaleX, -1);
  EXPECT_EQ(frame->getChild(6)->width, 200 - 2 * a);  // top
  EXPECT_EQ(frame->getChild(7)->width, 200 - 2 * a);  // bottom
  EXPECT_EQ(frame->getChild(7)->scaleY, -1);
}

}  // namespace
