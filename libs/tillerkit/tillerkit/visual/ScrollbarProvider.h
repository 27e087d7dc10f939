#pragma once

#include "tillerkit/base/FrameworkTypes.h"

// Answers a scrollbar's questions: where the scroll is, how far it can go,
// and how much larger the content is than its viewport.
class ScrollbarProvider {
public:
  virtual ~ScrollbarProvider() = default;
  // Fills the scroll position, the largest scroll position and the ratio of
  // content size to viewport size (per axis).
  virtual void provideScrollPosMaxScrollPosScrollCoeff(Vector* scrollPos, Vector* maxScrollPos,
                                                       Vector* scrollCoeff) = 0;
};
