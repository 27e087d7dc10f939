#pragma once

#include "tillerkit/visual/Image.h"

// A column in three parts: a top quad, a centre quad repeated over the middle
// (its last repetition cut) and a bottom quad, each centred horizontally. The
// owner sets the height (setHeight keeps it even); a column shorter than its
// two ends shows the outer parts of the ends only. Made with
// Image::create<VerticallyTiledImage>(...).
class VerticallyTiledImage : public Image {
public:
  explicit VerticallyTiledImage(Texture2D* texture);

  int tiles[3] = {-1, -1, -1};   // top, centre, bottom quads
  float offsets[3] = {0, 0, 0};  // horizontal offset of each part

  // Sets the three quads (every one must be a quad of the atlas, else it is
  // reported and nothing changes); width = the widest of them.
  void setTileVerticallyTopCenterBottom(int t, int c, int b);
  // height = h rounded up to an even number.
  void setHeight(int h);

  void draw() override;

private:
  void drawFull(float centreHeight);
  void drawCut();
};
