#include "tillerkit/visual/font/FontConfig.h"

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/visual/font/FontFaceChain.h"

namespace {

// The scale of the bitmap fonts the run-time letters stand beside: their
// double-size files come with the retina flag alone (a tablet without it
// shows the base files, magnified with the rest of the screen).
float bitmapFontScale() { return IS_RETINA ? 2.0f : 1.0f; }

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
  const float s = bitmapFontScale();
  if (fontID == 0) {
    setBigFont(*config, s);
  } else if (fontID == 1) {
    setSmallFont(*config, s);
  }
  config->font = &FontFaceChain::shared();
  return config;
}
