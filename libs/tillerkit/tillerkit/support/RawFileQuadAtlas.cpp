/*
 * Splits one raw texture file into a texture per quad, each covering only its own region of the
 * file. coordinatesOfQuad makes a quad's texture without reading pixels and answers coordinates
 * relative to that region; nameOfQuad later triggers the upload. The two share quadTextures_,
 * indexed by quad, where a null entry means nothing to draw.
 */
#include "tillerkit/support/RawFileQuadAtlas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tillerkit/support/GLDrawer.h"

RawFileQuadAtlas::RawFileQuadAtlas(std::string path, const RawTextureFile& raw)
    : Texture2D(nullptr, raw.pixelFormat, raw.width, raw.height,
                TextureSize{static_cast<double>(raw.width), static_cast<double>(raw.height)}),
      path_(std::move(path)),
      raw_(raw) {
  // Null data makes the base constructor mark a texture with pixels as cleared; left so, getName
  // would upload zeros the size of the whole atlas.
  cleared_ = false;  // nothing to upload of its own
}

RawFileTexture* RawFileQuadAtlas::textureOfQuad(int q) const {
  return q >= 0 && static_cast<std::size_t>(q) < quadTextures_.size()
             ? quadTextures_[static_cast<std::size_t>(q)].get()
             : nullptr;
}

GLuint RawFileQuadAtlas::nameOfQuad(int q) {
  RawFileTexture* texture = textureOfQuad(q);
  if (texture == nullptr) return kNoName;
  // The atlas's parameters, which its loader set after the quads were made.
  if (texture->name() == kNoName) texture->setTexParams(texParams());
  return texture->getName();
}

const Texture2D& RawFileQuadAtlas::quadTexture(int q) const {
  // Falls back to the atlas, so callers get a valid reference even for a quad without a texture.
  if (const RawFileTexture* texture = textureOfQuad(q)) return *texture;
  return *this;
}

bool RawFileQuadAtlas::quadUploaded(int q) const {
  const RawFileTexture* texture = textureOfQuad(q);
  return texture != nullptr && texture->name() != kNoName;
}

// Away from the file's edges, a rect at (10, 20) of 30x40 gives left 9, top 19, right 41, bottom
// 61: a 32x42 texture with the quad at (1, 1) in it.
Quad2D RawFileQuadAtlas::coordinatesOfQuad(int index, const Rectangle& rect) {
  // The quad and one pixel around it, inside the file.
  const int left = std::clamp(static_cast<int>(std::floor(rect.x)) - 1, 0, raw_.width);
  const int top = std::clamp(static_cast<int>(std::floor(rect.y)) - 1, 0, raw_.height);
  const int right = std::clamp(static_cast<int>(std::ceil(rect.x + rect.w)) + 1, left, raw_.width);
  const int bottom = std::clamp(static_cast<int>(std::ceil(rect.y + rect.h)) + 1, top, raw_.height);
  if (quadTextures_.size() <= static_cast<std::size_t>(index)) {
    quadTextures_.resize(static_cast<std::size_t>(index) + 1);
  }
  const auto i = static_cast<std::size_t>(index);
  // Dropped first, so that a quad set again outside the file does not keep its former texture.
  quadTextures_[i] = nullptr;
  if (right == left || bottom == top) return Quad2D{};
  quadTextures_[i] =
      create<RawFileTexture>(path_, raw_, RawFileRegion{left, top, right - left, bottom - top});
  const auto width = static_cast<float>(right - left);
  const auto height = static_cast<float>(bottom - top);
  return getTextureCoordinates(1.0f / width, 1.0f / height, rect.x - static_cast<float>(left),
                               rect.y - static_cast<float>(top), rect.w, rect.h);
}
