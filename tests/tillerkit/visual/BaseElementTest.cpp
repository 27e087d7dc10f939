/*
 * Pins down the behaviour of the basic scene element without drawing a pixel: placement from
 * anchors, sizing and scaling, the child list, its timelines and its named actions. The walk tests
 * build a small tree of probes that write each call to a shared log, so the order of draw, update,
 * touch and show can be compared as a list of strings. Many of them change the tree from inside a
 * callback, while the walk is under way. Misuse is checked by counting reports, since a broken
 * precondition is reported and the element carries on.
 */
#include "tillerkit/visual/BaseElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/ElementProbe.h"
#include "tillerkit/visual/Timeline.h"

namespace {

using Log = std::vector<std::string>;

// --- Placement ----------------------------------------------------------------

struct AnchorCase {
  int anchor;
  // -1 stands for no parent anchor.
  int parentAnchor;
  float drawX;
  float drawY;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
  *os << "anchor " << c.anchor << " parent anchor " << c.parentAnchor;
}

// A parent at (100, 100), 200 by 50; the element at (10, 20), 30 by 40.
// Parent anchor points: x 110 / 210 / 310, y 120 / 145 / 170; the element's
// own anchor then moves by 0 / -15 / -30 across and 0 / -20 / -40 down.
class AnchorPlacement : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorPlacement, TopLeftFollowsBothAnchors) {
  const AnchorCase& c = GetParam();
  Ref<BaseElement> parent = create<BaseElement>();
  // The parent's draw position is written directly because the test places only the child; the
  // child's placement starts from these two fields.
  parent->drawX = 100;
  parent->drawY = 100;
  parent->setSize({200, 50});
  Ref<BaseElement> e = create<BaseElement>();
  parent->addChild(e);
  e->setPosition({10, 20});
  e->setSize({30, 40});
  e->setAnchorParentAnchor(c.anchor, c.parentAnchor);

  calculateTopLeft(e);

  // Exact comparison is fine here, as each value is a whole number that a float holds exactly.
  EXPECT_EQ(e->drawX, c.drawX);
  EXPECT_EQ(e->drawY, c.drawY);
}

// Row two, traced: x is 100 + 200 / 2 + 10 = 210, less half the width, 195; y is 100 + 50 / 2 + 20
// = 145, less half the height, 125. In the fifth row the two axes mix freely: 110 - 15 = 95 and
// 145 - 40 = 105.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorPlacement,
    ::testing::Values(AnchorCase{LEFT | TOP, LEFT | TOP, 110, 120},
                      AnchorCase{CENTER, CENTER, 195, 125},
                      AnchorCase{RIGHT | BOTTOM, RIGHT | BOTTOM, 280, 130},
                      AnchorCase{RIGHT | TOP, HCENTER | BOTTOM, 180, 170},
                      AnchorCase{HCENTER | BOTTOM, LEFT | VCENTER, 95, 105},
                      // The first flag of an axis wins.
                      AnchorCase{HCENTER | RIGHT | VCENTER | BOTTOM, LEFT | RIGHT | TOP | BOTTOM,
                                 95, 100},
                      // No parent anchor: absolute, the parent's box is ignored.
                      AnchorCase{LEFT | TOP, -1, 10, 20},
                      AnchorCase{CENTER, -1, -5, 0},
                      // A parent anchor without a horizontal flag keeps drawX (0).
                      AnchorCase{LEFT | TOP, TOP, 0, 120}));

TEST(BaseElementPlacement, ParentAnchorWithoutParentIsReportedAndAbsolute) {
  AssertionCapture reports;
  Ref<BaseElement> e = create<BaseElement>();
  e->setPosition({7, 9});
  e->setAnchors(CENTER);
  e->setSize({4, 6});

  calculateTopLeft(e);

  EXPECT_EQ(reports.count(), 1);
  // Falls back to absolute placement, still honouring the element's own anchor: 7 - 4 / 2 = 5 and
  // 9 - 6 / 2 = 6.
  EXPECT_EQ(e->drawX, 5);
  EXPECT_EQ(e->drawY, 6);
}

