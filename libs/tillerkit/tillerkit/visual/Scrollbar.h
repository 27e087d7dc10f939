#pragma once

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/ScrollbarProvider.h"

// A bar with a knob showing where a scrolled view is and how much of its
// content shows; it asks its provider (a ScrollableContainer) at every update.
class Scrollbar : public BaseElement {
public:
  // Values a scrollbar holds before its provider answered.
  static constexpr float kUnset = 2147483648.0f;

  // A w x h bar along y when vertical, else along x. Sizes not above 0 are
  // reported (and kept).
  Scrollbar(float w, float h, bool vertical);

  Vector sp{kUnset, kUnset};              // scroll position
  Vector mp{kUnset, kUnset};              // largest scroll position
  Vector sc{kUnset, kUnset};              // content size over viewport size
  ScrollbarProvider* provider = nullptr;  // not retained
  bool vertical = false;
  RGBAColor backColor{1, 1, 1, 0.5f};
  RGBAColor scrollerColor{0, 0, 0, 0.5f};

  void setProvider(ScrollbarProvider* newProvider) { provider = newProvider; }
  // Updates like every element, then asks the provider.
  void update(float dt) override;
  // The bar, and over it the knob, untextured. Nothing is drawn when the
  // knob would be longer than the bar (the content fits the viewport).
  void draw() override;

protected:
  bool provided() const { return sp.x != kUnset; }
  void askProvider();
};
