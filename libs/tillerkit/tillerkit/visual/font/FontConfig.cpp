#include "tillerkit/visual/font/FontConfig.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/font/FontFaceChain.h"

namespace {

// Run-time letters stand beside the bitmap fonts' letters, which come at
// the device scale (a tablet's are the retina phone's, a retina tablet's
// those magnified): 1, 2 or 4 by the device class.
float deviceClassScale() { return static_cast<float>(deviceScale()); }

void setBigFont(FontConfig& c, float s) {
  c.fontSize = 26 * s;
  c.size = 22 * s;
  c.o_top = 10 * s;
  c.o_bottom = 10 * s;
  c.o_xTotal = 1 * s;
  c.spaceWidth = 10 * s;
  c.charOffset = -1 * s;
  c.lineOffset = -12 * s;
  c.strokeColor = RGBAColor{0, 0, 0, 1};
  c.letterColor = RGBAColor{1, 1, 1, 1};
  c.strokeWidth = static_cast<int32_t>(2 * s);
  c.strokeOffset = {0, 1.0 * s};
}

void setSmallFont(FontConfig& c, float s) {
  c.fontSize = 16 * s;
  c.size = 16 * s;
  c.o_top = 18 * s;
  c.o_bottom = 9 * s;
  c.o_xTotal = 0;
  c.spaceWidth = 5 * s;
  c.charOffset = 0;
  c.lineOffset = -30 * s;
  c.strokeColor.reset();
  c.letterColor = RGBAColor{0, 0, 0, 1};
  c.strokeWidth = 0;
  c.strokeOffset = {0, 0};
}

}  // namespace

Ref<FontConfig> FontConfig::getConfig(int fontID) {
  Ref<FontConfig> config = create<FontConfig>();
  const float s = deviceClassScale();
  if (fontID == 0) {
    setBigFont(*config, s);
  } else if (fontID == 1) {
    setSmallFont(*config, s);
  }
  config->font = &FontFaceChain::shared();
  return config;
}
