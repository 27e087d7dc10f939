/*
 * Sleeps to a running deadline but measures the time that really passed, so the pace and the
 * reported step are kept apart.
 */
#include "platform/FrameClock.h"

#include <thread>

namespace {

const auto kFrame = std::chrono::duration_cast<FrameClock::Clock::duration>(
    std::chrono::duration<double>(FrameClock::kFrameSeconds));

}  // namespace

FrameClock::FrameClock(bool fixedStep, Now now, SleepUntil sleepUntil)
    : fixedStep_(fixedStep), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FrameClock::defaultSleep(Clock::time_point until) { std::this_thread::sleep_until(until); }

double FrameClock::nextFrame() {
  if (fixedStep_) {
    return kFrameSeconds;
  }
  if (!started_) {
    started_ = true;
    previous_ = now_();
    deadline_ = previous_ + kFrame;
    return kFrameSeconds;
  }
  // With a tick of about 16.7 ms and a deadline at 100 ms, arriving at 110 keeps the schedule,
  // while 120 moves the deadline to 120. The step returned still covers the whole stall.
  if (now_() > deadline_ + kFrame) {
    deadline_ = now_();  // too far behind: start the schedule again from now
  }
  sleepUntil_(deadline_);
  const Clock::time_point current = now_();
  const double step = std::chrono::duration<double>(current - previous_).count();
  previous_ = current;
  // Counted from the deadline, not from the wake-up, so late wake-ups do not add up.
  deadline_ += kFrame;
  return step;
}
