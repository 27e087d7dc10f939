/*
 * Draws many quads of one image's texture in a single GL call. Each slot holds a texture quad and
 * a vertex quad, filled by the set and map functions, which grow the arrays when needed; the index
 * array depends only on the capacity and is rebuilt after each successful allocation. Drawing
 * clamps the wanted range to the slots there are and hands the arrays to GL. totalQuads is the
 * capacity, not the number of slots filled.
 */
#include "tillerkit/visual/ImageMultiDrawer.h"

#include <algorithm>
#include <new>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/NearestSampling.h"
#include "tillerkit/visual/PixelGrid.h"
#include "tillerkit/visual/UnmodulatedTexturing.h"

namespace {

constexpr int kIndicesPerQuad = 6;

int checkedCapacity(int n) {
  if (n < 1 || n > ImageMultiDrawer::kMaxQuads) {
    reportAssertion("Assert");
    // The constructor needs some usable size, so 0 becomes 1 and too large a number becomes
    // kMaxQuads.
    return std::clamp(n, 1, ImageMultiDrawer::kMaxQuads);
  }
  return n;
}

}  // namespace

ImageMultiDrawer::ImageMultiDrawer(Image* image, int capacity) : image(image) {
  if (image == nullptr) {
    reportAssertion("Assert");
  }
  if (allocate(checkedCapacity(capacity), "GLImageGrid: not enough memory")) {
    initIndices();
  }
}

ImageMultiDrawer::~ImageMultiDrawer() {
  freeWithCheck();
}

bool ImageMultiDrawer::allocate(int n, const char* failureMessage) {
  const auto slots = static_cast<size_t>(n);
  try {
    texCoordinates.resize(slots);
    vertices.resize(slots);
    indices.resize(slots * kIndicesPerQuad);
  } catch (const std::bad_alloc&) {
    // One array may have grown before another failed. Dropping all three and setting the capacity
    // to 0 keeps them the same length, and later draws then find nothing to do.
    reportAssertion(failureMessage);
    freeWithCheck();
    return false;
  }
  totalQuads = n;
  return true;
}

void ImageMultiDrawer::freeWithCheck() {
  texCoordinates = {};
  vertices = {};
  indices = {};
  totalQuads = 0;
}

void ImageMultiDrawer::initIndices() {
  for (int k = 0; k < totalQuads; ++k) {
    // Slot 2 starts at vertex 8 and gets 8, 9, 10 and 11, 10, 9: two triangles sharing the edge 9
    // to 10. The last vertex, 4 * k + 3, has to fit in 16 bits, which rules out more than 16384
    // quads.
    const auto v = static_cast<uint16_t>(4 * k);
    uint16_t* slot = &indices[static_cast<size_t>(k) * kIndicesPerQuad];
    slot[0] = v;
    slot[1] = static_cast<uint16_t>(v + 1);
    slot[2] = static_cast<uint16_t>(v + 2);
    slot[3] = static_cast<uint16_t>(v + 3);
    slot[4] = static_cast<uint16_t>(v + 2);
    slot[5] = static_cast<uint16_t>(v + 1);
  }
}

void ImageMultiDrawer::resizeCapacity(int n) {
  if (n == totalQuads) {
    return;
  }
  if (n < 1 || n > kMaxQuads) {
    reportAssertion("Assert");
    return;
  }
  // Slots below the new capacity keep their contents; shrinking drops those above it.
  if (allocate(n, "TextureAtlas: not enough memory")) {
    initIndices();
  }
}

bool ImageMultiDrawer::hasSlot(int i) const {
  return i >= 0 && i < totalQuads;
}

