// Conveyor belts on their own: the band's coordinates at any angle, carrying,
// wrapping and shrinking at the ends, spacing, the centre line, a manual
// belt's drag, coasting and alignment, the moving surface and the pixels.

#include <cmath>
#include <vector>

#include "classes/level/mechanisms/Transporter.h"
#include "classes/level/mechanisms/TransporterDelegate.h"
#include "classes/level/objects/LevelObjectsFixture.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// The least object a belt can carry: a point with a radius.
class Crate : public BaseElement, public TransporterBindableObject {
public:
  explicit Crate(float radius) : radius_(radius) {}
  float collisionRadius() const override { return radius_; }
  Vector bindPoint() const override { return Vector{x, y}; }
  void setBindPoint(Vector p) override { x = p.x, y = p.y; }
  void didMoveToOtherSide() override { ++wraps; }
  int wraps = 0;

private:
  float radius_;
};

class CountingDelegate : public TransporterDelegate {
public:
  void destroyRopesForCandyExcept(int /*candyNumber*/, Grab* /*except*/) override {}
  void transporterMoves(Transporter* /*transporter*/) override { ++moves; }
  int moves = 0;
};

class TransporterTest : public LevelObjectsTest {
protected:
  void SetUp() override { launch(); }

  // A belt from (60, 240) running right, 200 long and 40 wide.
  Ref<Transporter> belt(float velocity, bool manual, float angle = 0) {
    Ref<Transporter> made = Transporter::createWithIdXYWidthLengthRotationVelocityManual(
        0, 60, 240, 40, 200, angle, velocity, manual);
    made->setDelegate(&delegate);
    return made;
  }
  // A crate put on the band at `along`, `across` off its centre line.
  Ref<Crate> carried(Transporter& on, float along, float radius = 5, float across = 0) {
    Ref<Crate> crate = create<Crate>(radius);
    crate->setBindPoint(on.vecToWorldSpace(Vector{across, along}));
    on.bindObject(crate.get());
    return crate;
  }
  static float along(const Crate& crate) { return crate.positionOnTransporter(); }

  CountingDelegate delegate;
};

