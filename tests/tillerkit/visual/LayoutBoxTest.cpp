/*
 * Checks the running position with which VBox and HBox stack their children, and the box size
 * derived from it. Each added child is placed at that position, which then moves on by the child's
 * size and the box's gap, while the box's height or width leaves out the gap after the last child.
 * Removing a child does not move the others; in the HBox, rearrange computes the stack afresh.
 */
#include <gtest/gtest.h>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/HBox.h"
#include "tillerkit/visual/VBox.h"

namespace {

Ref<BaseElement> sizedBox(float w, float h) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setSize({w, h});
  return e;
}

TEST(VBoxTest, ChildrenHangBelowEachOtherAndTheLastExtraGapIsNotCounted) {
  Ref<VBox> box = create<VBox>(10, HCENTER, 100);
  Ref<BaseElement> first = sizedBox(20, 50);
  box->addChild(first);
  EXPECT_EQ(first->anchor, HCENTER | TOP);
  EXPECT_EQ(first->parentAnchor, HCENTER | TOP);
  Ref<BaseElement> second = sizedBox(20, 30);
  box->addChildWithAdditionalOffset(second, 5);
  EXPECT_EQ(first->y, 0);
  // The first child's 50, the gap of 10 and the extra 5 put the second at 65. It ends at 95, but
  // the height leaves out its extra gap: 50 + 10 + 30 = 90.
  EXPECT_EQ(second->y, 65);
  EXPECT_EQ(box->height, 90);
  EXPECT_EQ(box->width, 100);
  // An earlier extra gap counts once another child follows.
  box->addChild(sizedBox(20, 10));
  EXPECT_EQ(box->height, 115);
}

TEST(VBoxTest, RemovingTheLastChildGivesBackItsHeightButNotItsGap) {
  Ref<VBox> box = create<VBox>(10, LEFT, 100);
  box->addChild(sizedBox(20, 50));
  box->addChild(sizedBox(20, 30));
  box->removeChildWithID(0);  // from the middle: nothing moves
  EXPECT_EQ(box->nextElementY, 100);
  box->removeChildWithID(1);
  // Only the child's 30 is taken off 100, so the next child would start at 70 rather than 60. The
  // height is not recomputed by a removal.
  EXPECT_EQ(box->nextElementY, 70);
  EXPECT_EQ(box->height, 90);
  AssertionCapture reports;
  box->removeChildWithID(1);  // an empty highest slot
  EXPECT_EQ(box->nextElementY, 70);
  EXPECT_EQ(reports.count(), 1);
  box->removeAllChilds();
  EXPECT_EQ(box->nextElementY, 0);
  EXPECT_EQ(box->height, 90);
}

TEST(VBoxTest, ChildrenAddedAtAnIdAreNotStacked) {
  Ref<VBox> box = create<VBox>(10, LEFT, 100);
  Ref<BaseElement> free = sizedBox(20, 50);
  free->y = 7;
  // Adding by id bypasses the stacking, so the child keeps its own y and the running position
  // stays at 0.
  box->addChildWithID(free, 3);
  EXPECT_EQ(free->y, 7);
  EXPECT_EQ(box->nextElementY, 0);
}

TEST(HBoxTest, ChildrenGoRightOfEachOtherAndRearrangeClosesGaps) {
  Ref<HBox> box = create<HBox>(4, VCENTER, 40);
  Ref<BaseElement> first = sizedBox(20, 10);
  Ref<BaseElement> second = sizedBox(30, 10);
  box->addChild(first);
  box->addChild(second);
  EXPECT_EQ(second->anchor, VCENTER | LEFT);
  EXPECT_EQ(first->x, 0);
  EXPECT_EQ(second->x, 24);
  EXPECT_EQ(box->width, 54);
  box->removeChildWithID(0);
  box->rearrange();
  EXPECT_EQ(second->x, 0);
  EXPECT_EQ(box->width, 30);
  box->removeChildWithID(1);
  box->rearrange();
  // With no children the position is 0, and the trailing gap of 4 is still subtracted.
  EXPECT_EQ(box->width, -4);
}

TEST(LayoutBoxTest, AWrongAlignmentIsReportedButChildrenAreStillStacked) {
  AssertionCapture reports;
  Ref<HBox> box = create<HBox>(0, LEFT, 40);
  Ref<BaseElement> child = sizedBox(20, 10);
  child->anchor = BOTTOM;
  box->addChild(child);
  box->addChild(sizedBox(5, 5));
  EXPECT_EQ(reports.count(), 3);
  // With an alignment the box does not accept, the child's own anchor is left as it was.
  EXPECT_EQ(child->anchor, BOTTOM);
  EXPECT_EQ(box->width, 25);
}

TEST(LayoutBoxTest, LayoutConstructorsReportMissingAttributesAsZero) {
  AssertionCapture reports;
  Ref<XMLDocument> doc = create<XMLDocument>();
  doc->parseData("<VBox align='RIGHT' width='80.5'/>");
  auto box = refCast<VBox>(VBox::createFromXML(doc->root()));
  ASSERT_TRUE(box);
  // The missing offset reads as 0 and costs one report, and the box is still created with its
  // other attributes.
  EXPECT_EQ(box->offset, 0);
  EXPECT_EQ(box->align, RIGHT);
  EXPECT_EQ(box->width, 80.5f);
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{"XML error: no attribute offset, xml stack: VBox"}));
}

}  // namespace
