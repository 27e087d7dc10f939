#include "classes/level/TutorialText.h"

#include <array>

namespace {

// The halo is the letters drawn in its colour at these steps round them
// (scaled by its radius): a ring that closes round the strokes.
constexpr std::array<Vector, 8> kRing{{{1, 0},
                                       {0.7071f, 0.7071f},
                                       {0, 1},
                                       {-0.7071f, 0.7071f},
                                       {-1, 0},
                                       {-0.7071f, -0.7071f},
                                       {0, -1},
                                       {0.7071f, -0.7071f}}};

}  // namespace

TutorialText::TutorialText(FontGeneric* font) : Text(font) {
  // The font's letters are premultiplied; the halo's passes change the blending.
  blendingMode = BLENDING_PREMULTIPLIED;
}

void TutorialText::draw() {
  if (haloRadius > 0 && color.a > 0) drawHalo();
  Text::draw();
}

void TutorialText::drawHalo() {
  const RGBAColor ink = color;
  const Vector at{x, y};
  lettersInColour = true;
  color = RGBAColor{haloColour.r, haloColour.g, haloColour.b, haloColour.a * ink.a};
  for (const Vector& step : kRing) {
    x = at.x + step.x * haloRadius;
    y = at.y + step.y * haloRadius;
    Text::draw();
  }
  x = at.x;
  y = at.y;
  color = ink;
  lettersInColour = false;
}
