#pragma once

// A source of wall-clock time in seconds, injectable for tests and for the
// deterministic fixed-step run.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() const = 0;
};

// The machine's monotonic clock.
class SystemClock : public Clock {
 public:
  double now() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double start = 0) : now_(start) {}
  double now() const override { return now_; }
  void advance(double seconds) { now_ += seconds; }

 private:
  double now_;
};
