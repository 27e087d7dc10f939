#pragma once

#include "tillerkit/visual/Image.h"

// An image that leaves out the outermost texel row or column of its quad on
// the sides it is told to cut: where two atlas pictures meet edge to edge
// (the menu background and the logo base), the neighbour's texels bleeding
// into a quad's border would show as a seam. Made with
// Image::create<CutImage>(...).
class CutImage : public Image {
public:
  using Image::Image;

  int cutFrom = 0;  // alignment flags of the cut sides
  int cutTop = 0;
  int cutBottom = 0;
  int cutLeft = 0;
  int cutRight = 0;

  // Cuts the sides named by TOP, BOTTOM, LEFT and RIGHT; the centre flags
  // alone name no side and are reported.
  void setCutFrom(int flags);
  // The quad less one texel on each cut side, drawn where those texels would
  // have been left out.
  void drawQuad(int q) override;
};