void ImageMultiDrawer::setTextureQuadAtVertexQuadAtIndex(const Quad2D& textureQuad,
                                                         const Quad2D& vertexQuad, int i) {
  if (i >= totalQuads) {
    // Grows to exactly the slot needed: index 6 with capacity 4 gives 7 slots, of which 4 and 5
    // are still unfilled. Reserving enough capacity up front avoids a resize for each quad
    // appended.
    resizeCapacity(i + 1);
  }
  // Catches a negative index as well as a growth that was refused or ran out of memory.
  if (!hasSlot(i)) {
    reportAssertion("setTextureQuad: Invalid index");
    return;
  }
  texCoordinates[static_cast<size_t>(i)] = textureQuad;
  vertices[static_cast<size_t>(i)] = vertexQuad;
}

void ImageMultiDrawer::mapTextureQuadAtXYAtIndex(int q, float x, float y, int i) {
  Texture2D* texture = image ? image->texture.get() : nullptr;
  if (texture == nullptr || q < 0 || q >= texture->quadsCount) {
    reportAssertion("Assert");
    return;
  }
  const auto quad = static_cast<size_t>(q);
  const Vector offset = texture->quadOffsets[quad];
  const Rectangle& rect = texture->quadRects[quad];
  setTextureQuadAtVertexQuadAtIndex(texture->quads[quad],
                                    makeQuad2D(x + offset.x, y + offset.y, rect.w, rect.h), i);
}

void ImageMultiDrawer::drawNumberOfQuadsStartingFrom(int n, int s) {
  const int start = std::clamp(s, 0, totalQuads);
  // With 10 slots, s = 8 and n = 5 this gives start 8 and count 2. Start is clamped first so that
  // the upper bound here cannot be negative.
  const int count = std::clamp(n, 0, totalQuads - start);
  Texture2D* texture = image ? image->texture.get() : nullptr;
  if (count == 0 || texture == nullptr) {
    return;
  }
  const GLuint name = texture->getName();
  if (name == Texture2D::kNoName) {
    return;
  }
  gl().bindTexture(GL_TEXTURE_2D, name);
  const NearestSampling sampling(
      *texture, [&] { return texelAligned && texelsOnPixels(*texture, start, count); });
  const UnmodulatedTexturing texelsAsTheyAre;
  // The pointers begin at the first wanted slot, so the indices can be read from 0 whatever the
  // start. GL reads these arrays during drawElements(), so they must not be resized in between.
  gl().vertexPointer(2, GL_FLOAT, 0, &vertices[static_cast<size_t>(start)]);
  gl().texCoordPointer(2, GL_FLOAT, 0, &texCoordinates[static_cast<size_t>(start)]);
  gl().drawElements(GL_TRIANGLES, count * kIndicesPerQuad, GL_UNSIGNED_SHORT, indices.data());
}

bool ImageMultiDrawer::texelsOnPixels(const Texture2D& texture, int start, int count) const {
  const PixelGrid grid = PixelGrid::current();
  const auto w = static_cast<float>(texture.width());
  const auto h = static_cast<float>(texture.height());
  for (int i = start; i < start + count; ++i) {
    // Sampling is one setting for the whole batch, so a single quad off the grid decides against
    // it for all.
    if (!grid.texelsOnPixels(vertices[static_cast<size_t>(i)],
                             texCoordinates[static_cast<size_t>(i)], w, h)) {
      return false;
    }
  }
  return true;
}

void ImageMultiDrawer::drawNumberOfQuads(int n) {
  drawNumberOfQuadsStartingFrom(n, 0);
}

void ImageMultiDrawer::drawAllQuads() {
  drawNumberOfQuads(totalQuads);
}

void ImageMultiDrawer::draw() {
  preDraw();
  // Vertices are stored relative to the element, so moving it needs no rewriting of slots. The
  // opposite translation below undoes this before postDraw().
  gl().translatef(drawX, drawY, 0);
  // -1 means every slot, filled or not; 0 and values below -1 draw none.
  if (numberOfQuadsToDraw == -1) {
    drawAllQuads();
  } else if (numberOfQuadsToDraw >= 1) {
    drawNumberOfQuads(numberOfQuadsToDraw);
  }
  gl().translatef(-drawX, -drawY, 0);
  postDraw();
}
