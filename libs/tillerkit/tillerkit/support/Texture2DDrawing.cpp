/*
 * Draws textures whole, in part, as polygons or by quad. Texture coordinates come from the maximum
 * S and T, from the inverse sizes or from the stored quads, and positions are in drawn units. Bad
 * arguments are reported, while a texture that has no name is skipped silently. The free functions
 * check their pointer and index before they touch the texture.
 */
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/GLDrawer.h"
#include "tillerkit/support/Texture2D.h"

// Texture2D: drawing. Every operation that binds asks for the name through
// getName, which uploads the kept pixels the first time.

namespace {

// Both arrays are tightly packed x, y floats, count points long. Neither the binding nor the
// client array states are set here, so they must be in place before the call.
void drawArrays(const void* vertices, const void* texels, int count, GLenum mode) {
  gl().vertexPointer(2, GL_FLOAT, 0, vertices);
  gl().texCoordPointer(2, GL_FLOAT, 0, texels);
  gl().drawArrays(mode, 0, count);
}

}  // namespace

void Texture2D::drawAtPoint(Vector point) {
  const GLuint name = getName();
  if (name != kNoName) {
    // Coordinates stop at maxS_ and maxT_ so that padding is not drawn: a picture 100 wide in a
    // 128 wide texture ends at 0.78125.
    drawImage(name, makeQuad2D(0, 0, maxS_, maxT_), point.x, point.y,
              static_cast<float>(realWidth_), static_cast<float>(realHeight_));
  }
}

// Draws with whatever texture is bound and never calls getName, so it does not start an upload
// either. The caller has to bind this texture first.
void Texture2D::drawWOBindAtXY(float x, float y) {
  const Quad2D vertices = makeQuad2D(x, y, static_cast<float>(realWidth_),
                                     static_cast<float>(realHeight_));
  const Quad2D texels = makeQuad2D(0, 0, maxS_, maxT_);
  drawArrays(&vertices, &texels, 4, GL_TRIANGLE_STRIP);
}

void Texture2D::drawInRect(const Rectangle& rect) {
  const GLuint name = getName();
  if (name != kNoName) {
    // The used area is stretched to the rect, whatever the texture's own size.
    drawImage(name, makeQuad2D(0, 0, maxS_, maxT_), rect.x, rect.y, rect.w, rect.h);
  }
}

void Texture2D::drawRectAt(const Rectangle& rect, Vector point) {
  const GLuint name = getName();
  if (name != kNoName) {
    // The rect is measured in magnified units, because the inverse sizes already include the
    // magnification.
    drawImagePart(name, invWidth_, invHeight_, rect, point.x, point.y);
  }
}

void Texture2D::drawPolygonTexelsCountMode(const float* vertices, const float* texels, int count,
                                           GLenum mode) {
  if (vertices == nullptr || texels == nullptr || count <= 0) {
    reportAssertion("Assert");
    return;
  }
  const GLuint name = getName();
  if (name != kNoName) {
    // drawArrays does not bind, so the name is bound here. The texels are passed on as they are
    // and must already be texture coordinates.
    gl().bindTexture(GL_TEXTURE_2D, name);
    drawArrays(vertices, texels, count, mode);
  }
}

void drawTexture(Texture2D* texture, float x, float y) {
  if (texture == nullptr) {
    reportAssertion("Assert");
    return;
  }
  texture->drawAtPoint(Vector{x, y});
}

void drawTextureQuad(Texture2D* texture, int quad, float x, float y) {
  if (texture == nullptr || quad < 0 || quad >= texture->quadsCount) {
    reportAssertion("Assert");
    return;
  }
  // The name is asked for by quad, not once for the whole texture as in drawAtPoint.
  const GLuint name = texture->nameOfQuad(quad);
  if (name != Texture2D::kNoName) {
    const auto q = static_cast<std::size_t>(quad);
    const Rectangle& rect = texture->quadRects[q];
    // The quad's stored offset is not added: x and y place the cut rect itself.
    drawImage(name, texture->quads[q], x, y, rect.w, rect.h);
  }
}

void drawTextureQuadJoined(Texture2D* texture, int quad, float x, float y, int joinedEdges) {
  if (texture == nullptr || quad < 0 || quad >= texture->quadsCount) {
    reportAssertion("Assert");
    return;
  }
  const GLuint name = texture->nameOfQuad(quad);
  if (name != Texture2D::kNoName) {
    // Takes the rect and the inverse sizes instead of the stored quad coordinates. The
    // magnification goes along because the rect is already scaled by it.
    drawImagePartJoined(name, texture->invWidth(), texture->invHeight(),
                        texture->quadRects[static_cast<std::size_t>(quad)], x, y, joinedEdges,
                        texture->magnification());
  }
}

void drawTexturePart(Texture2D* texture, float sx, float sy, float w, float h, float x, float y) {
  if (texture == nullptr) {
    reportAssertion("Assert");
    return;
  }
  texture->drawRectAt(Rectangle{sx, sy, w, h}, Vector{x, y});
}
