/*
 * Copies the scroll position, range and content ratio from the provider on each update, and turns
 * them into a bar and knob when drawn.
 */
#include "tillerkit/visual/Scrollbar.h"

#include <cmath>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"

Scrollbar::Scrollbar(float w, float h, bool vertical) : vertical(vertical) {
  if (!(w > 0) || !(h > 0)) {
    reportAssertion("Assert");
  }
  width = w;
  height = h;
}

void Scrollbar::askProvider() {
  if (provider != nullptr) {
    provider->provideScrollPosMaxScrollPosScrollCoeff(&sp, &mp, &sc);
  }
}

void Scrollbar::update(float dt) {
  BaseElement::update(dt);
  askProvider();
}

void Scrollbar::draw() {
  preDraw();
  // A draw that comes before the first update would still hold the unset values, so it asks here.
  if (!provided()) {
    askProvider();
  }
  gl().disable(GL_TEXTURE_2D);
  const float length = vertical ? height : width;
  const float thickness = vertical ? width : height;
  const float track = length - 2;
  // With a height of 102, a ratio of 4 and half the scroll done, the knob is 100 / 4 = 25 long and
  // starts at 0.5 * 75 + 1 = 38.5.
  const float knob = std::round(track / (vertical ? sc.y : sc.x));
  const float maxScroll = vertical ? mp.y : mp.x;
  // Content that cannot scroll has a maximum of 0, which must not be divided by.
  const float ratio = maxScroll == 0 ? 1 : (vertical ? sp.y : sp.x) / maxScroll;
  if (knob <= length) {
    drawSolidRectangle(drawX, drawY, width, height, backColor);
    const float along = ratio * (track - knob) + 1;
    if (vertical) {
      drawSolidRectangle(drawX + 1, drawY + along, thickness - 2, knob, scrollerColor);
    } else {
      drawSolidRectangle(drawX + along, drawY + 1, knob, thickness - 2, scrollerColor);
    }
  }
  gl().enable(GL_TEXTURE_2D);
  gl().color4f(1, 1, 1, 1);
  postDraw();
}
