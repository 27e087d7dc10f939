/*
 * Draws a texture or one quad of its atlas as an element, and answers questions about where atlas
 * quads lay in the uncut picture. The free functions fetch the texture by resource id, check the
 * quad indices and then compute points, which the element-placing functions copy into an element's
 * position. An Image keeps its texture and the chosen quad: the setters fix quad and size, and
 * draw() goes through drawPicture() to drawTexture() or drawQuad(). Bad quad indices and missing
 * textures are reported and lead to an early return or a zero vector.
 */
#include "tillerkit/visual/Image.h"

#include <cmath>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/core/SharedObjects.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/visual/LayoutErrors.h"
#include "tillerkit/visual/NearestSampling.h"
#include "tillerkit/visual/PixelGrid.h"
#include "tillerkit/visual/UnmodulatedTexturing.h"

// --- Textures by resource id ---------------------------------------------------

namespace {

// Whether q names a quad of the texture (or is -1 where the whole picture is
// allowed); reported when it does not.
bool hasQuad(const Texture2D& texture, int q, bool allowWhole) {
  // -1 passes only where the caller has a meaning for the whole picture. Elsewhere it fails like
  // any other negative index, before it could be used to index quadRects.
  if ((allowWhole && q == -1) || (q >= 0 && q < texture.quadsCount)) {
    return true;
  }
  reportAssertion("Assert");
  return false;
}

// The texture for the quad functions: null (after a report) unless both
// quads are valid for it.
Ref<Texture2D> atlasForQuads(int res, int q1, int q2, bool allowWhole) {
  Ref<Texture2D> texture = textureForResource(res);
  // A caller with one quad passes it twice, and the comparison keeps a bad index from being
  // reported twice. A missing texture has already been reported by textureForResource().
  if (texture && hasQuad(*texture, q1, allowWhole) &&
      (q2 == q1 || hasQuad(*texture, q2, allowWhole))) {
    return texture;
  }
  return nullptr;
}

const Rectangle& quadRect(const Texture2D& texture, int q) {
  return texture.quadRects[static_cast<size_t>(q)];
}

Vector quadOffset(const Texture2D& texture, int q) {
  return texture.quadOffsets[static_cast<size_t>(q)];
}

// Half a size taken up to the next whole number, in double precision.
float halfRoundedUp(float size) {
  // Odd sizes give the larger half: 15 becomes 8, while 8 becomes 4.
  return static_cast<float>(std::ceil(static_cast<double>(size) / 2.0));
}

// The align point of quad q (or of the whole uncut picture for -1).
Vector alignedPoint(const Texture2D& texture, int q, int align) {
  // The origin starts at the top-left corner, so TOP and LEFT need no step of their own. A 15 x 8
  // quad at offset (10, 20) has its CENTER point at (10 + 8, 20 + 4) = (18, 24).
  Vector origin;
  Vector size = texture.preCutSize;
  if (q != -1) {
    origin = quadOffset(texture, q);
    size = Vector{quadRect(texture, q).w, quadRect(texture, q).h};
  }
  if (align & BOTTOM) origin.y += size.y;
  if (align & VCENTER) origin.y += halfRoundedUp(size.y);
  if (align & RIGHT) origin.x += size.x;
  if (align & HCENTER) origin.x += halfRoundedUp(size.x);
  return origin;
}

bool checkElement(const BaseElement* element) {
  if (element == nullptr) {
    reportAssertion("Assert");
    return false;
  }
  return true;
}

}  // namespace

Ref<Texture2D> textureForResource(int resID) {
  ResourceMgr* mgr = SharedObjects::resourceMgr();
  // refCast also turns a resource of another type into null, so that case is reported like an id
  // that is not loaded.
  Ref<Texture2D> texture = mgr != nullptr ? refCast<Texture2D>(mgr->getResource(resID)) : nullptr;
  if (!texture) {
    reportAssertion("Assert");
  }
  return texture;
}

