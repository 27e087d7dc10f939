#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tillerkit/base/Object.h"
#include "tillerkit/support/Texture2D.h"

// A font of the platform as the text textures take it: a face at a size that
// measures a string and draws it, laid out in a box, into a plane of
// coverage (one byte a pixel). The run-time face chain is one (a higher
// layer): it installs how a font is found by its name.
class PlatformFont : public Object {
public:
  // Finds the installed font of a name at a size; null when there is none.
  using Finder = Ref<PlatformFont> (*)(const std::string& name, float size);

  // The font of that name and size; null when no such font is installed,
  // or before a finder is.
  static Ref<PlatformFont> fontWithNameSize(const std::string& name, float size);
  static void installFinder(Finder finder);

  // The box the string takes on lines of its own (a line break starts a
  // new one), in pixels.
  virtual TextureSize sizeOfString(std::string_view utf8) const = 0;
  // Draws the string in white coverage into `plane` (width x height bytes,
  // its first row the top), laid out in the box (0, 0, box) from its top:
  // lines break at spaces, a word wider than the box at the letter that
  // does not fit, and each line is placed by `alignment` (LEFT, HCENTER or
  // RIGHT). Nothing is drawn outside the box.
  virtual void drawStringInBox(std::string_view utf8, TextureSize box, int alignment,
                               std::uint8_t* plane, int width, int height) const = 0;
};
