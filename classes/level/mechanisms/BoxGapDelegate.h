#pragma once

// What a box gap tells its container about the mouse.
class BoxGapDelegate {
public:
  virtual ~BoxGapDelegate() = default;
  virtual void gapBecameActive() = 0;
  virtual void gapBecameInactive() = 0;
  // The mouse has left the gap: it may come out at the next one.
  virtual void gapEndedDissapear() = 0;
};
