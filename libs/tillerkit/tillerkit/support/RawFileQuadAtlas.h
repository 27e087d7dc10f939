#pragma once

#include <string>
#include <vector>

#include "tillerkit/support/RawFileTexture.h"

// An atlas in a raw texture file whose quads are uploaded apart: each quad,
// with the ring of pixels around it that linear filtering reaches, becomes
// a GL texture of its own, read from the file when the quad is first drawn
// (nameOfQuad). An animation's frames then take memory only once they are
// shown, and the creature's animations that a level shows now and then (its
// greeting, a star taken, its idles, the end of a level) take none until
// they are; a frame shown for the first time costs the reading of its own
// pixels, not of the whole atlas. The atlas itself has no GL texture:
// getName answers none, and it is drawn only by its quads.
class RawFileQuadAtlas final : public Texture2D {
public:
  // `raw` is the file's header (readRawTextureHeader), of a known format.
  RawFileQuadAtlas(std::string path, const RawTextureFile& raw);

  GLuint nameOfQuad(int q) override;
  const Texture2D& quadTexture(int q) const override;
  // Whether quad `q` has its GL texture.
  bool quadUploaded(int q) const;

protected:
  Quad2D coordinatesOfQuad(int index, const Rectangle& rect) override;

private:
  // Quad q's texture; null for a quad out of range or without pixels.
  RawFileTexture* textureOfQuad(int q) const;

  std::string path_;
  RawTextureFile raw_;
  std::vector<Ref<RawFileTexture>> quadTextures_;  // by quad
};
