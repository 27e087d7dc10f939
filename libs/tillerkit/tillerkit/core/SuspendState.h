#pragma once

// Whether the application is suspended: its frames and touches stop while it
// is inactive. The root controller answers it; lower layers ask it through
// SharedObjects (for example, no share sheet opens while suspended).
class SuspendState {
public:
  virtual ~SuspendState() = default;
  virtual bool isSuspended() const = 0;
};
