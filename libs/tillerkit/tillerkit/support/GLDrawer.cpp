#include "tillerkit/support/GLDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

static_assert(sizeof(Quad2D) == 8 * sizeof(float), "a Quad2D is handed to GL as 4 x, y pairs");

// More points than any shape needs, or tiles than any screen shows: such a
// count is a mistake, and honouring it could exhaust memory or time.
constexpr int kMaxPoints = 1 << 16;
constexpr float kMaxTiles = 1 << 16;

// Room for one call's vertices: on the stack for the sizes drawing uses,
// on the heap for larger counts.
class ScratchFloats {
public:
  explicit ScratchFloats(size_t count) {
    if (count > local_.size()) {
      heap_.resize(count);
    }
  }
  float* data() { return heap_.empty() ? local_.data() : heap_.data(); }

private:
  std::array<float, 2048> local_;
  std::vector<float> heap_;
};

void setColor(RGBAColor c) { gl().color4f(c.r, c.g, c.b, c.a); }

void drawVertices(GLenum mode, const float* vertices, int n) {
  gl().vertexPointer(2, GL_FLOAT, 0, vertices);
  gl().drawArrays(mode, 0, n);
}

void drawCirclePoints(GLenum mode, float x, float y, float radius, int n, RGBAColor color) {
  if (n < 1) {
    return;
  }
  if (n > kMaxPoints) {
    reportAssertion();
    return;
  }
  ScratchFloats points(2 * static_cast<size_t>(n));
  calcCircle(x, y, radius, n, points.data());
  setColor(color);
  drawVertices(mode, points.data(), n);
}

// The four arcs of the antialiased band, outside in.
enum Ring { A, B, C, D };

// One vertex of the band's strip: a point of one ring, counted from the
// first point of the current pair of segments.
struct StripStep {
  Ring ring;
  int offset;
};

// The twelve vertices that cover two segments of the band (points i to i + 2).
constexpr std::array<StripStep, 12> kTwoSegments{{
    {A, 1},
    {B, 0},
    {B, 1},
    {C, 0},
    {C, 1},
    {D, 0},
    {D, 2},
    {C, 1},
    {C, 2},
    {B, 1},
    {B, 2},
    {A, 1},
}};

// Appends point `index` of `ring` and its colour: the fringes (A and D) are
// transparent black, the band (B and C) has the line's colour.
void addBandVertex(const float* const rings[4], Ring ring, int index, RGBAColor color,
                   float*& vertex, float*& colour) {
  const float* p = rings[ring] + 2 * index;
  *vertex++ = p[0];
  *vertex++ = p[1];
  const bool fringe = ring == A || ring == D;
  const RGBAColor c = fringe ? RGBAColor{0, 0, 0, 0} : color;
  *colour++ = c.r;
  *colour++ = c.g;
  *colour++ = c.b;
  *colour++ = c.a;
}

// Towards zero. Values far beyond any screen, and NaN, are held to a range
// the conversion to an integer is defined for.
GLint truncated(float value) {
  constexpr float kLimit = 1 << 24;
  return static_cast<GLint>(std::clamp(std::isnan(value) ? 0.0f : value, -kLimit, kLimit));
}

}  // namespace

// --- Textures ---------------------------------------------------------------

void drawImage(GLuint name, const Quad2D& texels, float x, float y, float w, float h) {
  gl().bindTexture(GL_TEXTURE_2D, name);
  drawBoundImage(texels, x, y, w, h);
}

