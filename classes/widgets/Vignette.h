#pragma once

#include <GLES/gl.h>

#include <vector>

#include "tillerkit/visual/BaseElement.h"

// The menus' vignette over the disc inscribed in its box: sixteen soft rays
// of white light from its middle and a rim darkening towards its edge, as
// its art draws them, drawn as triangles whose points carry its colours. It
// reads no picture: a picture of it, magnified over the whole screen, cost
// a texture read a pixel. Drawn by itself, its colours go premultiplied,
// times the colour in force, through the blend function in force; a
// wallpaper beneath it can instead lay its mesh over its own picture in the
// same pass.
class Vignette : public BaseElement {
public:
  // A disc `size` across.
  explicit Vignette(float size);

  void draw() override;

  // Triangles about the disc's middle, in the element's units: points (x,
  // y), each with its colour and the alpha it is laid over what lies
  // beneath with (r, g, b, a, not premultiplied).
  struct Mesh {
    std::vector<float> vertices;
    std::vector<float> colours;
    std::vector<GLushort> triangles;
    // Every place within this distance of the middle lies in a triangle.
    float reach = 0;
  };
  const Mesh& mesh() const { return mesh_; }

private:
  Mesh mesh_;
  std::vector<GLushort> lit_;         // the triangles that add something
  std::vector<float> premultiplied_;  // their colours as drawn by itself
};
