#pragma once

#include <GLES/gl.h>

#include "tillerkit/base/FrameworkTypes.h"

// Drawing by hand: plain functions that issue OpenGL ES 1.1 fixed-function
// calls from client-side arrays kept on the stack. Coordinates are drawing
// units of the element tree (origin top left, y downwards); angles are
// radians; main thread only.
//
// Drawing state they expect: the vertex and texture-coordinate arrays are
// enabled (the canvas does that once). The textured functions expect
// texturing on. The untextured ones expect the caller to have switched
// texturing off and to switch it back on afterwards; they set the current
// colour and leave it set, so the caller also resets it to opaque white.
// No function binds a buffer; the antialiased arc enables the colour array
// and disables it again before returning.

// --- Textures ---------------------------------------------------------------
// A texture is given by its GL name and texture coordinates (corners in
// Quad2D order), or by the inverse of its size in pixels where the function
// works with pixel rectangles of it.

// Binds texture `name` and draws the rectangle (x, y, w, h) showing the
// texture coordinates `texels`: one triangle strip of four points. The whole
// picture, an atlas quad or any part of a texture is drawn with this.
void drawImage(GLuint name, const Quad2D& texels, float x, float y, float w, float h);
// The same with the texture already bound, for a caller that bound it to set
// its sampling first.
void drawBoundImage(const Quad2D& texels, float x, float y, float w, float h);

// Texture `under` drawn through triangles (`count` indices into points of 2
// floats of place each in `vertices`, read at `underTexels`), with texture
// `over` read at `overTexels` (colours not premultiplied, and the alpha they
// are laid with) laid over it in the same pass on a second texture unit:
// over's colour times its alpha plus under's times one less it. Under is
// taken as opaque and drawn without blending; unit 0 is left the active one,
// modulating, and unit 1 off.
void drawImageUnderImage(GLuint under, GLuint over, const float* vertices, const float* underTexels,
                         const float* overTexels, const GLushort* indices, int count);

// Texture `name` (colours not premultiplied) drawn through triangles, its
// colours premultiplied by its alpha and times the colour in force, with the
// blend function in force: a second texture unit multiplies by the colour,
// and is left off.
void drawStraightImageTriangles(GLuint name, const float* vertices, const float* texels,
                                const GLushort* indices, int count);

// The texture coordinates of the pixel rectangle (x, y, w, h) of a texture
// whose inverse width and height are `invWidth`, `invHeight`.
Quad2D getTextureCoordinates(float invWidth, float invHeight, float x, float y, float w, float h);

// The pixel rectangle `source` of the texture drawn unscaled at (x, y).
void drawImagePart(GLuint name, float invWidth, float invHeight, const Rectangle& source, float x,
                   float y);

// The pixel rectangle `source` drawn unscaled at (x, y), as a piece of a
// picture drawn magnified (`magnification` drawing units a pixel) that meets
// other pieces at the edges `joinedEdges` names (LEFT, RIGHT, TOP, BOTTOM):
// there its texture coordinates are taken in just so far that the middle of
// its outermost drawn pixel samples the middle of the source's outermost
// texel. Filtering then blends in none of the pixels around the source (its
// neighbours in the atlas), which would draw a line along the join.
void drawImagePartJoined(GLuint name, float invWidth, float invHeight, const Rectangle& source,
                         float x, float y, int joinedEdges, int magnification);

// The pixel rectangle `source` (an atlas quad, or the whole picture) repeated
// over the area (x, y, w, h) in rows and columns from its top-left corner;
// the last column and row show the source's top-left part, cut to the area.
// A source without width or height draws nothing. The cells of a picture
// drawn magnified are joined along the axes they repeat on
// (drawImagePartJoined).
void drawImageTiled(GLuint name, float invWidth, float invHeight, const Rectangle& source, float x,
                    float y, float w, float h, int magnification = 1);

// --- Untextured shapes --------------------------------------------------------
// Vertex arrays are x, y pairs: n points take 2n floats.

// A closed line loop through n vertices.
void drawPolygon(const float* vertices, int n, RGBAColor color);
// The outline of the rectangle: a loop through its corners clockwise from
// the top left.
void drawRectangle(float x, float y, float w, float h, RGBAColor color);
// The filled rectangle.
void drawSolidRectangle(float x, float y, float w, float h, RGBAColor color);

// Writes n points of the circle into `out`, the first at angle 0 (right of
// the centre), running clockwise on screen.
void calcCircle(float x, float y, float radius, int n, float* out);
// The circle of n points as a line loop.
void drawCircle(float x, float y, float radius, int n, RGBAColor color);
// The filled circle of n rim points (a fan whose hub is the first rim point).
void drawSolidCircle(float x, float y, float radius, int n, RGBAColor color);

// A colour of a radial gradient at `radius` from its centre.
struct RadialStop {
  float radius;
  RGBAColor color;
};
// The disc of the last stop's radius about (x, y), its colour running from
// stop to stop along every radius (the first stop's radius is 0, the radii
// rise): one triangle strip per band between two stops, n points around,
// with per-vertex colours. The blend function in force applies.
void drawRadialGradient(float x, float y, const RadialStop* stops, int count, int n);

// Writes n points (n at least 2) of the arc from angle `start` to `end`, both
// included, into `out`.
void calcArc(float x, float y, float radius, float start, float end, int n, float* out);

// A thick arc with soft edges: the band from `radius` inwards to `radius` -
// `lineWidth` in `color`, fading to transparent 2 units outside and 1 unit
// inside it, as one triangle strip of 6 (n - 1) + 2 vertices with per-vertex
// colours. n must be odd and at least 5. The blend function in force applies.
void drawAntialiasedCurve2(float x, float y, float radius, float start, float end, int n,
                           float lineWidth, RGBAColor color);

// The arc of circle 2 that lies inside circle 1, drawn with
// drawAntialiasedCurve2. Drawn only when the circles really cross (neither
// lies inside the other, and they are neither apart nor touching).
void drawCircleIntersection(float x1, float y1, float r1, float x2, float y2, float r2,
                            float lineWidth, int n, RGBAColor color);

// One segment.
void drawLine(float x1, float y1, float x2, float y2, RGBAColor color);
// Separate segments between vertices 0 and 1, 2 and 3, ... of n vertices (an
// odd last vertex is left out).
void drawLines(const float* vertices, int n, RGBAColor color);
// One point of the given size; the point size is 1 again afterwards.
void drawPoint(float x, float y, float size, RGBAColor color);

// The point at parameter t of the Bezier curve with n (at least 2) control
// points, by repeated linear interpolation in single precision.
Vector calcBezierPoint(const Vector* points, int n, float t);

// --- Clipping -------------------------------------------------------------------

// Sets the scissor box to the rectangle (x, y, w, h) of the game screen,
// turned into the device's window coordinates for the screen's orientation
// (SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_ORIENTATION). The caller enables and
// disables GL_SCISSOR_TEST.
void setScissorRectangle(float x, float y, float w, float h);
