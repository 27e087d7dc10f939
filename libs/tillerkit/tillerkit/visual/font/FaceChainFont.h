#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tillerkit/support/PlatformFont.h"

class FontFaceChain;

// The platform font of the text textures: the installed face of a name (a
// fontconfig pattern, "DejaVu Sans:bold") at a pixel size, with the
// run-time face chain (FontFaceChain::shared) drawing the characters that
// face lacks. Every line shares the named face's baseline and line height.
// Main thread only, as the face chain.
class FaceChainFont : public PlatformFont {
public:
  // Makes find() the way platform fonts are found by name.
  static void install();
  // The font of the name at the size; null when no installed face answers
  // to the name or the size is not positive.
  static Ref<PlatformFont> find(const std::string& name, float size);

  FaceChainFont(std::unique_ptr<FontFaceChain> named, float size);
  ~FaceChainFont() override;

  TextureSize sizeOfString(std::string_view utf8) const override;
  void drawStringInBox(std::string_view utf8, TextureSize box, int alignment, std::uint8_t* plane,
                       int width, int height) const override;

private:
  // A line of the laid-out text: its characters and their width (trailing
  // spaces left out).
  struct Line {
    std::size_t start = 0;
    std::size_t end = 0;
    float width = 0;
  };

  const FontFaceChain& chainFor(char32_t c) const;
  float advance(char32_t c) const;
  float widthOf(std::u32string_view text, std::size_t start, std::size_t end) const;
  // The lines of the text in a box `wrapWidth` wide.
  std::vector<Line> layOut(std::u32string_view text, float wrapWidth) const;
  // The lines of one paragraph (no line break in it) from `start` to `end`.
  void layOutParagraph(std::u32string_view text, std::size_t start, std::size_t end,
                       float wrapWidth, std::vector<Line>& lines) const;

  std::unique_ptr<FontFaceChain> named_;
  float size_;
};
