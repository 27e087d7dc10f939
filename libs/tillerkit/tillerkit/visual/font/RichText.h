#pragma once

#include <string>
#include <vector>

#include "tillerkit/visual/BaseElement.h"

// A string with inline markup laid out as an element tree: the rich text's
// children are its lines (stacked from the top), whose children are the
// pieces: one Text per word, in the big or the small font with its own
// colour, scale, offset and rotation, and elements inserted between words.
// Lines wrap at a maximum width (0: no wrapping).
//
// Markup, in square brackets: "[#RRGGBBAA]" colour, "[h]" big font, "[/h]"
// small font, "[l]" "[c]" "[r]" line alignment, "[L]" "[R]" flow direction,
// "[i:N]" element N, "[o:X:Y]" offset, "[s:X:Y]" scale in percent, "[a:N]"
// rotation in degrees. A space starts a new word (and travels with it), '*'
// is an invisible break, a newline ends the line, "nbsp;" is a space that
// never breaks. A malformed tag is reported and read at the places a
// well-formed one would have; numbers in tags saturate at 2147483647.
class RichText : public BaseElement {
public:
  // `elements` may be null; an element that is already in a tree (it has a
  // parent) is reported and not inserted again.
  static Ref<RichText> createWithStringAndBaseElementsBigFntSmallFntScaleFactorMaxWidthElements(
      const std::string& s, int bigFnt, int smallFnt, float scaleFactor, float maxWidth,
      const std::vector<Ref<BaseElement>>* elements);
};
