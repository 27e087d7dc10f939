#pragma once

#include <cstdint>
#include <vector>

#include "tillerkit/base/FrameworkTypes.h"
#include "tillerkit/visual/BaseElement.h"
#include "tillerkit/visual/Image.h"

// A batch of textured quads of one texture drawn with a single indexed draw
// call: text, tile maps and quad particles put their pieces in one of these.
//
// The batch has `totalQuads` slots, each a vertex quad (relative to the
// element's drawX, drawY) and a texture quad; slots keep their content until
// their owner overwrites them, and writing one slot past the end grows the
// batch by one. Indices are 16-bit, so a batch holds at most kMaxQuads quads:
// growing past that is reported and refused, and draw ranges are clamped to
// the batch.
class ImageMultiDrawer : public BaseElement {
public:
  static constexpr int kMaxQuads = 16384;  // 65536 vertices

  // n slots (1 to kMaxQuads; other values are reported and brought into that
  // range), zeroed, drawing the texture of `image`.
  ImageMultiDrawer(Image* image, int capacity);
  ~ImageMultiDrawer() override;

  Ref<Image> image;  // supplies the texture
  int totalQuads = 0;
  std::vector<Quad2D> texCoordinates;  // per slot
  std::vector<Quad2D> vertices;        // per slot, relative to drawX, drawY
  std::vector<uint16_t> indices;       // two triangles per slot
  // Slots drawn from slot 0; -1 draws all of them, 0 none.
  int numberOfQuadsToDraw = -1;
  // The owner cuts its quads at whole texels and draws them at their texel
  // size (a tile map's pieces): a draw whose quads all put their texels one
  // for one on whole pixels samples the texture nearest for that draw, which
  // gives the same pixels as linear sampling there for less work.
  bool texelAligned = false;

  // Fills the index array: slot k uses vertices 4k .. 4k + 3 as the triangles
  // (top-left, top-right, bottom-left) and (bottom-right, bottom-left, top-right).
  void initIndices();
  // Copies both quads into slot i (growing the batch when i is totalQuads or
  // beyond); an index that stays outside is reported ("setTextureQuad: Invalid
  // index").
  void setTextureQuadAtVertexQuadAtIndex(const Quad2D& textureQuad, const Quad2D& vertexQuad,
                                         int i);
  // Slot i shows atlas quad q of the image's texture at its pixel size with
  // its top-left corner at (x, y) plus the quad's offset.
  void mapTextureQuadAtXYAtIndex(int q, float x, float y, int i);
  // Draws slots 0 .. n - 1 (clamped to the batch) with one call.
  void drawNumberOfQuads(int n);
  // Draws slots s .. s + n - 1 (clamped to the batch) with one call.
  void drawNumberOfQuadsStartingFrom(int n, int s);
  void drawAllQuads();
  // Draws numberOfQuadsToDraw slots (all for -1) at drawX, drawY.
  void draw() override;
  // Makes the batch n slots long; existing slots keep their content, new ones
  // are zeroed. n below 1 or above kMaxQuads is reported and refused.
  void resizeCapacity(int n);
  // Frees the three arrays: the batch then draws nothing.
  void freeWithCheck();

private:
  // Whether slots start .. start + count - 1 show their texels one for one
  // on whole pixels under the transform in force.
  bool texelsOnPixels(const Texture2D& texture, int start, int count) const;

  // Sizes the three arrays for n slots; false (after a report with
  // `failureMessage`, the arrays freed) when memory runs out.
  bool allocate(int n, const char* failureMessage);
  bool hasSlot(int i) const;
};
