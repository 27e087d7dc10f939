#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace resgen {

// The faces the bitmap fonts are rendered from: a chain of "Family" or
// "Family:bold" / ":italic" entries separated by ';', each one an installed
// face that FreeType reads (through cairo's FreeType font backend, which
// finds it with fontconfig). A glyph comes from the first face that has it.
// An entry whose family is not installed is left out: its glyphs would come
// from whatever face stands in for it, and the output would depend on the
// machine. Unhinted outlines and metrics, so the same fonts give the same
// pixels.
class GlyphFaces {
public:
  // The chain the game's run-time glyphs use too.
  static const char* defaultChain();

  GlyphFaces(const std::string& chain, double pixelSize);
  ~GlyphFaces();
  GlyphFaces(const GlyphFaces&) = delete;
  GlyphFaces& operator=(const GlyphFaces&) = delete;

  // The families found, in chain order.
  std::vector<std::string> families() const;

  // The face and glyph that draw a code point; face null when none has it.
  struct Glyph {
    cairo_scaled_font_t* face = nullptr;
    unsigned long index = 0;
    double advance = 0;
  };
  Glyph glyphFor(char32_t c) const;
  // Whether the first face (the game's own) draws the code point.
  bool firstFaceHas(char32_t c) const;
  // The first face's ascent: the baseline's distance from the line box top.
  double ascent() const;

private:
  struct Face {
    cairo_scaled_font_t* font;
    std::string family;
  };
  std::vector<Face> faces_;
};

}  // namespace resgen