void drawBoundImage(const Quad2D& texels, float x, float y, float w, float h) {
  const Quad2D vertices = makeQuad2D(x, y, w, h);
  gl().vertexPointer(2, GL_FLOAT, 0, &vertices);
  gl().texCoordPointer(2, GL_FLOAT, 0, &texels);
  gl().drawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

namespace {

// A texture environment that combines: the function of the colours and
// of the alphas, with the source and operand of each of their arguments
// (those a function does not take are 0).
struct Combine {
  GLint rgb;
  std::array<GLint, 6> rgbArguments;
  GLint alpha;
  std::array<GLint, 4> alphaArguments;
};

// The combinations drawn here: a picture's colour, and what lies beneath by
// one less its alpha, keeping beneath's alpha; a picture's colour times its
// alpha; what came before times the colour in force.
constexpr Combine kLayOver{
    GL_INTERPOLATE,
    {GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_ALPHA},
    GL_REPLACE,
    {GL_PREVIOUS, GL_SRC_ALPHA, 0, 0}};
constexpr Combine kPremultiply{GL_MODULATE,
                               {GL_TEXTURE, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_ALPHA, 0, 0},
                               GL_REPLACE,
                               {GL_TEXTURE, GL_SRC_ALPHA, 0, 0}};
constexpr Combine kTint{GL_MODULATE,
                        {GL_PREVIOUS, GL_SRC_COLOR, GL_PRIMARY_COLOR, GL_SRC_COLOR, 0, 0},
                        GL_MODULATE,
                        {GL_PREVIOUS, GL_SRC_ALPHA, GL_PRIMARY_COLOR, GL_SRC_ALPHA}};

void combine(const Combine& c) {
  constexpr GLenum kRgbNames[] = {GL_SRC0_RGB,     GL_OPERAND0_RGB, GL_SRC1_RGB,
                                  GL_OPERAND1_RGB, GL_SRC2_RGB,     GL_OPERAND2_RGB};
  constexpr GLenum kAlphaNames[] = {GL_SRC0_ALPHA, GL_OPERAND0_ALPHA, GL_SRC1_ALPHA,
                                    GL_OPERAND1_ALPHA};
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, c.rgb);
  gl().texEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, c.alpha);
  for (size_t i = 0; i < c.rgbArguments.size(); ++i) {
    if (c.rgbArguments[i] != 0) gl().texEnvi(GL_TEXTURE_ENV, kRgbNames[i], c.rgbArguments[i]);
  }
  for (size_t i = 0; i < c.alphaArguments.size(); ++i) {
    if (c.alphaArguments[i] != 0) gl().texEnvi(GL_TEXTURE_ENV, kAlphaNames[i], c.alphaArguments[i]);
  }
}

// Unit 1 on with texture `name`, read at `texels` (null: at no array of
// its own), combining as `c` says; unit 0 stays the active one.
void startUnit1(GLuint name, const float* texels, const Combine& c) {
  gl().activeTexture(GL_TEXTURE1);
  gl().enable(GL_TEXTURE_2D);
  gl().bindTexture(GL_TEXTURE_2D, name);
  combine(c);
  if (texels != nullptr) {
    gl().clientActiveTexture(GL_TEXTURE1);
    gl().enableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().texCoordPointer(2, GL_FLOAT, 0, texels);
    gl().clientActiveTexture(GL_TEXTURE0);
  }
  gl().activeTexture(GL_TEXTURE0);
}

void stopUnit1(bool texels) {
  gl().activeTexture(GL_TEXTURE1);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl().disable(GL_TEXTURE_2D);
  if (texels) {
    gl().clientActiveTexture(GL_TEXTURE1);
    gl().disableClientState(GL_TEXTURE_COORD_ARRAY);
    gl().clientActiveTexture(GL_TEXTURE0);
  }
  gl().activeTexture(GL_TEXTURE0);
}

void drawTriangles(const float* vertices, const float* texels, const GLushort* indices, int count) {
  gl().vertexPointer(2, GL_FLOAT, 0, vertices);
  gl().texCoordPointer(2, GL_FLOAT, 0, texels);
  gl().drawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, indices);
}

}  // namespace

void drawImageUnderImage(GLuint under, GLuint over, const float* vertices, const float* underTexels,
                         const float* overTexels, const GLushort* indices, int count) {
  startUnit1(over, overTexels, kLayOver);
  gl().bindTexture(GL_TEXTURE_2D, under);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const GLboolean blending = gl().isEnabled(GL_BLEND);
  gl().disable(GL_BLEND);
  drawTriangles(vertices, underTexels, indices, count);
  if (blending) gl().enable(GL_BLEND);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  stopUnit1(true);
}

