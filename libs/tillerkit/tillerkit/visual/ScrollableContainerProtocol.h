#pragma once

class ScrollableContainer;

// Told where a scroll container's snapping goes. Both calls are required.
class ScrollableContainerProtocol {
public:
  virtual ~ScrollableContainerProtocol() = default;
  // The content came to rest on scroll point `index` (or was put there).
  virtual void scrollableContainerReachedScrollPoint(ScrollableContainer* container, int index) = 0;
  // The content now heads for scroll point `index`, another than before.
  virtual void scrollableContainerChangedTargetScrollPoint(ScrollableContainer* container,
                                                           int index) = 0;
};
