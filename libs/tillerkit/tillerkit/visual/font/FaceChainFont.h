#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tillerkit/support/PlatformFont.h"

class FontFaceChain;

// The platform font of the text textures: the installed face of a name (a
// fontconfig pattern, "DejaVu Sans:bold") at a pixel size, followed by the
// run-time face chain (FontFaceChain::shared's faces) for the letters it
// lacks. A string is set as a text element sets it: in the first of these
// faces that has all its letters, else each letter from the first face that
// has it; and broken into lines by the same rule (breakLines), a word wider
// than the box breaking where it overflows. Every line has the named face's
// baseline and line height. Main thread only, as the face chain.
class FaceChainFont : public PlatformFont {
public:
  // Makes find() the way platform fonts are found by name.
  static void install();
  // The font of the name at the size; null when no installed face answers
  // to the name or the size is not positive.
  static Ref<PlatformFont> find(const std::string& name, float size);

  // `faces`: the named face first, then the faces for the letters it lacks.
  FaceChainFont(std::unique_ptr<FontFaceChain> faces, float size);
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

  // The face (or chain) the text is set in.
  const FontFaceChain& faceFor(std::u32string_view text) const;
  // The lines of the text in a box `wrapWidth` wide, set in `face`.
  std::vector<Line> layOut(std::u32string_view text, const FontFaceChain& face,
                           float wrapWidth) const;

  std::unique_ptr<FontFaceChain> faces_;
  float size_;
};