void drawStraightImageTriangles(GLuint name, const float* vertices, const float* texels,
                                const GLushort* indices, int count) {
  // Unit 1 reads its texture at one place, and uses nothing of it.
  startUnit1(name, nullptr, kTint);
  gl().bindTexture(GL_TEXTURE_2D, name);
  combine(kPremultiply);
  drawTriangles(vertices, texels, indices, count);
  // Its other users set the sources they combine, not the operands: those
  // stay as GL starts them.
  gl().texEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  gl().texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  stopUnit1(false);
}

Quad2D getTextureCoordinates(float invWidth, float invHeight, float x, float y, float w, float h) {
  const float left = x * invWidth;
  const float top = y * invHeight;
  const float right = left + w * invWidth;
  const float bottom = top + h * invHeight;
  return Quad2D{left, top, right, top, left, bottom, right, bottom};
}

void drawImagePart(GLuint name, float invWidth, float invHeight, const Rectangle& source, float x,
                   float y) {
  const Quad2D texels =
      getTextureCoordinates(invWidth, invHeight, source.x, source.y, source.w, source.h);
  drawImage(name, texels, x, y, source.w, source.h);
}

void drawImagePartJoined(GLuint name, float invWidth, float invHeight, const Rectangle& source,
                         float x, float y, int joinedEdges, int magnification) {
  const float halfTexel = static_cast<float>(std::max(magnification, 1) - 1) * 0.5f;
  const auto inset = [&](int edge, float size) {
    const bool joined = (joinedEdges & edge) != 0;
    return joined && size > 2 * halfTexel + 1 ? halfTexel * size / (size - 1) : 0.0f;
  };
  const float left = inset(LEFT, source.w);
  const float right = inset(RIGHT, source.w);
  const float top = inset(TOP, source.h);
  const float bottom = inset(BOTTOM, source.h);
  const Quad2D texels = getTextureCoordinates(invWidth, invHeight, source.x + left, source.y + top,
                                              source.w - left - right, source.h - top - bottom);
  drawImage(name, texels, x, y, source.w, source.h);
}

void drawImageTiled(GLuint name, float invWidth, float invHeight, const Rectangle& source, float x,
                    float y, float w, float h, int magnification) {
  if (source.w <= 0 || source.h <= 0) {
    return;  // a cell would never advance
  }
  if (std::ceil(w / source.w) * std::ceil(h / source.h) > kMaxTiles) {
    reportAssertion();
    return;
  }
  const int joined = (w > source.w ? LEFT | RIGHT : 0) | (h > source.h ? TOP | BOTTOM : 0);
  for (float dy = 0; dy < h; dy += source.h) {
    for (float dx = 0; dx < w; dx += source.w) {
      const Rectangle cell{source.x, source.y, std::min(source.w, w - dx),
                           std::min(source.h, h - dy)};
      drawImagePartJoined(name, invWidth, invHeight, cell, x + dx, y + dy, joined, magnification);
    }
  }
}

// --- Untextured shapes --------------------------------------------------------

void drawPolygon(const float* vertices, int n, RGBAColor color) {
  if (vertices == nullptr || n < 1) {
    return;
  }
  setColor(color);
  drawVertices(GL_LINE_LOOP, vertices, n);
}

void drawRectangle(float x, float y, float w, float h, RGBAColor color) {
  const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  drawPolygon(corners, 4, color);
}

