#include "kiln/MaterialPoint.h"

#include <gtest/gtest.h>

#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr float kStep = 0.016f;

class MaterialPointTest : public ::testing::Test {
protected:
  void SetUp() override { globalGravity = Vector{}; }
  void TearDown() override { globalGravity = Vector{}; }
};

TEST_F(MaterialPointTest, ForceSlotsAddToGravityAndAreDividedByTheWeight) {
  auto p = create<MaterialPoint>();
  p->setWeight(2);
  p->setForceWithID(vect(6, 0), 4);
  p->sumForces();
  EXPECT_EQ(p->totalForce, vect(3, 784));

  p->deleteForce(4);
  p->sumForces();
  EXPECT_EQ(p->totalForce, vect(0, 784));
  EXPECT_EQ(p->highestForceIndex(), 4) << "deleting keeps the highest slot";

  AssertionCapture capture;
  p->setForceWithID(vect(1, 1), 10);
  p->setForceWithID(vect(1, 1), -1);
  EXPECT_EQ(p->getForce(10), Vector{});
  p->setWeight(0);
  EXPECT_EQ(capture.count(), 4);
  EXPECT_EQ(p->weight(), 2);
  EXPECT_EQ(p->highestForceIndex(), 4);
}

// The library takes the gravity it is given: a point's own gravity is the
// same on every device, and a level that falls faster (the retina tablet's,
// twice as large) says so through the global gravity.
TEST_F(MaterialPointTest, ThePointsOwnGravityIsTheSameOnEveryDevice) {
  const struct {
    const char* device;
    bool ipad, retina;
  } devices[] = {{"phone", false, false},
                 {"retina phone", false, true},
                 {"tablet", true, false},
                 {"retina tablet", true, true}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.device);
    ScopedDeviceFlags flags(d.ipad, d.retina, false);
    auto p = create<MaterialPoint>();
    p->setWeight(0.5f);
    EXPECT_EQ(p->gravity(), vect(0, 392));
    p->sumForces();
    EXPECT_EQ(p->totalForce, vect(0, 784));
    globalGravity = vect(0, 1568);
    p->sumForces();
    EXPECT_EQ(p->totalForce, vect(0, 1568));
    globalGravity = Vector{};
  }
}

// An Euler step of h from rest moves a free point by 784 h^2; n equal
// sub-steps of one step dt move it by 784 dt^2 (n + 1) / (2n).
TEST_F(MaterialPointTest, UpdateWithPrecisionSplitsTheStepOrRefusesPrecisionZero) {
  const float fall = 784.0f * kStep * kStep;
  struct Case {
    float precision;
    float expectedFall;
    int assertions;
  } cases[] = {
      {1.0f, fall, 0},            // dt / precision < 1: one step
      {kStep, fall * 3 / 4, 0},   // exactly 1: two sub-steps
      {0.005f, fall * 5 / 8, 0},  // 3.2: four sub-steps
      {0.0f, 0.0f, 1},            // refused, nothing moves
  };
  for (const Case& c : cases) {
    auto p = create<MaterialPoint>();
    AssertionCapture capture;
    p->updateWithPrecision(kStep, c.precision);
    EXPECT_NEAR(p->pos.y, c.expectedFall, 1e-6f) << "precision " << c.precision;
    EXPECT_EQ(capture.count(), c.assertions) << "precision " << c.precision;
  }
}

}  // namespace
