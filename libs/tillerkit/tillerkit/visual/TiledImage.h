#pragma once

#include "tillerkit/visual/Image.h"

// An image that repeats one quad (or the whole picture, -1) in rows and
// columns over its size, which its owner sets; the last row and column are
// cut to the size. Made with Image::create<TiledImage>(...).
class TiledImage : public Image {
public:
  using Image::Image;

  // The quad to repeat; the size does not change.
  void setTile(int q) { quadToDraw = q; }
  void draw() override;
};