TEST_F(TransporterTest, TheBandRunsFromItsBaseInTheDirectionOfItsAngle) {
  struct Case {
    float angle;
    Vector direction;  // on screen, y down
  };
  const float r = std::sqrt(0.5f);
  const Case cases[] = {{0, {1, 0}},   {90, {0, -1}}, {180, {-1, 0}},
                        {-90, {0, 1}}, {45, {r, -r}}, {-135, {-r, r}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Ref<Transporter> band = belt(0, true, c.angle);
    const Vector base{60, 240};
    const Vector middle{base.x + 100 * c.direction.x, base.y + 100 * c.direction.y};
    expectNear(band->vecToLocalSpace(middle), Vector{0, 100});
    expectNear(band->vecToWorldSpace(Vector{0, 100}), middle);
    expectNear(band->vecToWorldSpace(band->vecToLocalSpace(Vector{17, 301})), Vector{17, 301});
    // Side by side with the band, 25 away: the half-width 20 and a radius of 5.
    const Vector aside{middle.x - 25 * c.direction.y, middle.y + 25 * c.direction.x};
    EXPECT_NEAR(std::fabs(band->vecToLocalSpace(aside).x), 25, 1e-3);
    EXPECT_TRUE(band->collidesWithCircleRadius(aside, 5.1f));
    EXPECT_FALSE(band->collidesWithCircleRadius(aside, 4.9f));
    const Vector beyond{base.x + 210 * c.direction.x, base.y + 210 * c.direction.y};
    EXPECT_TRUE(band->collidesWithCircleRadius(beyond, 10));
    EXPECT_FALSE(band->collidesWithCircleRadius(beyond, 9.9f));
  }
}

TEST_F(TransporterTest, CarriedObjectsShrinkNearAnEndAndComeBackAtTheOther) {
  Ref<Transporter> band = belt(0, false);
  Ref<Crate> crate = carried(*band, 30);  // radius 5: shrinks within 5 of an end
  struct Case {
    float move;
    float along;
    float scale;
    float drawnAlong;
    int wraps;
  };
  const Case cases[] = {
      {10, 20, 1, 20, 0},       {17.5f, 2.5f, 0.75f, 3.75f, 0},
      {2.5f, 0, 0.5f, 2.5f, 0},  // exactly at the end: no wrap yet
      {1, 199, 0.6f, 197, 1},    // one unit past it: one inside the far end
      {-6, 5, 1, 5, 2},          // and back round the far end
      {-100, 105, 1, 105, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.along);
    stopSounds();
    band->moveBoundObjects(c.move);
    EXPECT_NEAR(along(*crate), c.along, 1e-3);
    EXPECT_NEAR(crate->scaleX, c.scale, 1e-3);
    expectNear(crate->position(), band->vecToWorldSpace(Vector{0, c.drawnAlong}));
    EXPECT_EQ(crate->wraps, c.wraps);
  }
  EXPECT_EQ(delegate.moves, 6);
}

TEST_F(TransporterTest, AnAutomaticBeltRunsTowardsItsBaseAndRoundItsEnd) {
  Ref<Transporter> slow = belt(60, false);  // under a unit a step: not active
  step(*slow, 1);
  EXPECT_FALSE(slow->isActive());
  Ref<Transporter> band = belt(100, false);
  Ref<Crate> crate = carried(*band, 30);
  step(*band, 10);
  EXPECT_NEAR(along(*crate), 30 - 1000 * STEP, 1e-3);
  EXPECT_TRUE(band->isActive());
  step(*band, 9);  // 30.4 units: over the end
  EXPECT_NEAR(along(*crate), 200 - 0.4f, 1e-3);
  EXPECT_EQ(crate->wraps, 1);
  // It never aligns and takes no finger.
  EXPECT_FALSE(band->touchDownXYIndex(160, 240, 0));
  EXPECT_FALSE(band->needsAlignment);
}

TEST_F(TransporterTest, BoundObjectsSnapOntoTheBandAndDriftToItsCentreLine) {
  Ref<Transporter> band = belt(0, false);
  Ref<Crate> beyond = create<Crate>(5);
  beyond->setBindPoint(Vector{40, 250});  // before the base end, off the line
  band->bindObject(beyond.get());
  EXPECT_EQ(along(*beyond), 0);
  expectNear(beyond->position(), Vector{60, 240});
  EXPECT_TRUE(beyond->isDrawnByTransporter());
  band->bindObject(beyond.get());
  EXPECT_EQ(band->boundObjects().size(), 1U) << "bound once";

  Ref<Crate> aside = carried(*band, 100, 5, 10);
  const float expected[] = {8, 6.4f, 5.12f, 4.096f, 3.2768f, 2.62144f, 2.097152f, 1.6777216f, 0};
  for (float across : expected) {
    band->update(STEP);
    EXPECT_NEAR(std::fabs(band->vecToLocalSpace(aside->bindPoint()).x), across, 1e-3);
  }
  EXPECT_NEAR(along(*aside), 100, 1e-3);
}

TEST_F(TransporterTest, OverlappingNeighboursDriftApartUntilLessThanAUnitOverlaps) {
  struct Case {
    const char* what;
    float a, b;
    float firstA, firstB;  // after one spacing step
  };
  // Radius 10 each and a gap of 2: they need 22.
  const Case cases[] = {
      {"apart by 10", 50, 60, 48.08f, 61.92f},
      {"at one place: the first bound goes on", 50, 50, 53.52f, 46.48f},
      {"overlapping by half a unit", 50, 71.5f, 50, 71.5f},
      {"pushed at an end stays on the band", 0, 5, 0, 7.72f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Transporter> band = belt(0, false);
    Ref<Crate> a = carried(*band, c.a, 10);
    Ref<Crate> b = carried(*band, c.b, 10);
    band->distributeObjects(STEP);
    EXPECT_NEAR(along(*a), c.firstA, 1e-3);
    EXPECT_NEAR(along(*b), c.firstB, 1e-3);
    for (int i = 0; i < 300; ++i) band->distributeObjects(STEP);
    const float apart = std::fabs(along(*a) - along(*b));
    EXPECT_TRUE(std::isfinite(apart));
    EXPECT_GT(apart, 21);
    EXPECT_LE(apart, 22);
  }
}

TEST_F(TransporterTest, AManualBeltFollowsItsFingerAlongTheBandAndCoastsWhenLetGo) {
  Ref<Transporter> band = belt(0, true);
  Ref<Crate> crate = carried(*band, 100);
  EXPECT_FALSE(band->touchDownXYIndex(160, 300, 0)) << "beside the band";
  ASSERT_TRUE(band->touchDownXYIndex(160, 250, 1));
  EXPECT_FALSE(band->touchDownXYIndex(100, 240, 2)) << "held by one finger";
  EXPECT_FALSE(band->touchMoveXYIndex(170, 250, 2));
  // Along the band one to one; across it nothing.
  ASSERT_TRUE(band->touchMoveXYIndex(180, 230, 1));
  EXPECT_NEAR(along(*crate), 120, 1e-3);
  ASSERT_TRUE(band->touchUpXYIndex(200, 230, 1));
  EXPECT_EQ(band->movingFinger, -1);
  // The last drag step (20, not applied) runs on at three quarters a step
  // while it was more than 1.
  float expected = 120;
  for (float coast = 20; coast > 1;) {
    coast *= 0.75f;
    band->update(STEP);
    expected += coast;
    EXPECT_NEAR(along(*crate), expected, 1e-2);
  }
  band->update(STEP);
  EXPECT_EQ(band->deltaOffset, 0);
  EXPECT_FALSE(band->isActive());
}

TEST_F(TransporterTest, AManualBeltAtRestBacksItsLoadOffAnEnd) {
  Ref<Transporter> band = belt(0, true);
  Ref<Crate> nearBase = carried(*band, 4, 10);
  band->update(STEP);
  EXPECT_NEAR(along(*nearBase), 4 + 80 * STEP, 1e-3);
  for (int i = 0; i < 60; ++i) band->update(STEP);
  EXPECT_GE(along(*nearBase), 10);
  EXPECT_LT(along(*nearBase), 10 + 80 * STEP);
  // A finger on the band cancels a pending slide.
  Ref<Crate> nearFar = carried(*band, 195, 10);
  band->startAlignmentIfNeeded();
  EXPECT_EQ(band->alignmentSign, 1);
  band->touchDownXYIndex(160, 240, 0);
  EXPECT_FALSE(band->needsAlignment);
}

TEST_F(TransporterTest, TheSurfaceScrollsWithinThePlate) {
  Ref<TransporterPlate> plate = TransporterPlate::createWithWidthHeightArrow(32, 100, 1);
  ASSERT_TRUE(plate->plateSection);
  const float h = plate->plateSection->height;
  ASSERT_GT(h, 0);
  plate->move(130);
  EXPECT_NEAR(plate->offset, 130 - 2 * h, 1e-3);
  plate->setOffset(-18);
  EXPECT_NEAR(plate->offset, h - 18, 1e-3);
  plate->move(1e9f);  // a broken level's speed still ends within the plate
  EXPECT_GE(plate->offset, 0);
  EXPECT_LE(plate->offset, 100);
}

TEST_F(TransporterTest, TheBandIsDrawnAlongItsAngleOnly) {
  Ref<Transporter> band = belt(60, false, 90);  // from (60, 240) up to (60, 40)
  const RgbaImage image = drawn([&] { band->draw(); });
  const auto painted = [&](int x, int y) {
    const std::uint8_t* p = image.at(x, y);
    return p[0] > 24 || p[1] > 24 || p[2] > 24;
  };
  EXPECT_TRUE(painted(60, 140));
  EXPECT_TRUE(painted(50, 60));
  EXPECT_FALSE(painted(60, 300)) << "below the base";
  EXPECT_FALSE(painted(140, 140)) << "beside the band";
}

TEST_F(TransporterTest, ABrokenLevelsBeltIsReportedAndKeepsItsLoadInNumbers) {
  struct Case {
    const char* what;
    float width, length, angle, velocity;
  };
  const float nan = std::nanf("");
  const Case cases[] = {{"an angle that is not a number", 30, 100, nan, 60},
                        {"an endless angle and speed", 30, 100, INFINITY, -INFINITY},
                        {"a negative size", -30, -100, 0, 60},
                        {"no length", 30, 0, 0, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssertionCapture reports;
    Ref<Transporter> band = Transporter::createWithIdXYWidthLengthRotationVelocityManual(
        0, 60, 240, c.width, c.length, c.angle, c.velocity, false);
    Ref<Crate> crate = create<Crate>(5);
    crate->setBindPoint(Vector{70, 240});
    band->bindObject(crate.get());
    step(*band, 30);
    EXPECT_TRUE(std::isfinite(crate->x) && std::isfinite(crate->y));
    EXPECT_TRUE(std::isfinite(along(*crate)));
    if (c.length != 0) {
      EXPECT_EQ(reports.count() > 0 ? reports.messages()[0] : "",
                "a belt with a broken angle or size");
    }
  }
}

}  // namespace
