#include "tillerkit/visual/LineElement.h"

#include <gtest/gtest.h>

#include "support/GLTestContext.h"
#include "tillerkit/visual/RectangleElement.h"

namespace {

// The line runs from the element's top-left corner to (x2, y2) in screen
// points, over the element's children and without its rotation.
TEST(LineElement, LineIsDrawnOverTheChildrenWithoutTheTransform) {
  GLTestContext context;
  ASSERT_TRUE(context.ready()) << context.error();
  Ref<LineElement> line = create<LineElement>();
  line->x = 4.5f;
  line->y = 30.5f;
  line->x2 = 60.5f;
  line->y2 = 30.5f;
  line->setSize({10, 10});
  line->rotation = 90;
  line->color = RGBAColor{1, 0, 0, 1};
  Ref<RectangleElement> child = create<RectangleElement>();
  child->setSize({64, 64});
  child->color = RGBAColor{0, 0, 1, 1};
  line->addChild(child);
  line->draw();

  const RgbaImage image = context.pixels();
  const auto red = [](Rgba p) { return near(p, Rgba{255, 0, 0, 255}, 0); };
  EXPECT_EQ(boundingBox(image, red), (PixelBox{4, 30, 59, 30}));
  EXPECT_TRUE(near(pixelAt(image, 30, 50), Rgba{0, 0, 255, 255}, 0)) << "the child, turned";
}

}  // namespace
