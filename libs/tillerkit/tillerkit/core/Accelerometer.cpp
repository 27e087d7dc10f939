#include "tillerkit/core/Accelerometer.h"

#include <SDL.h>

#include "platform/TimerQueue.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr const char* kReadTag = "accelerometer";

// One filter step of an axis: low-pass from the value kept from the previous
// sample, then, with the high-pass filter, the sample minus that value, which
// is what the next sample starts from.
double filterAxis(double sample, double kept, double k, bool highPass) {
  const double lowPass = sample * k + kept * (1.0 - k);
  return highPass ? sample - lowPass : lowPass;
}

}  // namespace

Accelerometer::~Accelerometer() { stopAccelerometer(); }

void Accelerometer::startAccelerometerWithFrequencyUseFilterUseHighPassFilter(
    float frequency, bool useFilterValue, bool useHighPassFilterValue) {
  stopAccelerometer();
  useFilter = useFilterValue;
  useHighPassFilter = useHighPassFilterValue;
  filterFactor = 0.1f;
  if (!(frequency > 0.0f)) {
    reportAssertion();
    return;
  }
  interval_ = 1.0 / frequency;
  if (openSensor()) scheduleNextRead();
}

void Accelerometer::stopAccelerometer() {
  if (sensor_ == nullptr) return;
  TimerQueue::shared().cancel(this, kReadTag);
  SDL_SensorClose(sensor_);
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  sensor_ = nullptr;
}

void Accelerometer::setFilterFactor(float factor) {
  if (factor < 0.0f || factor > 1.0f) reportAssertion();
  filterFactor = factor;
}

void Accelerometer::accelerometerDidAccelerate(const Acceleration& sample) {
  if (!useFilter) {
    x = sample.x;
    y = sample.y;
    z = sample.z;
    return;
  }
  const double k = filterFactor;
  x = filterAxis(sample.x, x, k, useHighPassFilter);
  y = filterAxis(sample.y, y, k, useHighPassFilter);
  z = filterAxis(sample.z, z, k, useHighPassFilter);
}

bool Accelerometer::openSensor() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  for (int i = 0; i < SDL_NumSensors() && sensor_ == nullptr; ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) sensor_ = SDL_SensorOpen(i);
  }
  if (sensor_ == nullptr) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  return sensor_ != nullptr;
}

void Accelerometer::readSensor() {
  SDL_SensorUpdate();
  float values[3] = {0.0f, 0.0f, 0.0f};
  if (SDL_SensorGetData(sensor_, values, 3) == 0) {
    // The sensor reports the push against gravity in m/s²; the game's
    // convention is the pull of gravity in units of g.
    const double g = SDL_STANDARD_GRAVITY;
    accelerometerDidAccelerate({-values[0] / g, -values[1] / g, -values[2] / g});
  }
  scheduleNextRead();
}

void Accelerometer::scheduleNextRead() {
  TimerQueue::shared().schedule(this, kReadTag, interval_, [this] { readSensor(); });
}
