#pragma once

#include <vector>

#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/BaseElement.h"

// A glow drawn without a picture: the disc inscribed in the element's box,
// coloured from its centre out by stops whose radii are fractions of the
// disc's radius, each colour times the element's own. Reading no texture, it
// costs a fraction of a picture of its size to fill (a night level's glow
// covers the whole screen). Its rings have as few points as keep every colour
// within half a unit of 255 of its gradient. The blending mode applies as an
// image's does.
class RadialGlow : public BaseElement {
public:
  // A disc `size` across, coloured by `stops` (radii from 0 rising to 1).
  RadialGlow(float size, std::vector<RadialStop> stops);

  void draw() override;

private:
  std::vector<RadialStop> stops_;
  std::vector<RadialStop> drawn_;  // the stops of the last drawing, reused
};