void drawSolidRectangle(float x, float y, float w, float h, RGBAColor color) {
  const float corners[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
  setColor(color);
  drawVertices(GL_TRIANGLE_FAN, corners, 4);
}

void calcCircle(float x, float y, float radius, int n, float* out) {
  if (out == nullptr || n < 1) {
    return;
  }
  const float theta = static_cast<float>(2.0 * std::numbers::pi / n);
  const float s = std::sin(theta);
  const float c = std::cos(theta);
  float px = radius;
  float py = 0;
  for (int i = 0; i < n; ++i) {
    out[2 * i] = x + px;
    out[2 * i + 1] = y + py;
    const float nx = c * px - s * py;
    py = s * px + c * py;
    px = nx;
  }
}

void drawCircle(float x, float y, float radius, int n, RGBAColor color) {
  drawCirclePoints(GL_LINE_LOOP, x, y, radius, n, color);
}

void drawSolidCircle(float x, float y, float radius, int n, RGBAColor color) {
  drawCirclePoints(GL_TRIANGLE_FAN, x, y, radius, n, color);
}

void drawRadialGradient(float x, float y, const RadialStop* stops, int count, int n) {
  if (stops == nullptr || count < 2 || n < 3 || n > kMaxPoints) {
    reportAssertion();
    return;
  }
  const size_t points = static_cast<size_t>(n) + 1;  // the first point again closes the band
  ScratchFloats rim(2 * static_cast<size_t>(n));
  calcCircle(0, 0, 1, n, rim.data());
  ScratchFloats vertexStore(4 * points);
  ScratchFloats colourStore(8 * points);
  gl().enableClientState(GL_COLOR_ARRAY);
  for (int band = 0; band + 1 < count; ++band) {
    const RadialStop* edges[2] = {&stops[band], &stops[band + 1]};
    float* vertex = vertexStore.data();
    float* colour = colourStore.data();
    for (size_t i = 0; i < points; ++i) {
      const size_t at = 2 * (i % static_cast<size_t>(n));
      for (const RadialStop* edge : edges) {
        *vertex++ = x + edge->radius * rim.data()[at];
        *vertex++ = y + edge->radius * rim.data()[at + 1];
        *colour++ = edge->color.r;
        *colour++ = edge->color.g;
        *colour++ = edge->color.b;
        *colour++ = edge->color.a;
      }
    }
    gl().colorPointer(4, GL_FLOAT, 0, colourStore.data());
    drawVertices(GL_TRIANGLE_STRIP, vertexStore.data(), static_cast<int>(2 * points));
  }
  gl().disableClientState(GL_COLOR_ARRAY);
}

// Each point is the previous one turned by the step angle: multiplying by
// cos, with tan inside, keeps it to one tan and one cos per arc.
void calcArc(float x, float y, float radius, float start, float end, int n, float* out) {
  if (out == nullptr || n < 2) {
    reportAssertion();
    return;
  }
  const float theta = (end - start) / static_cast<float>(n - 1);
  const float t = std::tan(theta);
  const float c = std::cos(theta);
  float px = radius * std::cos(start);
  float py = radius * std::sin(start);
  for (int i = 0; i < n; ++i) {
    out[2 * i] = x + px;
    out[2 * i + 1] = y + py;
    const float nx = c * (px - t * py);
    py = c * (py + t * px);
    px = nx;
  }
}

void drawAntialiasedCurve2(float x, float y, float radius, float start, float end, int n,
                           float lineWidth, RGBAColor color) {
  if (n < 5 || n % 2 == 0 || n > kMaxPoints) {
    reportAssertion();
    return;
  }
  const size_t points = static_cast<size_t>(n);
  ScratchFloats ringStore(8 * points);
  float* const base = ringStore.data();
  const float* const rings[4] = {base, base + 2 * points, base + 4 * points, base + 6 * points};
  calcArc(x, y, radius + 2, start, end, n, base);
  calcArc(x, y, radius, start, end, n, base + 2 * points);
  calcArc(x, y, radius - lineWidth, start, end, n, base + 4 * points);
  calcArc(x, y, radius - lineWidth - 1, start, end, n, base + 6 * points);

  const int count = 6 * (n - 1) + 2;
  ScratchFloats vertexStore(2 * static_cast<size_t>(count));
  ScratchFloats colourStore(4 * static_cast<size_t>(count));
  float* vertex = vertexStore.data();
  float* colour = colourStore.data();
  addBandVertex(rings, A, 0, color, vertex, colour);
  for (int i = 0; i <= n - 3; i += 2) {
    for (const StripStep& step : kTwoSegments) {
      addBandVertex(rings, step.ring, i + step.offset, color, vertex, colour);
    }
  }
  addBandVertex(rings, A, n - 1, color, vertex, colour);

  gl().enableClientState(GL_COLOR_ARRAY);
  gl().colorPointer(4, GL_FLOAT, 0, colourStore.data());
  drawVertices(GL_TRIANGLE_STRIP, vertexStore.data(), count);
  gl().disableClientState(GL_COLOR_ARRAY);
}

// Circle 2's arc inside circle 1 runs between the two crossing points. Only
// real crossings have them: for a circle inside the other, or for circles
// apart or touching, the acos below would have no meaning.
void drawCircleIntersection(float x1, float y1, float r1, float x2, float y2, float r2,
                            float lineWidth, int n, RGBAColor color) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  const float d = std::sqrt(dx * dx + dy * dy);
  if (!(d < r1 + r2 && d > std::fabs(r1 - r2))) {
    return;
  }
  // a: distance from centre 1 to the chord through the crossing points.
  const float a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  const double cosine = std::clamp(static_cast<double>((d - a) / r2), -1.0, 1.0);
  const double alpha = std::acos(cosine);
  const double beta = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
  drawAntialiasedCurve2(x2, y2, r2, static_cast<float>(beta - alpha),
                        static_cast<float>(beta + alpha), n, lineWidth, color);
}