// --- Quad placement -------------------------------------------------------------

Vector getQuadSize(int res, int q) {
  const Ref<Texture2D> texture = atlasForQuads(res, q, q, false);
  return texture ? Vector{quadRect(*texture, q).w, quadRect(*texture, q).h} : Vector{};
}

Vector getQuadOffset(int res, int q) {
  const Ref<Texture2D> texture = atlasForQuads(res, q, q, false);
  return texture ? quadOffset(*texture, q) : Vector{};
}

Vector getQuadCenter(int res, int q) {
  const Ref<Texture2D> texture = atlasForQuads(res, q, q, false);
  return texture ? alignedPoint(*texture, q, CENTER) : Vector{};
}

Vector getRelativeQuadOffset(int res, int q1, int q2) {
  const Vector a = getQuadOffset(res, q1);
  const Vector b = getQuadOffset(res, q2);
  // With q1 at (10, 5) and q2 at (40, 25) the result is (30, 20): where q2 lies as seen from q1's
  // corner.
  return Vector{b.x - a.x, b.y - a.y};
}

Vector getRelativeQuadOffsetEx(int res, int q1, int align1, int q2, int align2) {
  // One lookup serves both quads, and -1 is allowed for either of them.
  const Ref<Texture2D> texture = atlasForQuads(res, q1, q2, true);
  if (!texture) {
    return Vector{};
  }
  const Vector a = alignedPoint(*texture, q1, align1);
  const Vector b = alignedPoint(*texture, q2, align2);
  return Vector{b.x - a.x, b.y - a.y};
}

void setElementPositionWithQuadOffset(BaseElement* element, int res, int q) {
  if (checkElement(element)) {
    element->setPosition(getQuadOffset(res, q));
  }
}

void setElementPositionWithQuadCenter(BaseElement* element, int res, int q) {
  if (checkElement(element)) {
    element->setPosition(getQuadCenter(res, q));
    // The position just set is a centre point, so the anchor has to be the centre too; with a
    // corner anchor the element would be shifted by half its size.
    element->anchor = CENTER;
  }
}

void setElementPositionWithRelativeQuadOffset(BaseElement* element, int res, int q1, int q2) {
  if (checkElement(element)) {
    element->setPosition(getRelativeQuadOffset(res, q1, q2));
  }
}

void setElementPositionWithRelativeQuadOffsetEx(BaseElement* element, int res, int q1, int align1,
                                                int q2, int align2, bool setAnchors) {
  if (!checkElement(element)) {
    return;
  }
  // The position is assigned even when the lookup fails, and is then (0, 0).
  element->setPosition(getRelativeQuadOffsetEx(res, q1, align1, q2, align2));
  if (setAnchors) {
    element->parentAnchor = static_cast<int8_t>(align1);
    element->anchor = static_cast<int8_t>(align2);
  }
}

// --- Image ------------------------------------------------------------------------

Image::Image(Texture2D* texture) : texture(texture) {
  // The name means the constructor's parameter here; the member is already set, which
  // setDrawQuad() and setDrawFullImage() rely on.
  if (texture == nullptr) {
    reportMissingTexture();
    return;
  }
  // Virtual calls made in a constructor reach Image's own versions, so an override in a subclass
  // does not run for this first choice of quad.
  if (texture->quadsCount > 0) {
    setDrawQuad(0);
  } else {
    setDrawFullImage();
  }
}

Image::~Image() = default;

void Image::reportMissingTexture() { reportAssertion("Assert"); }

Ref<BaseElement> Image::createFromXML(XMLNode* node) {
  if (!requireLayoutAttribute(node, "src")) {
    return nullptr;
  }
  // The temporary reference lives to the end of the statement, so the raw pointer stays valid
  // until the image holds its own reference.
  Ref<Image> image = create<Image>(textureForResource(node->intAttr("src")).get());
  if (image && node->hasAttr("quadToDraw")) {
    // The index is not checked here. One outside the atlas is reported by drawQuad() when the
    // image is drawn.
    image->quadToDraw = node->intAttr("quadToDraw");
  }
  return image;
}

