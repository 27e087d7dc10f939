#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"

// The faces run-time glyphs are drawn from: a chain of fontconfig patterns
// ("Comic Neue:bold;DejaVu Sans:bold;WenQuanYi Micro Hei" by default, the
// configuration entry "font-chain" overrides it), each resolved once to an
// installed face. A character is drawn from the first face of the chain
// whose character set has it; a pattern that resolves to some other family
// (the face is not installed) is left out of the chain. Glyphs are rendered
// with FreeType: measured by their unhinted advance, stroked with FT_Stroker
// for an outline pass, filled, and composed over premultiplied RGBA pixels.
//
// Main thread only, but for the shared chain's making (shared()), which any
// one thread may do ahead of the main thread's first use.
class FontFaceChain {
public:
  // The chain the configuration names (built at first use).
  static FontFaceChain& shared();
  // The default chain, one pattern after another separated by ';'.
  static const char* defaultChain();
  // The chain the configuration names ("font-chain"), else the default one.
  static std::string configuredChain();

  explicit FontFaceChain(const std::string& chain);
  ~FontFaceChain();
  FontFaceChain(const FontFaceChain&) = delete;
  FontFaceChain& operator=(const FontFaceChain&) = delete;

  // The number of faces found.
  int faceCount() const;
  // The family of the face that supplies the character; "" when no face has it.
  std::string familyFor(char32_t c) const;
  // The index of the first face that has every character of the string
  // (spaces, line breaks and the invisible break '*' aside); -1 when none.
  // A text is set in that face alone, so that its letters never mix faces;
  // with none, each letter comes from the first face that has it.
  int firstFaceWithAll(std::u32string_view characters) const;
  // Face `index` alone, as a chain of its own (made at first use, kept with
  // this chain): a line set in it takes every letter from that face. Any
  // other index (-1) gives this chain itself.
  FontFaceChain& faceAlone(int index);
  // The distance from the top of a line to its baseline at a pixel size: the
  // first face's ascender, so that glyphs of every face share one baseline.
  float ascender(float pixelSize) const;
  // The distance from one line's baseline to the next at a pixel size: the
  // first face's line height, rounded up (the pixel size without a face).
  float lineHeight(float pixelSize) const;
  // The advance of the character at a pixel size, rounded up to whole pixels
  // (0 when no face has it).
  float measure(char32_t c, float pixelSize) const;

  // A pass of drawing a glyph: a fill, or an outline of `strokeWidth` pixels
  // (half of it outside the letter).
  struct Pass {
    RGBAColor color;
    float strokeWidth = 0;
  };
  // Draws the character with its pen at (x, baselineY) (rounded to pixels)
  // into `pixels` (width x height, 4 bytes a pixel R, G, B, A, premultiplied),
  // composed over what is there; clipped to the rectangle `clip`.
  void draw(char32_t c, float pixelSize, float x, float baselineY, const Pass& pass,
            std::uint8_t* pixels, int width, int height, const Rectangle& clip) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
