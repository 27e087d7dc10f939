/*
 * Checks how layout XML becomes a tree of elements with attributes, timelines and actions, and how
 * layout files load as resources. Most tests pass a string to build(), which parses it and hands
 * the root node to the factory, then inspect the resulting tree or play its timelines. Bad input
 * is checked through the messages that an AssertionCapture gathers while it is in scope. The last
 * two tests go through ResourceMgr instead, first directly and then with a background batch whose
 * main-thread work runs when the queue is drained.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"

#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/visual/Action.h"
#include "tillerkit/visual/AtlasFixture.h"
#include "tillerkit/visual/ElementFactory.h"
#include "tillerkit/visual/GenericButton.h"
#include "tillerkit/visual/Timeline.h"
#include "tillerkit/visual/TimelineTrack.h"
#include "tillerkit/visual/VBox.h"

namespace {

// The layouts below name this resource as src='3', so the number and those strings have to change
// together.
constexpr int kAtlasRes = 3;

class ElementFactoryTest : public ::testing::Test {
protected:
  // Four quads side by side, each 8 wide, with heights 4, 6, 8 and 10. The differing heights show
  // which quad a size was taken from.
  ElementFactoryTest() {
    std::vector<AtlasQuad> quads;
    for (int i = 0; i < 4; ++i) quads.push_back({{8.0f * i, 0, 8, 4 + 2.0f * i}, {}});
    resources.add(kAtlasRes, makeAtlas(32, 16, quads));
  }

  // The document is kept in the fixture, so its nodes stay alive until the next build() replaces
  // it. The result is null when the root tag is unknown.
  Ref<BaseElement> build(const std::string& xml) {
    document = create<XMLDocument>();
    document->parseData(xml);
    return factory->generateElement(document->root());
  }

  // The timeline's key frames on one track: time and first value.
  static std::vector<std::pair<float, float>> track(Timeline* t, int type) {
    // A track that the layout did not give is null and yields an empty list.
    std::vector<std::pair<float, float>> frames;
    TimelineTrack* track = t->tracks[type].get();
    for (int i = 0; track != nullptr && i < track->keyFramesCount; ++i) {
      frames.emplace_back(track->getFrameTime(i),
                          track->keyFrames[static_cast<size_t>(i)].value.component[0]);
    }
    return frames;
  }

  // The actions of each key frame of a timeline's action track, as "name param".
  static std::vector<std::string> actions(Timeline* t) {
    // Needs a timeline that has an action track. Actions that share a key frame are joined by
    // spaces in their stored order, so a pause and a quad change read "ACTION_PAUSE_TIMELINE 0
    // ACTION_SET_DRAWQUAD 2".
    std::vector<std::string> out;
    TimelineTrack* track = t->tracks[TRACK_ACTION].get();
    for (int i = 0; i < track->keyFramesCount; ++i) {
      std::string frame;
      for (Object* o : *track->keyFrames[static_cast<size_t>(i)].value.action.actionSet) {
        const ActionData& d = static_cast<Action*>(o)->data;
        frame += (frame.empty() ? "" : " ") + d.actionName + " " + std::to_string(d.actionParam);
      }
      out.push_back(frame);
    }
    return out;
  }

  FakeResourceMgr resources;
  Ref<ElementFactory> factory = create<ElementFactory>();
  Ref<XMLDocument> document;
};

// The inner element has a known tag but is lost along with its unknown parent, while its siblings
// are still built. An unknown root gives a null reference.
TEST_F(ElementFactoryTest, UnknownTagsAreLeftOutWithTheirSubtrees) {
  Ref<BaseElement> root = build(
      "<BaseElement><Gadget name='g'><BaseElement name='inner'/></Gadget>"
      "<BaseElement name='kept'/><View name='view'/></BaseElement>");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->childsCount(), 2);
  EXPECT_EQ(root->getChildWithName("inner"), nullptr);
  EXPECT_EQ(root->getChild(0)->name, "kept");
  // A class without a layout constructor of its own gives its base class.
  EXPECT_EQ(typeid(*root->getChild(1)), typeid(BaseElement));
  EXPECT_FALSE(build("<Gadget/>"));
}

// WideBox is built by its own constructor function; DerivedImage has none and falls back to that
// of Image. The fixture's factory already exists when the tags are registered and still knows
// them, so registration is not tied to one instance.
TEST_F(ElementFactoryTest, RegisteredTagsUseTheirOwnConstructorOrTheirBases) {
  ElementFactory::registerLayoutTag(
      "WideBox", [](XMLNode*) -> Ref<BaseElement> { return create<VBox>(1, LEFT, 300); },
      "BaseElement");
  ElementFactory::registerLayoutTag("DerivedImage", nullptr, "Image");
  Ref<BaseElement> root =
      build("<WideBox><DerivedImage src='3' quadToDraw='1'/><DerivedImage src='3'/></WideBox>");
  ASSERT_TRUE(dynamic_cast<VBox*>(root.get()));
  EXPECT_EQ(root->width, 300);
  // The box used the height of quad 0. Quad 1, picked by quadToDraw, is 6 high and would have
  // given 7.
  EXPECT_EQ(root->getChild(1)->y, 5);  // stacked below the first image (height 4) with gap 1
  EXPECT_TRUE(dynamic_cast<Image*>(root->getChild(1)));
}

// Positions keep their fraction, while width and height are cut towards zero: 12.7 gives 12 and
// -3.5 gives -3. The general scale sets both axes and scaleY then wins for its own, and any
// non-zero number such as 5 counts as true.
TEST_F(ElementFactoryTest, CommonAttributesAreReadAsTheirKinds) {
  Ref<BaseElement> e = build(
      "<BaseElement name='n' x='12.7' width='12.7' height='-3.5' color='0.5,0.25,1,0.75' scale='2'"
      " scaleY='3' rotation='45' visible='0' touchable='5' passTouchEventsToAllChilds='1'"
      " anchor='RIGHT|BOTTOM' parentAnchor='CENTER' translateY='-2'/>");
  EXPECT_EQ(e->name, "n");
  EXPECT_FLOAT_EQ(e->x, 12.7f);
  EXPECT_EQ(e->width, 12);
  EXPECT_EQ(e->height, -3);
  EXPECT_EQ(e->color, (RGBAColor{0.5f, 0.25f, 1, 0.75f}));
  EXPECT_EQ(e->scaleX, 2);
  EXPECT_EQ(e->scaleY, 3);
  EXPECT_EQ(e->rotation, 45);
  EXPECT_FALSE(e->visible);
  EXPECT_TRUE(e->touchable);
  EXPECT_TRUE(e->passTouchEventsToAllChilds);
  EXPECT_EQ(e->anchor, RIGHT | BOTTOM);
  EXPECT_EQ(e->parentAnchor, CENTER);
  EXPECT_EQ(e->translateY, -2);
}

// Two numbers are too few, so the element keeps the default colour. Of five numbers the first four
// are used. Both cases are reported.
TEST_F(ElementFactoryTest, BadColoursAreReportedAndUsedOnlyWhenComplete) {
  AssertionCapture reports;
  EXPECT_EQ(build("<BaseElement color='1,0'/>")->color, RGBAColor{});
  EXPECT_EQ(build("<BaseElement color='1,0,0,1,9'/>")->color, (RGBAColor{1, 0, 0, 1}));
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{"XML error: Wrong color, xml stack: BaseElement",
                                      "XML error: Wrong color, xml stack: BaseElement"}));
}

// A key frame is written as values@time, and frames are joined by '+'. Position and rotation
// values are cut to whole numbers (12.7 to 12, -3.9 to -3, 90.9 to 90), while colours keep their
// fractions. A track without a tag, here the size, stays null.
TEST_F(ElementFactoryTest, TimelineTracksReadValuesAndOffsets) {
  Ref<BaseElement> e = build(
      "<BaseElement><Timeline ID='2' loop='1'>"
      "<Pos relative='1'>12.7,-3.9@0+20,5@0.5</Pos><Rotation>90.9@0.25</Rotation>"
      "<Color>1,0,0,0.5@1</Color><Scale>2,3@0+1,1@0.1</Scale></Timeline></BaseElement>");
  ASSERT_TRUE(e->hasTimeline(2));
  Timeline* t = e->getTimeline(2);
  EXPECT_EQ(t->timelineLoopType, TIMELINE_REPLAY);
  EXPECT_EQ(track(t, TRACK_POSITION), (std::vector<std::pair<float, float>>{{0, 12}, {0.5f, 20}}));
  EXPECT_EQ(t->tracks[TRACK_POSITION]->keyFrames[0].value.pos.y, -3);
  EXPECT_TRUE(t->tracks[TRACK_POSITION]->relative);
  EXPECT_EQ(track(t, TRACK_ROTATION), (std::vector<std::pair<float, float>>{{0.25f, 90}}));
  EXPECT_EQ(t->tracks[TRACK_COLOR]->keyFrames[0].value.color.rgba, (RGBAColor{1, 0, 0, 0.5f}));
  EXPECT_EQ(track(t, TRACK_SCALE).size(), 2u);
  EXPECT_FALSE(t->tracks[TRACK_SIZE]);
}

// Each of the four Pos pieces is malformed and gives one report. "1,2" has no time and "5@1" lacks
// a number, so both are skipped; "3,4@1@2" and "6,7,8@1" have parts to spare and are used without
// them. Times add up from frame to frame, and skipped pieces add nothing: the frames fall at 1 and
// 1 + 1 = 2.
TEST_F(ElementFactoryTest, MalformedKeyFramesAreReportedAndSkipped) {
  AssertionCapture reports;
  Ref<BaseElement> e = build(
      "<BaseElement><Timeline ID='1'><Pos>1,2+3,4@1@2+5@1+6,7,8@1</Pos></Timeline>"
      "<Timeline><Rotation/></Timeline></BaseElement>");
  EXPECT_EQ(track(e->getTimeline(1), TRACK_POSITION),
            (std::vector<std::pair<float, float>>{{1, 3}, {2, 6}}));
  EXPECT_EQ(reports.messages(),
            (std::vector<std::string>{
                "Error in timeline", "Error in timeline",
                "XML error: Error in timeline, xml stack: Pos<-Timeline<-BaseElement",
                "XML error: Error in timeline, xml stack: Pos<-Timeline<-BaseElement", "Assert",
                "XML error: no data, xml stack: Rotation<-Timeline<-BaseElement"}));
}

// A bad number drops only its own timeline: one report is made and the sibling element after it is
// still built. 2147483647 is the largest 32-bit int, where even ID + 1 would overflow.
TEST_F(ElementFactoryTest, TimelineNumbersOutOfRangeSkipTheTimeline) {
  struct Case {
    const char* attributes;
    const char* report;
  };
  const Case cases[] = {
      {"ID='400000000'", "timeline ID 400000000 out of range"},
      {"ID='2147483647'", "timeline ID 2147483647 out of range"},
      {"ID='-1'", "timeline ID -1 out of range"},
      {"ID='1' maxKeyFrames='2000000000'", "maxKeyFrames 2000000000 out of range"},
      {"ID='1' maxKeyFrames='0'", "maxKeyFrames 0 out of range"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the messages compared belong to that case alone.
    AssertionCapture reports;
    Ref<BaseElement> e = build(std::string("<BaseElement><Timeline ") + c.attributes +
                               "><Rotation>1@1</Rotation></Timeline><BaseElement/></BaseElement>");
    EXPECT_EQ(reports.messages(), std::vector<std::string>{std::string("XML error: ") + c.report +
                                                           ", xml stack: Timeline<-BaseElement"})
        << c.attributes;
    EXPECT_FALSE(e->hasTimeline(1)) << c.attributes;
    EXPECT_EQ(e->childsCount(), 1) << "the rest of the element is built";
  }
  // Large numbers within range pass without a report.
  AssertionCapture reports;
  Ref<BaseElement> e = build(
      "<BaseElement><Timeline ID='255' maxKeyFrames='1000'><Rotation>1@1</Rotation></Timeline>"
      "</BaseElement>");
  EXPECT_TRUE(e->hasTimeline(255));
  EXPECT_EQ(reports.count(), 0);
}

// Each action takes four fields: name, target, parameter and sub-parameter; further actions in the
// same frame follow after a comma. The element b comes later in the layout than the action that
// names it, so targets can only be resolved once the tree is complete.
TEST_F(ElementFactoryTest, ActionsTargetTheElementItselfOrANamedElementOfTheTree) {
  Ref<BaseElement> root = build(
      "<BaseElement name='root'>"
      "<BaseElement name='a' visible='0'><Timeline ID='0'>"
      "<Action>ACTION_SET_VISIBLE,self,0,1@0.5+ACTION_PLAY_TIMELINE,b,0,1,ACTION_SET_TOUCHABLE,"
      "root,0,0@0.5</Action></Timeline></BaseElement>"
      "<BaseElement><BaseElement name='b'><Timeline ID='1'><Action>ACTION_SET_VISIBLE,self,0,0@0"
      "</Action></Timeline></BaseElement></BaseElement></BaseElement>");
  BaseElement* a = root->getChildWithName("a");
  BaseElement* b = root->getChildWithName("b");
  TimelineTrack* track = a->getTimeline(0)->tracks[TRACK_ACTION].get();
  DynamicArray* second = track->keyFrames[1].value.action.actionSet;
  EXPECT_EQ(static_cast<Action*>(second->objectAtIndex(0))->actionTarget, b);
  // Only descendants of the root are looked up.
  EXPECT_EQ(static_cast<Action*>(second->objectAtIndex(1))->actionTarget, nullptr);

  // The frames of a lie at 0.5 and 0.5 + 0.5 = 1. The updates reach 0.4, before both; 0.6, past
  // the first, which shows a; and 1.1, past the second, which starts timeline 1 of b. Only a is
  // updated here, so the frame of b at time 0 must take effect as soon as that timeline starts.
  a->playTimeline(0);
  a->update(0.4f);
  EXPECT_FALSE(a->visible);
  a->update(0.2f);
  EXPECT_TRUE(a->visible);
  a->update(0.5f);
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(b->getCurrentTimelineIndex(), 1);
}

// Each entry waits for the sequence's delay unless it has its own after '@', and 'p' pauses the
// timeline there. The replay therefore has frames at 0.1, 0.1 + 0.3 = 0.4 and 0.4 + 0.1 = 0.5,
// then a closing copy of the last one at 0.6.
TEST_F(ElementFactoryTest, SequencesAreFlipBooksWithPausesAndOwnDelays) {
  Ref<BaseElement> e = build(
      "<Image src='3'><Sequence ID='1' delay='0.1' loop='1'>0, 1@0.3,2@p</Sequence>"
      "<Sequence ID='2' delay='0.2' loop='2'>3,2</Sequence></Image>");
  Timeline* replay = e->getTimeline(1);
  EXPECT_EQ(actions(replay),
            (std::vector<std::string>{"ACTION_SET_DRAWQUAD 0", "ACTION_SET_DRAWQUAD 1",
                                      "ACTION_PAUSE_TIMELINE 0 ACTION_SET_DRAWQUAD 2",
                                      "ACTION_PAUSE_TIMELINE 0 ACTION_SET_DRAWQUAD 2"}));
  std::vector<float> times;
  for (const auto& frame : track(replay, TRACK_ACTION)) times.push_back(frame.first);
  EXPECT_EQ(times.size(), 4u);
  EXPECT_NEAR(times[0], 0.1, 1e-6);
  EXPECT_NEAR(times[1], 0.4, 1e-6);
  EXPECT_NEAR(times[2], 0.5, 1e-6);
  EXPECT_NEAR(times[3], 0.6, 1e-6);
  // Ping-pong sequences start at once and get no closing frame.
  const auto pingPong = track(e->getTimeline(2), TRACK_ACTION);
  ASSERT_EQ(pingPong.size(), 2u);
  EXPECT_NEAR(pingPong[0].first, 0, 1e-6);
  EXPECT_NEAR(pingPong[1].first, 0.2, 1e-6);

  // 0.55 falls between the pausing frame at 0.5 and the closing one at 0.6, so quad 2 is showing
  // and the timeline has stopped there.
  e->playTimeline(1);
  e->update(0.55f);
  EXPECT_EQ(static_cast<Image*>(e.get())->quadToDraw, 2);
  EXPECT_EQ(e->getCurrentTimeline()->state, TIMELINE_PAUSED);
}

// The button is 30 high, so the next child starts at 30 + 4 = 34 and the box ends at 34 + 10 = 44.
// A button without an id is reported but still built, with id 0.
TEST_F(ElementFactoryTest, ButtonsAndBoxesFromLayouts) {
  AssertionCapture reports;
  Ref<BaseElement> root = build(
      "<VBox offset='4' align='HCENTER' width='100'>"
      "<GenericButton buttonID='7'><Image src='3'/><Image src='3' quadToDraw='2' "
      "height='30'/></GenericButton>"
      "<BaseElement height='10'/></VBox>");
  auto* button = dynamic_cast<GenericButton*>(root->getChild(0));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->buttonID, 7);
  EXPECT_EQ(button->height, 30);
  EXPECT_FALSE(button->getChild(1)->visible);
  EXPECT_EQ(root->getChild(1)->y, 34);
  EXPECT_EQ(root->height, 44);
  EXPECT_EQ(reports.count(), 0);

  // Held in its own reference, because the plain pointer from the cast does not keep the button
  // alive.
  Ref<BaseElement> idlessRoot = build("<GenericButton/>");
  auto* idless = dynamic_cast<GenericButton*>(idlessRoot.get());
  ASSERT_NE(idless, nullptr);
  EXPECT_EQ(idless->buttonID, 0);
  EXPECT_EQ(
      reports.messages(),
      (std::vector<std::string>{"XML error: no attribute buttonID, xml stack: GenericButton"}));
}

TEST_F(ElementFactoryTest, ElementResourcesAreBuiltFromLayoutFiles) {
  TempDir dir;
  ResourceMgr::setResourceFolder(dir.path());
  std::ofstream(dir.file("menu.xml"))
      << "<BaseElement name='menu'><BaseElement name='play'/></BaseElement>";
  const ResEntry table[] = {{"menu.xml", RESOURCE_TYPE_ELEMENT, nullptr},
                            {"absent.xml", RESOURCE_TYPE_ELEMENT, nullptr}};
  Ref<ResourceMgr> mgr = create<ResourceMgr>();
  mgr->setResList(table, 2);
  // Registered before the load, so that entries of type RESOURCE_TYPE_ELEMENT are built by the
  // element factory.
  ElementFactory::registerElementResourceLoader();
  Ref<BaseElement> menu = refCast<BaseElement>(mgr->loadResource(0));
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->name, "menu");
  EXPECT_NE(menu->getChildWithName("play"), nullptr);

  // Starts only now, so that it counts just the reports for the absent file.
  AssertionCapture reports;
  EXPECT_FALSE(mgr->loadResource(1));
  EXPECT_GE(reports.count(), 1);
  // The folder is a static setting that outlasts this test, while the temporary directory does
  // not.
  ResourceMgr::setResourceFolder("");
}

// Texts in a layout change the shared run-time fonts: a background batch
// parses the file on its thread and builds the tree on the main thread,
// before it tells the delegate.
TEST_F(ElementFactoryTest, ABackgroundBatchBuildsLayoutsOnTheMainThread) {
  TempDir dir;
  ResourceMgr::setResourceFolder(dir.path());
  std::ofstream(dir.file("probe.xml")) << "<ThreadProbe name='probe'/>";
  // Static, so that the constructor function can write to it without capturing anything.
  static std::thread::id builtOn;
  ElementFactory::registerLayoutTag(
      "ThreadProbe",
      [](XMLNode*) -> Ref<BaseElement> {
        builtOn = std::this_thread::get_id();
        return create<BaseElement>();
      },
      "BaseElement");
  const ResEntry table[] = {{"probe.xml", RESOURCE_TYPE_ELEMENT, nullptr}};
  Ref<ResourceMgr> mgr = create<ResourceMgr>();
  mgr->setResList(table, 1);
  ElementFactory::registerElementResourceLoader();
  // Runs whatever is already queued, so that the later drain deals with this batch.
  MainThreadQueue::shared().drain();
  mgr->initLoading();
  mgr->addResourceToLoadQueue(0);
  mgr->startLoading();
  // The order matters: the wait lets the background thread finish parsing, and the drain then runs
  // the main-thread part, which builds the tree. This test's thread does the draining, so it
  // counts as the main thread.
  mgr->waitForBackgroundLoading();
  MainThreadQueue::shared().drain();
  Ref<BaseElement> probe = refCast<BaseElement>(mgr->getResource(0));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->name, "probe");
  EXPECT_EQ(builtOn, std::this_thread::get_id());
  EXPECT_EQ(mgr->loadedCount(), 1);
  ResourceMgr::setResourceFolder("");
}

}  // namespace
