/*
 * Checks game objects: where their boxes come from, the overlap and point tests, turning boxes,
 * movers read from level data, and drawing. The fixture registers a one-quad atlas, and objects
 * are built either directly at a drawing position or from a level element. A level path gives the
 * object a mover, whose position and angle reach the object through update. The geometry cases sit
 * right on and just past the edges, where the comparisons differ.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/helpers/GameObject.h"
#include "tillerkit/visual/AtlasFixture.h"

namespace {

constexpr int kRes = 11;

class GameObjectTest : public ::testing::Test {
protected:
  GameObjectTest() { resources.add(kRes, makeAtlas(32, 32, {{{0, 0, 10, 10}, {1.6f, 2.4f}}})); }

  // A 10 x 10 object whose box is drawn with its top-left corner at (x, y).
  Ref<GameObject> objectAt(float x, float y) {
    Ref<GameObject> o = Image::createWithResID<GameObject>(kRes);
    o->drawX = x;
    o->drawY = y;
    return o;
  }

  // The document is kept in the fixture, so the element passed on stays alive after the return,
  // until the next call replaces it.
  Ref<GameObject> fromLevel(const std::string& xml, int xOff = 0, int yOff = 0) {
    document = create<XMLDocument>();
    document->parseData(xml);
    return GameObject::createWithTextureIDXOffYOffXML(kRes, xOff, yOff, document->root());
  }

  FakeResourceMgr resources;
  Ref<XMLDocument> document;
};

TEST_F(GameObjectTest, BoxesComeFromTheElementTheLevelFileOrTheFirstQuad) {
  Ref<GameObject> plain = objectAt(0, 0);
  EXPECT_EQ(plain->bb, (Rectangle{0, 0, 10, 10}));
  EXPECT_EQ(plain->rbb, makeQuad2D(0, 0, 10, 10));
  EXPECT_EQ(plain->anchor, CENTER);

  Ref<GameObject> level = fromLevel("<star x='30' y='40' bb='2,3,4,5'/>", 100, 200);
  // The offsets are added to the element's position: 30 + 100 and 40 + 200. The box below is not
  // shifted, as it is relative to the object.
  EXPECT_EQ(level->position(), (Vector{130, 240}));
  EXPECT_EQ(level->type, kRes);
  EXPECT_EQ(level->bb, (Rectangle{2, 3, 4, 5}));
  EXPECT_EQ(level->rbb, makeQuad2D(2, 3, 4, 5));
  EXPECT_FALSE(level->mover);

  // The quad's offset (1.6, 2.4) is rounded to (2, 2); cutting off the fraction would give 1 for
  // x.
  level->setBBFromFirstQuad();
  EXPECT_EQ(level->bb, (Rectangle{2, 2, 10, 10}));
}

struct PairCase {
  float ax, ay, bx, by;
  bool intersect;
};

// GoogleTest finds this through the argument's namespace and uses it to name a failing case, which
// it would otherwise print as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
  *os << "(" << c.ax << ", " << c.ay << ") and (" << c.bx << ", " << c.by << ")";
}

class ObjectsIntersect : public GameObjectTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ObjectsIntersect, BoxesThatTouchOverlap) {
  const PairCase& c = GetParam();
  Ref<GameObject> a = objectAt(c.ax, c.ay);
  Ref<GameObject> b = objectAt(c.bx, c.by);
  EXPECT_EQ(objectsIntersect(a, b), c.intersect);
  // The answer must not depend on which object comes first.
  EXPECT_EQ(objectsIntersect(b, a), c.intersect);
}

// The boxes are 10 wide and high, so a shift of exactly 10 leaves them sharing an edge or a
// corner, which counts, while 10.5 leaves a gap.
INSTANTIATE_TEST_SUITE_P(Pairs, ObjectsIntersect,
                         ::testing::Values(PairCase{0, 0, 5, 5, true}, PairCase{0, 0, 10, 0, true},
                                           PairCase{0, 0, 0, 10, true},
                                           PairCase{0, 0, 10, 10, true},
                                           PairCase{0, 0, 10.5f, 0, false},
                                           PairCase{0, 0, 0, -10.5f, false}));

struct PointCase {
  float x, y;
  bool inside;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ")";
}

class PointInUnturnedObject : public GameObjectTest,
                              public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointInUnturnedObject, LeftAndTopEdgesAreInside) {
  Ref<GameObject> o = objectAt(0, 0);
  EXPECT_EQ(pointInGameObject(o, GetParam().x, GetParam().y), GetParam().inside);
}

// Unlike the overlap test, the right and bottom edges are outside: 0 is in, 9.99 is in and 10 is
// not. A point on the border of two adjoining boxes therefore belongs to one of them.
INSTANTIATE_TEST_SUITE_P(Points, PointInUnturnedObject,
                         ::testing::Values(PointCase{0, 0, true}, PointCase{10, 5, false},
                                           PointCase{5, 10, false}, PointCase{9.99f, 9.99f, true},
                                           PointCase{-0.01f, 5, false}));

TEST_F(GameObjectTest, ATurnedBoxTurnsAboutTheElementsPivot) {
  Ref<GameObject> o = objectAt(100, 100);
  o->bb = Rectangle{0, 0, 10, 4};  // a flat box across the top of the 10 x 10 element
  // An offset (dx, dy) from the pivot turns into (-dy, dx). The corner (0, 0) is (-5, -5) away and
  // lands on (10, 0); the corner (10, 4) is (5, -1) away and lands on (6, 10).
  o->rotateWithBB(90);
  EXPECT_TRUE(o->rotatedBB);
  EXPECT_EQ(o->rotation, 90);
  // Turned clockwise on screen about (5, 5): the box now stands at the right.
  EXPECT_NEAR(o->rbb.tlX, 10, 1e-4);
  EXPECT_NEAR(o->rbb.tlY, 0, 1e-4);
  EXPECT_NEAR(o->rbb.brX, 6, 1e-4);
  EXPECT_NEAR(o->rbb.brY, 10, 1e-4);
  // Relative to the object these points are (8, 8), inside only after the turn, and (2, 1), inside
  // only before it.
  EXPECT_TRUE(pointInGameObject(o, 108, 108));
  EXPECT_FALSE(pointInGameObject(o, 102, 101));
}

struct RectCase {
  float x1, y1, x2, y2;
  bool intersect;
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ")";
}

class ObjectIntersectsRect : public GameObjectTest,
                             public ::testing::WithParamInterface<RectCase> {};

TEST_P(ObjectIntersectsRect, EdgesIncluded) {
  const RectCase& c = GetParam();
  EXPECT_EQ(objectIntersectsRect(objectAt(0, 0), c.x1, c.y1, c.x2, c.y2), c.intersect);
}

// A rectangle is given by two corners, not by a size. The last case lies wholly within the object,
// so no edges cross and it must still count.
INSTANTIATE_TEST_SUITE_P(Rects, ObjectIntersectsRect,
                         ::testing::Values(RectCase{10, 0, 20, 20, true},
                                           RectCase{-5, -5, 0, 0, true},
                                           RectCase{10.5f, 0, 20, 20, false},
                                           RectCase{0, -20, 20, -0.5f, false},
                                           RectCase{2, 2, 3, 3, true}));

TEST_F(GameObjectTest, APathInTheLevelFileDrivesTheObject) {
  Ref<GameObject> o = fromLevel(
      "<o x='10' y='10' angle='30' path='0,0,100,0' moveSpeed='100.9' rotateSpeed='45.5'/>");
  ASSERT_TRUE(o->mover);
  EXPECT_EQ(o->mover->pathCapacity, 100);
  EXPECT_EQ(o->mover->pathLen, 3);
  // Speeds lose their fraction: 100.9 becomes 100, where rounding would give 101.
  EXPECT_EQ(o->mover->moveSpeed[0], 100);
  EXPECT_EQ(o->mover->rotateSpeed, 45);
  EXPECT_EQ(o->rotation, 30);
  o->update(0.5f);  // the second point equals the start: only the target moves on
  o->update(0.5f);
  // Only the second update moves it, 0.5 s at 100 from x = 10, but both updates turn it, 1 s at 45
  // degrees.
  EXPECT_NEAR(o->x, 60, 1e-3);
  EXPECT_EQ(o->y, 10);
  EXPECT_NEAR(o->rotation, 30 + 45, 1e-3);
  EXPECT_TRUE(o->topLeftCalculated);

  Ref<GameObject> circle = fromLevel("<o x='0' y='0' path='RC100'/>");
  // A radius of 100 gives 50 points, half the radius, and the capacity is one more.
  EXPECT_EQ(circle->mover->pathCapacity, 51);
  EXPECT_EQ(circle->mover->pathLen, 50);
}

TEST_F(GameObjectTest, ATurningBoxFollowsTheMover) {
  Ref<GameObject> o = fromLevel("<o x='0' y='0' path='0,0' rotateSpeed='90'/>");
  // A turn of 0 still switches the box to its rotated form, which update then keeps in step with
  // the mover's angle.
  o->rotateWithBB(0);
  o->update(1);
  EXPECT_NEAR(o->rotation, 90, 1e-4);
  EXPECT_NEAR(o->rbb.tlX, 10, 1e-4);
}

TEST_F(GameObjectTest, ASecondMoverIsReported) {
  Ref<GameObject> o = objectAt(0, 0);
  o->setMover(create<Mover>(2, 1, 0));
  AssertionCapture reports;
  Ref<Mover> second = create<Mover>(2, 1, 0);
  o->setMover(second);
  EXPECT_EQ(reports.count(), 1);
  // The report does not stop the call: the second mover takes the first one's place.
  EXPECT_EQ(o->mover.get(), second.get());
}

TEST_F(GameObjectTest, DrawingTheBoxLeavesTexturingOnAndTheColourWhite) {
  GLRecorder recorder;
  ScopedGL scoped(recorder);
  recorder.enable(GL_TEXTURE_2D);
  // Plain and turned boxes are both drawn, and each must leave the GL state as it was. A matrix
  // depth of 1 means that pushes and pops balanced.
  for (bool turned : {false, true}) {
    Ref<GameObject> o = objectAt(0, 0);
    o->isDrawBB = true;
    if (turned) o->rotateWithBB(45);
    o->draw();
    EXPECT_TRUE(recorder.isEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(recorder.currentColor(), (std::array<GLfloat, 4>{1, 1, 1, 1}));
    EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
  }
}

}  // namespace
