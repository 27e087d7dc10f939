#pragma once

#include <optional>
#include <string>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/base/Object.h"

class FontFaceChain;

// How a run-time font id renders its glyphs, at the scale of the bitmap
// fonts beside them: base, or double with the retina flag (IS_RETINA), on a
// tablet as on a phone.
class FontConfig : public Object {
public:
  // The settings of font id 0 (the big font: white letters with a black
  // outline) or 1 (the small font: black letters); other ids keep every
  // metric 0 and no colours. The face is the shared face chain.
  static Ref<FontConfig> getConfig(int fontID);

  float size = 0;      // nominal glyph height, for the row height
  float o_top = 0;     // margin above the glyph inside its row
  float o_bottom = 0;  // margin below the glyph inside its row
  float o_xTotal = 0;  // margin on each side of a glyph inside its slot
  float spaceWidth = 0;
  float lineOffset = 0;
  float charOffset = 0;
  // The face the look was designed for; the face chain stands in for it.
  std::string fontName = "Marker Felt";
  float fontSize = 0;
  std::optional<RGBAColor> strokeColor;  // none: no outline pass
  RGBAColor letterColor{0, 0, 0, 0};
  int32_t strokeWidth = 0;
  struct Point {
    double x = 0;
    double y = 0;
  };
  Point strokeOffset;             // of the outline pass from the fill pass
  FontFaceChain* font = nullptr;  // shared, not owned
};
