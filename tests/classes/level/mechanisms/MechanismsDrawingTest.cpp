// The mechanisms' pictures on the phone's canvas: the pollen trail's dots
// along a path, all drawn in one call; a disc and a ghost painting real
// pixels where they stand.

#include <algorithm>
#include <cmath>

#include "../objects/LevelObjectsFixture.h"
#include "classes/level/mechanisms/Ghost.h"
#include "classes/level/mechanisms/PollenDrawer.h"
#include "classes/level/mechanisms/RotatedCircle.h"
#include "classes/level/objects/Grab.h"
#include "classes/resources/ResourcePacks.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/helpers/Mover.h"

namespace {

// A pixel clearly lit.
bool lit(const RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[0] > 24 || p[1] > 24 || p[2] > 24;
}

int litInSquare(const RgbaImage& image, int cx, int cy, int half) {
  int painted = 0;
  for (int y = std::max(0, cy - half); y < std::min(image.height, cy + half); ++y) {
    for (int x = std::max(0, cx - half); x < std::min(image.width, cx + half); ++x) {
      painted += lit(image, x, y) ? 1 : 0;
    }
  }
  return painted;
}

class MechanismsDrawingTest : public LevelObjectsTest {
protected:
  void SetUp() override {
    launch("phone");
    for (const int* pack : {ResourcePacks::pollen(), ResourcePacks::game()}) {
      Application::sharedResourceMgr()->loadPack(pack);
    }
    Application::sharedResourceMgr()->loadImmediately();
  }
  // A hook moving along the straight path from `from` to `to`.
  static Ref<Grab> movingHook(Vector from, Vector to) {
    Ref<Grab> hook = create<Grab>();
    Ref<Mover> mover = create<Mover>(2, 10, 0);
    mover->addPathPoint(from);
    mover->addPathPoint(to);
    hook->setMover(mover.get());
    return hook;
  }
};

TEST_F(MechanismsDrawingTest, DotsLie13ApartAlongTheSegmentNearTheLine) {
  struct Case {
    float length;
    int dots;
  };
  for (const Case& c : {Case{130, 11}, Case{12, 1}, Case{0, 1}, Case{26, 3}}) {
    SCOPED_TRACE(c.length);
    Ref<PollenDrawer> pollen = create<PollenDrawer>();
    Ref<Grab> hook = movingHook(Vector{20, 100}, Vector{20 + c.length, 100});
    pollen->fillWithPolenFromPathIndexToPathIndexGrab(0, 1, hook.get());
    ASSERT_EQ(pollen->pollenCount, c.dots);
    for (int j = 0; j < c.dots; ++j) {
      const PollenDrawer::Pollen& dot = pollen->pollens[static_cast<size_t>(j)];
      EXPECT_LE(std::fabs(dot.x - (20 + 13.0f * static_cast<float>(j))), 2);
      EXPECT_LE(std::fabs(dot.y - 100), 2);
      EXPECT_EQ(dot.parentIndex, 0);
    }
  }
}

// A broken level's path far longer than one batch holds ends the trail
// where the batch is full.
TEST_F(MechanismsDrawingTest, AnEndlessPathFillsOneBatchAtMost) {
  Ref<PollenDrawer> pollen = create<PollenDrawer>();
  Ref<Grab> hook = movingHook(Vector{0, 0}, Vector{1e9f, 0});
  pollen->fillWithPolenFromPathIndexToPathIndexGrab(0, 1, hook.get());
  pollen->fillWithPolenFromPathIndexToPathIndexGrab(1, 0, hook.get());
  EXPECT_EQ(pollen->pollenCount, ImageMultiDrawer::kMaxQuads);
}

TEST_F(MechanismsDrawingTest, EveryDotIsDrawnInOneCall) {
  Ref<PollenDrawer> pollen = create<PollenDrawer>();
  GLRecorder recorder;
  {
    ScopedGL scoped(recorder);
    pollen->draw();  // no dots, nothing drawn
  }
  EXPECT_EQ(recorder.drawCalls(), 0);
  for (int i = 0; i < 250; ++i) {
    pollen->addPollenAtParentIndex(static_cast<float>(i % 300), 100, 0);
  }
  pollen->update(STEP);
  recorder.reset();
  {
    ScopedGL scoped(recorder);
    pollen->draw();
  }
  EXPECT_EQ(recorder.drawCalls(), 1);
  EXPECT_EQ(recorder.count("drawElements"), 1);
  EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 1);
}

// On the canvas the dots glow along their line, and only there.
TEST_F(MechanismsDrawingTest, DotsGlowAlongTheirLine) {
  Ref<PollenDrawer> trail = create<PollenDrawer>();
  for (int i = 0; i < 250; ++i) trail->addPollenAtParentIndex(static_cast<float>(i % 300), 100, 0);
  trail->update(STEP);
  const RgbaImage image = drawn([&] { trail->draw(); });
  EXPECT_GT(litInSquare(image, 150, 100, 140), 250);
  EXPECT_EQ(litInSquare(image, 150, 300, 100), 0);
}

// Every dot pulses between its low and high scale, the larger axis up to 1.
TEST_F(MechanismsDrawingTest, DotsPulseBetweenTheirScales) {
  Ref<PollenDrawer> pollen = create<PollenDrawer>();
  for (int i = 0; i < 20; ++i) pollen->addPollenAtParentIndex(50, 50, 0);
  for (int step = 0; step < 200; ++step) {
    pollen->update(STEP);
    for (const PollenDrawer::Pollen& dot : pollen->pollens) {
      ASSERT_LE(std::max(dot.scaleX, dot.scaleY), 1.0001f);
      ASSERT_GE(dot.alpha, 0.2999f);
      ASSERT_LE(dot.alpha, 1.0001f);
    }
  }
}

TEST_F(MechanismsDrawingTest, ADiscPaintsItsRecordRoundItsCentreOnly) {
  Ref<RotatedCircle> disc = RotatedCircle::create();
  disc->anchor = CENTER;
  disc->setPosition(Vector{160, 240});
  disc->setSize(80);
  EXPECT_FLOAT_EQ(disc->sizeInPixels, 80);
  const RgbaImage image = drawn([&] { disc->draw(); });
  EXPECT_GT(litInSquare(image, 160, 240, 50), 50 * 50);  // the label and record
  EXPECT_EQ(litInSquare(image, 40, 60, 30), 0);          // far outside the rim
  // The rim ring shows only while a handle is held.
  disc->setIsRightControllerActive(true);
  const RgbaImage held = drawn([&] { disc->draw(); });
  EXPECT_GT(paintedPixels(held), paintedPixels(image));
}

TEST_F(MechanismsDrawingTest, AGhostFadesInAsItsFigure) {
  Ref<Ghost> ghost = Ghost::createWithPositionPossibleStatesMaskGrabRadiusBouncerAngle(
      Vector{160, 240}, Ghost::BOUNCER, 50, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(paintedPixels(drawn([&] { ghost->draw(); })), 0);  // transparent at first
  step(*ghost, 30);
  const RgbaImage image = drawn([&] { ghost->draw(); });
  EXPECT_GT(litInSquare(image, 160, 240, 30), 400);
  EXPECT_EQ(litInSquare(image, 40, 60, 30), 0);
}

}  // namespace