TEST(BaseElementPlacement, ParseAlignmentStringTestsContainment) {
  // Flags add up, so BOTTOM|RIGHT is 32 + 4 = 36, and the separator does not matter because names
  // are looked for anywhere in the text. CENTER alone is the exception and must be the whole text:
  // with a trailing space it gives 0, and inside HCENTER it adds nothing, which keeps HCENTER at 2
  // and not 18.
  const std::vector<std::pair<std::string, int>> cases = {
      {"CENTER", 18},        {"HCENTER", 2},       {"VCENTER", 16},
      {"BOTTOM|RIGHT", 36},  {"", 0},              {"LEFTTOP", 9},
      {"LEFT | TOP", 9},     {"HCENTER,VCENTER", 18}, {"CENTER ", 0},
  };
  for (const auto& [text, flags] : cases) {
    EXPECT_EQ(BaseElement::parseAlignmentString(text), flags) << '"' << text << '"';
  }
}

TEST(BaseElementGeometry, SizeToChildsBoundsWidensOnEverySide) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setSize({10, 10});
  Ref<BaseElement> far = create<BaseElement>();
  far->setAnchorParentAnchor(LEFT | TOP, LEFT | TOP);
  far->setPosition({5, 5});
  far->setSize({45, 25});
  e->addChild(far);

  e->setSizeToChildsBounds();
  // The child's far corner is at 5 + 45 = 50 and 5 + 25 = 30, beyond the element's own 10 by 10.
  EXPECT_EQ(e->size(), (Vector{50, 30}));

  Ref<BaseElement> before = create<BaseElement>();
  before->setAnchorParentAnchor(LEFT | TOP, LEFT | TOP);
  // Starts 5 to the left and 8 above the element, so the bounds grow by that much: 50 + 5 = 55 and
  // 30 + 8 = 38. The size takes it all up; the position stays where it was.
  before->setPosition({-5, -8});
  before->setSize({10, 10});
  e->addChild(before);

  e->setSizeToChildsBounds();
  EXPECT_EQ(e->size(), (Vector{55, 38}));
  EXPECT_EQ(e->position(), (Vector{0, 0}));
}

TEST(BaseElementGeometry, ScaleToFit) {
  Ref<BaseElement> e = create<BaseElement>();
  e->setSize({200, 100});

  // Already narrower than 400: scaling to a width shrinks but does not enlarge. For 50 the factor
  // is 50 / 200 = 0.25, applied to both axes to keep the proportions.
  e->scaleToWidth(400);
  EXPECT_EQ(e->scaleX, 1);
  e->scaleToWidth(50);
  EXPECT_EQ(e->scaleX, 0.25f);
  EXPECT_EQ(e->scaleY, 0.25f);
  e->scaleToHeight(20);  // 100 * 0.25 = 25 does not fit in 20
  EXPECT_EQ(e->scaleY, 0.2f);

  // Here each axis gets its own factor, 50 / 200 and 300 / 100, taken from the unscaled size. The
  // earlier scale of 0.2 is replaced, not multiplied, and enlarging is allowed. The last argument
  // decides whether the size is changed too.
  e->scaleToFitSizeApply({50, 300}, false);
  EXPECT_EQ(e->scaleX, 0.25f);
  EXPECT_EQ(e->scaleY, 3);
  EXPECT_EQ(e->size(), (Vector{200, 100}));
  e->scaleToFitSizeApply({50, 300}, true);
  EXPECT_EQ(e->size(), (Vector{50, 300}));

  // A size of 0 offers nothing to divide by, so the scale and the size both stay as they are.
  Ref<BaseElement> empty = create<BaseElement>();
  empty->scaleToFitSizeApply({50, 300}, true);
  EXPECT_EQ(empty->scaleX, 1);
  EXPECT_EQ(empty->size(), (Vector{0, 0}));
}

// --- Children and walks -----------------------------------------------------------

class ChildWalks : public ::testing::Test {
protected:
  // Children at ids 0 and 5, slots 1 to 4 empty.
  void SetUp() override {
    root = create<ElementProbe>(&log, "root");
    first = create<ElementProbe>(&log, "a");
    last = create<ElementProbe>(&log, "b");
    root->addChildWithID(first, 0);
    root->addChildWithID(last, 5);
    // Drops whatever the setup may have logged, so each test compares just its own calls.
    log.clear();
  }

  // Declared before the probes, which hold its address, so that it is destroyed after them.
  Log log;
  Ref<ElementProbe> root;
  Ref<ElementProbe> first;
  Ref<ElementProbe> last;
};

