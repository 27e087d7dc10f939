#pragma once

#include <GLES/gl.h>

#include <vector>

#include "tillerkit/base/Object.h"
#include "tillerkit/visual/BaseElement.h"

class Texture2D;

// The menus' vignette over the disc inscribed in its box: sixteen soft rays
// of white light from its middle and a rim darkening towards its edge, as
// its art draws them. Its pattern is the same mirrored about the middle of
// each ray and of each gap, so a small picture of it from a ray's middle to
// the gap's beside it (one for every vignette), drawn through a fan of 32
// triangles round the middle, shows the whole disc. The renderer pays for
// every triangle by the blocks of pixels along its edges: the vignette drawn
// as some 1,200 thin triangles whose points carried its colours cost more
// than reading this picture at every pixel. Drawn by itself, its colours go
// premultiplied, times the colour in force, through the blend function in
// force; a wallpaper beneath it can instead lay its picture over its own in
// the same pass.
class Vignette : public BaseElement {
public:
  // A disc `size` across.
  explicit Vignette(float size);

  void draw() override;

  // Triangles about the disc's middle: points (x, y) in the element's units,
  // each with its place (s, t) in the picture.
  struct Fan {
    std::vector<float> vertices;
    std::vector<float> texels;
    std::vector<GLushort> triangles;
    // Every place within this distance of the middle lies in a triangle.
    float reach = 0;
  };
  const Fan& fan() const { return fan_; }
  // The picture the fan shows: colours and the alpha they are laid over what
  // lies beneath with, not premultiplied.
  Texture2D* picture() const { return picture_.get(); }

private:
  Fan fan_;
  Ref<Texture2D> picture_;
};
