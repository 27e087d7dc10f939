#pragma once

// Told by the box transition that the box has closed over a won level (the
// level controller). Asked first whether that closing was already dealt with.
class BoxOpenCloseDelegate {
public:
  virtual ~BoxOpenCloseDelegate() = default;
  virtual void boxClosed() = 0;
  virtual bool boxCloseHandled() const = 0;
};
