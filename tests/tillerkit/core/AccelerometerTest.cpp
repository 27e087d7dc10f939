/*
 * Checks the filter arithmetic, starting without a sensor, and the range check on the filter
 * factor. Samples are handed straight to accelerometerDidAccelerate, so the results depend on no
 * hardware.
 */
#include "tillerkit/core/Accelerometer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

TEST(Accelerometer, FiltersFollowTheirRecurrences) {
  struct Case {
    bool useFilter;
    bool highPass;
    std::vector<double> expectedX;  // after each sample of 1 on x
  };
  // With factor 0.1 the low-pass value is 0.1 * sample + 0.9 * previous: 0.1, 0.19, 0.271. The
  // high-pass value subtracts that sum from the sample: 1 - 0.1 = 0.9, then 1 - (0.1 + 0.81) =
  // 0.09, then 1 - (0.1 + 0.081) = 0.819.
  const Case cases[] = {
      {false, false, {1.0, 1.0, 1.0}},
      {true, false, {0.1, 0.19, 0.271}},
      {true, true, {0.9, 0.09, 0.819}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useFilter << c.highPass);
    auto accelerometer = create<Accelerometer>();
    accelerometer->startAccelerometerWithFrequencyUseFilterUseHighPassFilter(30.0f, c.useFilter,
                                                                             c.highPass);
    EXPECT_FLOAT_EQ(accelerometer->filterFactor, 0.1f);
    for (double expected : c.expectedX) {
      accelerometer->accelerometerDidAccelerate({1.0, 0.0, 0.0});
      EXPECT_NEAR(accelerometer->x, expected, 1e-6);
    }
    EXPECT_EQ(accelerometer->y, 0.0);
  }
}

TEST(Accelerometer, WithoutASensorStartingDoesNothing) {
  // The timer queue is shared, so the test compares with the count found at the start and does not
  // assume zero.
  const int pending = TimerQueue::shared().pendingCount();
  auto accelerometer = create<Accelerometer>();
  accelerometer->startAccelerometerWithFrequencyUseFilterUseHighPassFilter(60.0f, true, false);
  EXPECT_FALSE(accelerometer->hasSensor());
  EXPECT_EQ(TimerQueue::shared().pendingCount(), pending) << "no reads scheduled";
  EXPECT_EQ(accelerometer->x, 0.0);
  accelerometer->stopAccelerometer();
}

TEST(Accelerometer, AFilterFactorOutsideZeroToOneIsReported) {
  auto accelerometer = create<Accelerometer>();
  AssertionCapture capture;
  accelerometer->setFilterFactor(0.5f);
  EXPECT_EQ(capture.count(), 0);
  accelerometer->setFilterFactor(1.5f);
  EXPECT_EQ(capture.count(), 1);
}

}  // namespace
