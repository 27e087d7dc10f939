#pragma once

#include "tillerkit/visual/Image.h"

// An image that stretches its quad over its whole size (quad offsets are not
// applied). Made with Image::create<StretchableImage>(...).
class StretchableImage : public Image {
public:
  using Image::Image;

  // Binds the texture's current GL name without uploading pending pixels: a
  // texture not uploaded yet draws nothing here.
  void draw() override;
};