TEST_F(ChildWalks, HolesKeepIdsAndAreSkipped) {
  // Counts slots, not children: two elements, but the highest id is 5.
  EXPECT_EQ(root->childsCount(), 6);
  EXPECT_EQ(root->getChild(3), nullptr);
  EXPECT_EQ(first->parent, root.get());

  root->draw();
  root->update(0.1f);
  root->onTouchDownXY(1, 2);

  // Drawing and updating go up through the ids, touches go down, so the child drawn last, on top,
  // is asked first. The parent comes before its children in all three walks.
  EXPECT_EQ(log, (Log{"draw root", "draw a", "draw b", "update root", "update a", "update b",
                      "touch root", "touch b", "touch a"}));
}

TEST_F(ChildWalks, AddChildTakesTheLowestFreeSlot) {
  EXPECT_EQ(root->addChild(create<BaseElement>()), 1);
  EXPECT_EQ(root->addChild(create<BaseElement>()), 2);
  // Goes behind the highest slot, 5, even though 3 and 4 are still free.
  EXPECT_EQ(root->addChildTopmost(create<BaseElement>()), 6);
  root->removeChildWithID(1);
  EXPECT_EQ(root->addChild(create<BaseElement>()), 1);
  EXPECT_EQ(root->childsCount(), 7);
}

TEST_F(ChildWalks, TouchStopsAtTheFirstChildThatHandlesIt) {
  last->handlesTouches = true;
  last->visible = false;  // touches do not look at visibility

  EXPECT_TRUE(root->onTouchDownXY(0, 0));
  EXPECT_EQ(log, (Log{"touch root", "touch b"}));

  log.clear();
  root->passTouchEventsToAllChilds = true;
  // With the flag set, a is asked even though b has already handled the touch, and the result
  // remains true.
  EXPECT_TRUE(root->onTouchDownXY(0, 0));
  EXPECT_EQ(log, (Log{"touch root", "touch b", "touch a"}));

  log.clear();
  // An untouchable child is not asked at all, so its willingness to handle the touch no longer
  // counts.
  last->touchable = false;
  EXPECT_FALSE(root->onTouchDownXY(0, 0));
  EXPECT_EQ(log, (Log{"touch root", "touch a"}));
}

TEST_F(ChildWalks, InvisibleChildsAreUpdatedButNotDrawnOrShown) {
  first->visible = false;
  last->updateable = false;

  root->draw();
  root->update(0);
  root->show();

  // Drawing and showing depend on visible, updating on updateable, and neither flag stands in for
  // the other: the hidden child is still updated, and the one that is not updateable is still
  // drawn.
  EXPECT_EQ(log, (Log{"draw root", "draw b", "update root", "update a", "show root", "show b"}));
}

TEST_F(ChildWalks, ScheduledRemovalHappensAtTheParentsNextUpdate) {
  // The flag is acted on by the parent's update alone. The draw in between still shows the child,
  // and the update that removes it does not update it any more.
  first->removalScheduled = true;
  root->draw();
  EXPECT_EQ(log, (Log{"draw root", "draw a", "draw b"}));

  log.clear();
  root->update(0.1f);
  root->draw();

  EXPECT_EQ(log, (Log{"update root", "update b", "draw root", "draw b"}));
  EXPECT_EQ(root->getChild(0), nullptr);
  EXPECT_EQ(first->parent, nullptr);
  EXPECT_EQ(first->retainCount(), 1);  // only the test holds it now
}

TEST_F(ChildWalks, ChildsMayRemoveThemselvesSiblingsOrEverything) {
  Ref<ElementProbe> middle = create<ElementProbe>(&log, "m");
  root->addChildWithID(middle, 3);
  // The first child removes its later sibling and itself; the sibling is
  // skipped, the walk goes on safely.
  first->onUpdate = [this, m = middle.get()](ElementProbe& self) {
    root->removeChild(m);
    root->removeChild(&self);
  };
  // Gives up the test's own references, so that a removal during the walk can release the last
  // one, even for the element whose callback is still running.
  first.reset();
  middle.reset();

  root->update(0);
  EXPECT_EQ(log, (Log{"update root", "update a", "update b"}));
  // The slots of the removed children stay behind as holes, because b still holds id 5 and ids
  // must not shift.
  EXPECT_EQ(root->childsCount(), 6);
  EXPECT_EQ(root->getChild(0), nullptr);

  log.clear();
  // Empties the list while the walk stands at slot 5 with slot 40 still ahead. The walk has to
  // notice that the list has shrunk: the child at 40 is not updated, and no bad index is reported.
  last->onUpdate = [&](ElementProbe&) { root->removeAllChilds(); };
  Ref<ElementProbe> above = create<ElementProbe>(&log, "c");
  root->addChildWithID(above, 40);
  AssertionCapture reports;
  root->update(0);
  EXPECT_EQ(log, (Log{"update root", "update b"}));
  EXPECT_EQ(root->childsCount(), 0);
  EXPECT_EQ(above->parent, nullptr);
  EXPECT_EQ(reports.count(), 0);
}

