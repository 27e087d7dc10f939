#pragma once

#include <chrono>
#include <functional>

// Paces the frame loop at 60 frames a second and says how much time each
// frame advances.
//
// Real time: nextFrame() sleeps until the next 1/60 s tick and answers the
// time since the previous frame. Ticks follow one another exactly, so the
// pace does not drift; after a stall longer than a tick the schedule starts
// again from now instead of rushing through the missed frames.
//
// Fixed step: nextFrame() never sleeps and always answers exactly 1/60 s, so
// a run goes as fast as the machine can and gives the same result every time.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  using SleepUntil = std::function<void(Clock::time_point)>;

  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // The clock and the sleep are injectable so tests need not wait.
  explicit FrameClock(bool fixedStep, Now now = Clock::now, SleepUntil sleepUntil = defaultSleep);

  // Waits for the next frame (real time only) and answers its time step in
  // seconds. The first frame advances one step.
  double nextFrame();

  bool fixedStep() const { return fixedStep_; }

 private:
  static void defaultSleep(Clock::time_point until);

  bool fixedStep_;
  Now now_;
  SleepUntil sleepUntil_;
  bool started_ = false;
  Clock::time_point deadline_;
  Clock::time_point previous_;
};