bool Image::checkQuad(int q) const {
  if (!texture || q < 0 || q >= texture->quadsCount) {
    reportAssertion("Assert");
    return false;
  }
  return true;
}

void Image::setDrawFullImage() {
  quadToDraw = -1;
  if (texture) {
    width = static_cast<float>(texture->realWidth());
    height = static_cast<float>(texture->realHeight());
  }
}

void Image::setDrawQuad(int q) {
  // A bad index leaves the former quad and size in place.
  if (!checkQuad(q)) {
    return;
  }
  quadToDraw = q;
  // With cut transparency restored the element keeps the uncut picture's size, so switching
  // between frames of different trimmed sizes does not change its box.
  if (!restoreCutTransparency) {
    const Rectangle& rect = quadRect(*texture, q);
    width = rect.w;
    height = rect.h;
  }
}

void Image::doRestoreCutTransparency() {
  // The x component alone marks an atlas without an uncut size.
  if (!texture || texture->preCutSize.x == Texture2D::kNoPreCutSize) {
    return;
  }
  restoreCutTransparency = true;
  width = texture->preCutSize.x;
  height = texture->preCutSize.y;
}

void Image::draw() {
  preDraw();
  // A picture tinted clear (every channel 0) leaves the screen as it was
  // under every blending the elements use: it costs no fill. Its children
  // are drawn as ever.
  if (!(color == RGBAColor{0, 0, 0, 0})) drawPicture();
  postDraw();
}

// In plain white the picture's texels are drawn as they are (see
// UnmodulatedTexturing): the same pixels for less of the renderer's work.
void Image::drawPicture() {
  const UnmodulatedTexturing texelsAsTheyAre;
  // An image without a texture draws nothing in silence while quadToDraw is -1; with any other
  // value drawQuad() reports it.
  if (quadToDraw == -1) {
    if (texture) {
      drawTexture(texture, drawX, drawY);
    }
  } else {
    drawQuad(quadToDraw);
  }
}

void Image::drawQuad(int q) {
  if (!checkQuad(q)) {
    return;
  }
  const GLuint name = texture->nameOfQuad(q);
  if (name == Texture2D::kNoName) {
    return;
  }
  float x = drawX;
  float y = drawY;
  // With drawX 100 and a quad offset of 12 the quad starts at x 112, its place in the uncut
  // picture.
  if (restoreCutTransparency) {
    x += quadOffset(*texture, q).x;
    y += quadOffset(*texture, q).y;
  }
  const Rectangle& rect = quadRect(*texture, q);
  const Quad2D& texels = texture->quads[static_cast<size_t>(q)];
  // The name bound, the sampling and the sizes in the grid test all have to belong to the texture
  // that holds this quad, so it is asked for per quad.
  const Texture2D& drawn = texture->quadTexture(q);
  // Bound first: the sampling is switched on the bound texture.
  gl().bindTexture(GL_TEXTURE_2D, name);
  // Kept in a named object so that it lasts until after the draw call. The rectangle tested must
  // be the same as the one drawn below, or the answer would be for other pixels.
  const NearestSampling sampling(drawn, [&] {
    return PixelGrid::current().texelsOnPixels(makeQuad2D(x, y, rect.w, rect.h), texels,
                                               static_cast<float>(drawn.width()),
                                               static_cast<float>(drawn.height()));
  });
  drawBoundImage(texels, x, y, rect.w, rect.h);
}

bool Image::handleAction(const ActionData& action) {
  // The base goes first, so an action it accepts never reaches the test below.
  if (BaseElement::handleAction(action)) {
    return true;
  }
  if (action.actionName == ACTION_SET_DRAWQUAD) {
    // The action counts as handled even when the quad index is refused.
    setDrawQuad(action.actionParam);
    return true;
  }
  return false;
}