TEST_F(ChildWalks, ChildsAddedDuringAWalkAreVisitedNextTime) {
  Ref<ElementProbe> late = create<ElementProbe>(&log, "late");
  first->onUpdate = [&](ElementProbe&) {
    // The parent check makes the callback add the probe on the first update and not again on the
    // second. It lands behind b, where a walk that read the child count afresh would reach it at
    // once.
    if (late->parent == nullptr) root->addChildTopmost(late);
  };
  root->update(0);
  root->update(0);
  EXPECT_EQ(log, (Log{"update root", "update a", "update b", "update root", "update a",
                      "update b", "update late"}));
}

TEST(BaseElementChilds, NamesAreFoundDepthFirstChildBeforeDescendants) {
  Ref<BaseElement> root = create<BaseElement>();
  root->setName("x");
  Ref<BaseElement> a = create<BaseElement>();
  Ref<BaseElement> deep = create<BaseElement>();
  deep->setName("x");
  Ref<BaseElement> b = create<BaseElement>();
  b->setName("x");
  a->addChild(deep);
  root->addChild(a);
  root->addChild(b);

  // The search starts below the root, so the root's own matching name is passed over. It goes down
  // through a to its child before it turns to b, although b is nearer the root.
  EXPECT_EQ(root->getChildWithName("x"), deep.get());
  EXPECT_EQ(root->getChildWithName("y"), nullptr);

  AssertionCapture reports;
  // Removal uses the same search and so finds the deep element, not b; since that one belongs to
  // a, the root refuses it.
  root->removeChildWithName("x");  // not a direct child: reported, kept
  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(deep->parent, a.get());
  a->removeChildWithName("x");
  EXPECT_EQ(root->getChildWithName("x"), b.get());
}

TEST(BaseElementChilds, DestroyedParentClearsItsChildsBackLinks) {
  Ref<BaseElement> child = create<BaseElement>();
  Ref<Timeline> timeline = Timeline::createWithMaxKeyFramesOnTrack(2);
  {
    // The inner scope ends the parent's life while the outer references keep the child and the
    // timeline alive. Both point back at the parent without owning it, so the links must be nulled
    // or they would dangle.
    Ref<BaseElement> parent = create<BaseElement>();
    parent->addChild(child);
    parent->addTimeline(timeline);
    EXPECT_EQ(child->parent, parent.get());
    EXPECT_EQ(timeline->element, parent.get());
  }
  EXPECT_EQ(child->parent, nullptr);
  EXPECT_EQ(timeline->element, nullptr);
}

struct FailureCase {
  // Names the case in the test output when it fails.
  const char* what;
  std::function<void(BaseElement&)> run;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class BrokenPreconditions : public ::testing::TestWithParam<FailureCase> {};

// Each broken precondition is reported once and leaves the element usable.
TEST_P(BrokenPreconditions, AreReportedOnceAndChangeNothingElse) {
  Ref<BaseElement> e = create<BaseElement>();
  Ref<BaseElement> child = create<BaseElement>();
  // A bystander in slot 0; the checks at the end show that the failed call did not disturb it.
  e->addChild(child);
  AssertionCapture reports;

  GetParam().run(*e);

  EXPECT_EQ(reports.count(), 1) << GetParam().what;
  EXPECT_EQ(child->parent, e.get());
  EXPECT_EQ(e->getChild(0), child.get());
}

// Calls that would return an id answer -1 and lookups answer null, so a caller can tell failure
// from a valid id of 0. An index of -1 likewise means that no timeline is current.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPreconditions,
    ::testing::Values(
        FailureCase{"addChild(null)", [](BaseElement& e) { EXPECT_EQ(e.addChild(nullptr), -1); }},
        FailureCase{"addChildTopmost(null)",
                    [](BaseElement& e) { EXPECT_EQ(e.addChildTopmost(nullptr), -1); }},
        FailureCase{"remove an empty slot", [](BaseElement& e) { e.removeChildWithID(3); }},
        FailureCase{"remove a stranger",
                    [](BaseElement& e) { e.removeChild(create<BaseElement>()); }},
        FailureCase{"find without a name",
                    [](BaseElement& e) { EXPECT_EQ(e.getChildWithName(""), nullptr); }},
        FailureCase{"addTimeline(null)", [](BaseElement& e) { EXPECT_EQ(e.addTimeline(nullptr), -1); }},
        FailureCase{"play a missing timeline", [](BaseElement& e) { e.playTimeline(0); }},
        FailureCase{"get a timeline out of range",
                    [](BaseElement& e) { EXPECT_EQ(e.getTimeline(-1), nullptr); }},
        FailureCase{"pause without a current timeline",
                    [](BaseElement& e) { e.pauseCurrentTimeline(); }},
        FailureCase{"stop without a current timeline",
                    [](BaseElement& e) {
                      e.stopCurrentTimeline();
                      EXPECT_EQ(e.getCurrentTimelineIndex(), -1);
                    }}));

