/*
 * Keeps a texture's drawn size, its scale factors and its quad table in step.
 * calculateForQuickDrawing derives the factors that turn drawn units into texture coordinates, and
 * the quad and texel methods rely on them. The table is sized once, then filled by index, and both
 * magnification and offset shifts work on whatever entries it holds at that moment.
 */
#include <algorithm>

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/Texture2D.h"
#include "tillerkit/support/TextureUpload.h"

// Texture2D: the drawn size and the atlas quads.

void Texture2D::calculateForQuickDrawing() {
  const auto m = static_cast<float>(magnification_);
  // The used size is truncated before it is multiplied: 128 pixels with maxS_ 0.78125 give 100,
  // and magnification 2 makes that 200.
  realWidth_ = truncatedSize(static_cast<float>(width_) * maxS_) * magnification_;
  realHeight_ = truncatedSize(static_cast<float>(height_) * maxT_) * magnification_;
  // An empty texture keeps zero factors rather than infinities.
  invWidth_ = width_ > 0 ? 1.0f / (static_cast<float>(width_) * m) : 0.0f;
  invHeight_ = height_ > 0 ? 1.0f / (static_cast<float>(height_) * m) : 0.0f;
}

void Texture2D::magnify(int factor) {
  if (factor == 1) return;
  // A second magnification is refused because the rects already hold scaled values and would be
  // multiplied again.
  if (factor < 1 || magnification_ != 1) {
    reportAssertion("Assert");
    return;
  }
  magnification_ = factor;
  const auto m = static_cast<float>(factor);
  calculateForQuickDrawing();
  // The stored quads need no change: an edge at 64 of 256 pixels becomes 128 of 512, still 0.25.
  // Rects given to setQuadAt after this must be in magnified units.
  for (Rectangle& rect : quadRects)
    rect = Rectangle{rect.x * m, rect.y * m, rect.w * m, rect.h * m};
  for (Vector& offset : quadOffsets) offset = Vector{offset.x * m, offset.y * m};
  if (preCutSize.x != kNoPreCutSize && preCutSize.y != kNoPreCutSize) {
    preCutSize = Vector{preCutSize.x * m, preCutSize.y * m};
  }
}

void Texture2D::setQuadsCapacity(int n) {
  // A negative count must be stopped before the casts below, which would turn it into a huge size.
  if (quadsCount != 0 || !quads.empty() || n < 0) {
    reportAssertion("Assert");
    return;
  }
  quads.resize(static_cast<std::size_t>(n));
  quadRects.resize(static_cast<std::size_t>(n));
  quadOffsets.resize(static_cast<std::size_t>(n));
  quadsCount = n;
}

void Texture2D::setQuadAt(const Rectangle* rect, int index) {
  if (rect == nullptr || index < 0 || index >= quadsCount) {
    reportAssertion("Assert");
    return;
  }
  const auto i = static_cast<std::size_t>(index);
  quadRects[i] = *rect;
  quads[i] = coordinatesOfQuad(index, *rect);
  // Setting a quad clears its offset, so offsets have to be filled in afterwards.
  quadOffsets[i] = Vector{0, 0};
}

Quad2D Texture2D::coordinatesOfQuad(int /*index*/, const Rectangle& rect) {
  return getTextureCoordinates(invWidth_, invHeight_, rect.x, rect.y, rect.w, rect.h);
}

void Texture2D::addToQuadOffsetsXY(float x, float y) {
  for (Vector& offset : quadOffsets) {
    offset.x += x;
    offset.y += y;
  }
}

// Moves the polygon's smallest x and y to texel 0 and scales from there: with invWidth_ 1/256, x
// values 10 and 74 become 0 and 0.25. Both arrays hold two floats per point.
void Texture2D::setTexelsFromVerticesCount(float* texels, const float* vertices,
                                           int count) const {
  if (texels == nullptr || vertices == nullptr || count <= 0) {
    return;
  }
  float minX = vertices[0];
  float minY = vertices[1];
  for (int i = 1; i < count; ++i) {
    minX = std::min(minX, vertices[2 * i]);
    minY = std::min(minY, vertices[2 * i + 1]);
  }
  for (int i = 0; i < count; ++i) {
    texels[2 * i] = (vertices[2 * i] - minX) * invWidth_;
    texels[2 * i + 1] = (vertices[2 * i + 1] - minY) * invHeight_;
  }
}
