/*
 * Draws a slot at chosen scroll offsets and reads the pixels back, to check where its child shows
 * over its own fill. SetUp ties the slot to the list, so moving the list's scroll is all that
 * changes between draws.
 */
#include "classes/widgets/MonsterSlot.h"

#include <gtest/gtest.h>

#include <string>

#include "support/GLTestContext.h"
#include "support/ScopedScreen.h"
#include "tillerkit/visual/RectangleElement.h"
#include "tillerkit/visual/ScrollableContainer.h"

namespace {

// A red 20 x 20 window at (40, 10) whose figure is green; it follows a list
// whose scroll shows the figure between 100 and 200.
class MonsterSlotTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without a context.
    ASSERT_TRUE(context.ready()) << context.error();
    slot->c = list.get();
    slot->s = 100;
    slot->e = 200;
    slot->scissorRange = 40;
    slot->setPosition({40, 10});
    slot->setSize({20, 20});
    slot->color = RGBAColor{1, 0, 0, 1};
    Ref<RectangleElement> figure = create<RectangleElement>();
    figure->setSize({20, 20});
    figure->parentAnchor = TOP | LEFT;
    figure->color = RGBAColor{0, 1, 0, 1};
    slot->addChild(figure.get());
  }

  // The window's row 20 after a draw at that scroll: R red, G green.
  std::string rowAtScroll(float scroll) {
    list->setScroll({scroll, 0});
    context.clear(0, 0, 0, 1);
    slot->draw();
    const RgbaImage image = context.pixels();
    std::string row;
    // Samples x = 40, 45, 50 and 55, one letter each; a dot marks a pixel neither strongly green
    // nor red.
    for (int x = 40; x < 60; x += 5) {
      const Rgba p = pixelAt(image, x, 20);
      row += p.g > 200 ? 'G' : p.r > 200 ? 'R' : '.';
    }
    return row;
  }

  // Declared first, so the context is destroyed last, after the elements' Refs.
  GLTestContext context{64, 64};
  ScopedScreen screen{64, 64};
  Ref<ScrollableContainer> list = create<ScrollableContainer>(64, 64, 1000, 64);
  Ref<MonsterSlot> slot = create<MonsterSlot>();
};

TEST_F(MonsterSlotTest, TheFigureShowsThroughABandThatSlidesAgainstTheScroll) {
  EXPECT_EQ(rowAtScroll(150), "GGGG") << "in the middle of the range the band covers the window";
  // Green at 40 and 45, red from 50: the band's right edge lies between 45 and 50.
  EXPECT_EQ(rowAtScroll(170), "GGRR") << "20 further the band has moved 20 to the left";
  EXPECT_EQ(rowAtScroll(99), "RRRR") << "before the range only the window is filled";
  EXPECT_EQ(rowAtScroll(200), "RRRR") << "the range ends before e";
}

}  // namespace