TEST(BaseElementChilds, AnOccupiedSlotIsReportedAndTakenOver) {
  Ref<BaseElement> e = create<BaseElement>();
  Ref<BaseElement> old = create<BaseElement>();
  Ref<BaseElement> replacement = create<BaseElement>();
  e->addChildWithID(old, 2);
  AssertionCapture reports;

  // Unlike other misuse, this call is reported and still takes effect. The old child is fully let
  // go: its parent link is cleared and the element's reference to it is released, leaving the
  // test's own.
  e->addChildWithID(replacement, 2);

  EXPECT_EQ(reports.count(), 1);
  EXPECT_EQ(e->getChild(2), replacement.get());
  EXPECT_EQ(old->parent, nullptr);
  EXPECT_EQ(old->retainCount(), 1);
}

// --- Timelines of an element --------------------------------------------------------

// A timeline moving x from 0 to 100 in one second.
Ref<Timeline> slide() {
  // The motion is linear, so x is 100 times the elapsed seconds, which is where the positions in
  // the tests below come from.
  Ref<Timeline> t = Timeline::createWithMaxKeyFramesOnTrack(2);
  t->addKeyFrame(KeyFrame::makePosition(0, 0, 0, FRAME_TRANSITION_LINEAR));
  t->addKeyFrame(KeyFrame::makePosition(1, 100, 0, FRAME_TRANSITION_LINEAR));
  return t;
}

TEST(BaseElementTimelines, PlayingReplacesTheCurrentTimeline) {
  Ref<BaseElement> e = create<BaseElement>();
  Ref<Timeline> a = slide();
  Ref<Timeline> b = slide();
  EXPECT_EQ(e->addTimeline(a), 0);
  EXPECT_EQ(e->addTimeline(b), 1);
  EXPECT_TRUE(e->hasTimeline(1));
  EXPECT_FALSE(e->hasTimeline(2));

  e->playTimeline(0);
  e->update(0.5f);
  EXPECT_EQ(e->x, 50);

  e->tryToPlayTimeline(1);  // a is running: nothing happens
  EXPECT_EQ(e->getCurrentTimeline(), a.get());

  // playTimeline restarts without asking, where tryToPlayTimeline leaves a running timeline alone.
  // The first frame is applied at once, so x is back at 0 before any update.
  e->playTimeline(0);  // the same, still playing: starts again
  EXPECT_EQ(a->time, 0);
  EXPECT_EQ(e->x, 0);

  // Switching stops the old timeline first, so two of them do not drive the same element together.
  e->playTimeline(1);
  EXPECT_EQ(a->state, TIMELINE_STOPPED);
  EXPECT_EQ(e->getCurrentTimelineIndex(), 1);
  EXPECT_EQ(b->state, TIMELINE_PLAYING);
}

TEST(BaseElementTimelines, PauseResumeAndStop) {
  Ref<BaseElement> e = create<BaseElement>();
  Ref<Timeline> t = slide();
  e->addTimeline(t);
  e->playTimeline(0);
  e->update(0.25f);

  e->tryToPauseCurrentTimeline();
  // Time passed while paused is lost, not saved up: after resuming, x goes from 25 to 50 and not
  // to 75.
  e->update(0.25f);
  EXPECT_EQ(t->state, TIMELINE_PAUSED);
  EXPECT_EQ(e->x, 25);

  e->tryToUnpauseCurrentTimeline();
  e->update(0.25f);
  EXPECT_EQ(e->x, 50);

  e->removeTimeline(0);  // the current one: stopped first
  EXPECT_EQ(t->state, TIMELINE_STOPPED);
  EXPECT_EQ(e->getCurrentTimeline(), nullptr);
  EXPECT_FALSE(e->hasTimeline(0));
}