void drawLine(float x1, float y1, float x2, float y2, RGBAColor color) {
  const float ends[4] = {x1, y1, x2, y2};
  setColor(color);
  drawVertices(GL_LINES, ends, 2);
}

void drawLines(const float* vertices, int n, RGBAColor color) {
  if (vertices == nullptr || n < 2) {
    return;
  }
  setColor(color);
  drawVertices(GL_LINES, vertices, n - n % 2);
}

void drawPoint(float x, float y, float size, RGBAColor color) {
  const float point[2] = {x, y};
  setColor(color);
  gl().pointSize(size);
  drawVertices(GL_POINTS, point, 1);
  gl().pointSize(1);
}

Vector calcBezierPoint(const Vector* points, int n, float t) {
  if (points == nullptr || n < 2) {
    reportAssertion();
    return (points != nullptr && n == 1) ? points[0] : Vector{};
  }
  // Each pass replaces point i by the mix of points i and i + 1, in place:
  // point i + 1 is still unchanged when point i is computed.
  // Ropes sample their curve about a hundred times a step: keep the usual
  // small point counts off the heap.
  constexpr int kStackPoints = 64;
  Vector onStack[kStackPoints];
  std::vector<Vector> onHeap;
  Vector* q = onStack;
  if (n > kStackPoints) {
    onHeap.resize(static_cast<size_t>(n));
    q = onHeap.data();
  }
  std::copy(points, points + n, q);
  for (int count = n; count > 1; --count) {
    for (int i = 0; i < count - 1; ++i) {
      q[i] = Vector{(1 - t) * q[i].x + t * q[i + 1].x, (1 - t) * q[i].y + t * q[i + 1].y};
    }
  }
  return q[0];
}

// --- Clipping -------------------------------------------------------------------

void setScissorRectangle(float x, float y, float w, float h) {
  const float W = SCREEN_WIDTH;
  const float H = SCREEN_HEIGHT;
  switch (SCREEN_ORIENTATION) {
    case ORIENTATION_PORTRAIT:
      gl().scissor(truncated(x), truncated(H - (y + h)), truncated(w), truncated(h));
      break;
    case ORIENTATION_PORTRAIT_UPSIDE_DOWN:
      gl().scissor(truncated(W - (x + w)), truncated(y), truncated(w), truncated(h));
      break;
    case ORIENTATION_LANDSCAPE_LEFT:
      gl().scissor(truncated(y), truncated(x), truncated(h), truncated(w));
      break;
    default:
      reportAssertion();  // an unknown orientation is taken as landscape right
      [[fallthrough]];
    case ORIENTATION_LANDSCAPE_RIGHT:
      gl().scissor(truncated(H - (y + h)), truncated(W - (x + w)), truncated(h), truncated(w));
      break;
  }
}
