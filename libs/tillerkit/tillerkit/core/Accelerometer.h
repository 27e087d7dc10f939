#pragma once

#include "tillerkit/base/Object.h"

struct _SDL_Sensor;

// One accelerometer sample in units of gravity, axes as the device sees
// them in portrait: x to the right, y up, z out of the screen; a device lying
// still on its back reads (0, 0, -1).
struct Acceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// The device's accelerometer, with optional low-pass and high-pass
// filtering. Samples are read from the first accelerometer sensor the
// platform has, at the asked frequency, by the main thread's timer queue.
// Without such a sensor starting does nothing and the values stay 0.
class Accelerometer : public Object {
public:
  Accelerometer() = default;
  ~Accelerometer() override;

  void startAccelerometerWithFrequencyUseFilterUseHighPassFilter(float frequency, bool useFilter,
                                                                 bool useHighPassFilter);
  void stopAccelerometer();
  // A factor outside 0..1 is reported (and kept).
  void setFilterFactor(float factor);
  // Takes one sample through the filters.
  void accelerometerDidAccelerate(const Acceleration& sample);

  bool hasSensor() const { return sensor_ != nullptr; }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  bool useFilter = false;
  bool useHighPassFilter = false;
  float filterFactor = 0.0f;

private:
  bool openSensor();
  void readSensor();
  void scheduleNextRead();

  _SDL_Sensor* sensor_ = nullptr;
  double interval_ = 0.0;
};