TEST(BaseElementTimelines, AFinishedTimelineStaysCurrent) {
  Ref<BaseElement> e = create<BaseElement>();
  // Timeline ids may leave gaps, as child ids may; 0 to 2 stay unused.
  e->addTimelineWithID(slide(), 3);
  e->playTimeline(3);
  e->update(1);
  // Running to the end leaves the timeline selected in its stopped state, whereas stopping it by
  // action clears the selection, as the action test below shows.
  EXPECT_EQ(e->getCurrentTimelineIndex(), 3);
  EXPECT_EQ(e->getCurrentTimeline()->state, TIMELINE_STOPPED);
  EXPECT_EQ(e->x, 100);
}

TEST(BaseElementTimelines, TheTimelineMovesAfterTheChilds) {
  Log log;
  Ref<BaseElement> e = create<BaseElement>();
  Ref<ElementProbe> child = create<ElementProbe>(&log, "c");
  std::vector<float> seen;
  child->onUpdate = [&](ElementProbe& self) { seen.push_back(self.parent->x); };
  e->addChild(child);
  e->addTimeline(slide());
  e->playTimeline(0);

  e->update(0.5f);
  e->update(0.25f);

  // The child sees the position from before the current step: 0 while the parent is on its way to
  // 50, then 50 on its way to 75. Moving the timeline ahead of the children would give 50 and 75.
  EXPECT_EQ(seen, (std::vector<float>{0, 50}));
}

// --- Actions ----------------------------------------------------------------------

TEST(BaseElementActions, Vocabulary) {
  Ref<BaseElement> e = create<BaseElement>();
  e->addTimeline(slide());
  e->addTimeline(slide());

  // The fields are the name, the parameter and the sub-parameter. For these switches the
  // sub-parameter decides and the first is ignored: 1, 0 hides the element, and 0, 7 shows it, as
  // anything but 0 counts as on.
  EXPECT_TRUE(e->handleAction({"ACTION_SET_VISIBLE", 1, 0}));
  EXPECT_FALSE(e->visible);
  EXPECT_TRUE(e->handleAction({"ACTION_SET_TOUCHABLE", 0, 0}));
  EXPECT_FALSE(e->touchable);
  EXPECT_TRUE(e->handleAction({"ACTION_SET_UPDATEABLE", 0, 0}));
  EXPECT_FALSE(e->isEnabled());
  EXPECT_TRUE(e->handleAction({"ACTION_SET_VISIBLE", 0, 7}));
  EXPECT_TRUE(e->visible);

  EXPECT_TRUE(e->handleAction({"ACTION_PLAY_TIMELINE", 0, 1}));
  EXPECT_EQ(e->getCurrentTimelineIndex(), 1);
  // Here the parameter picks the track and the sub-parameter the key frame. Frame 1 lies at 1
  // second, and its position is applied immediately, without an update.
  EXPECT_TRUE(e->handleAction({"ACTION_JUMP_TO_TIMELINE_FRAME", TRACK_POSITION, 1}));
  EXPECT_EQ(e->getCurrentTimeline()->time, 1);
  EXPECT_EQ(e->x, 100);
  // The sub-parameter is the timeline id. Playing the current one again rewinds it, which brings x
  // back from 100 to 0.
  EXPECT_TRUE(e->handleAction({"ACTION_PLAY_TIMELINE", 1, 1}));
  EXPECT_EQ(e->x, 0);
  EXPECT_TRUE(e->handleAction({"ACTION_PAUSE_TIMELINE", 0, 0}));
  EXPECT_EQ(e->getCurrentTimeline()->state, TIMELINE_PAUSED);
  EXPECT_TRUE(e->handleAction({"ACTION_STOP_TIMELINE", 0, 0}));
  EXPECT_EQ(e->getCurrentTimeline(), nullptr);
  EXPECT_TRUE(e->handleAction({"ACTION_JUMP_TO_TIMELINE_FRAME", 0, 1}));  // no timeline: nothing

  // The result says whether the name was recognised, not whether anything happened: the jump above
  // returned true with no timeline to act on, while a quad action means nothing to a plain
  // element.
  EXPECT_FALSE(e->handleAction({"ACTION_SET_DRAWQUAD", 1, 1}));
}

}  // namespace
