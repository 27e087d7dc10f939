#pragma once

#include "tillerkit/visual/Image.h"

// A bar in three parts: a left quad, a centre quad repeated over the middle
// (its last repetition cut) and a right quad, each centred vertically. The
// right end may be the left quad mirrored. The owner sets the width; a bar
// narrower than its two ends shows the outer parts of the ends only. Made
// with Image::create<HorizontallyTiledImage>(...).
class HorizontallyTiledImage : public Image {
public:
  explicit HorizontallyTiledImage(Texture2D* texture);

  int tiles[3] = {-1, -1, -1};       // left, centre, right quads
  float offsets[3] = {0, 0, 0};      // vertical offset of each part
  bool rightIsInvertedLeft = false;  // the right part is the left quad mirrored

  // Sets the three quads (every one must be a quad of the atlas, else it is
  // reported and nothing changes); height = the tallest of them.
  void setTileHorizontallyLeftCenterRight(int l, int c, int r);
  // The left quad serves as the right end too, mirrored.
  void setTileHorizontallyLeftCenter(int l, int c);

  void draw() override;

private:
  void drawFull(float centreWidth);
  void drawCut();
};
