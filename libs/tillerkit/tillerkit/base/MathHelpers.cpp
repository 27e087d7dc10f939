#include "tillerkit/base/MathHelpers.h"

// MD5 (every start checks the saved progress with it) and SHA-256 come from
// libmd, a few kilobytes the sound and window libraries load anyway: the
// general crypto library kept some 1.4 MiB of its pages resident for the
// whole run (its symbol tables and relocated data) for these two digests.
#include <md5.h>
#include <sha2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tillerkit/base/Diagnostics.h"

namespace {

// The axis from corner 0 to `corner`, scaled so that the box spans exactly 1
// along it.
Vector unitSpanAxis(const BoxCorners& q, int corner) {
  Vector axis = vectSub(q[corner], q[0]);
  float lengthSq = vectLengthSq(axis);
  return Vector{axis.x / lengthSq, axis.y / lengthSq};
}

// Whether p's projection onto the axis reaches q's span [origin, origin + 1].
bool projectionsMeet(const BoxCorners& p, Vector axis, float origin) {
  float tMin = vectDot(p[0], axis);
  float tMax = tMin;
  for (int i = 1; i < 4; ++i) {
    float t = vectDot(p[i], axis);
    tMin = std::min(tMin, t);
    tMax = std::max(tMax, t);
  }
  return !(tMax < origin || tMin > origin + 1);
}

// The one-way test: p's corners projected onto q's two edge axes both meet
// q's span. A degenerate q gives non-number axes, which never separate.
bool overlapsAlongAxesOf(const BoxCorners& q, const BoxCorners& p) {
  for (int corner : {1, 3}) {
    Vector axis = unitSpanAxis(q, corner);
    if (!projectionsMeet(p, axis, vectDot(q[0], axis))) {
      return false;
    }
  }
  return true;
}

enum Outcode { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_TOP = 4, OUT_BOTTOM = 8 };

struct ClipRect {
  float left, top, right, bottom;
  int outcode(float x, float y) const {
    int code = 0;
    if (x < left) code |= OUT_LEFT;
    if (x > right) code |= OUT_RIGHT;
    if (y < top) code |= OUT_TOP;
    if (y > bottom) code |= OUT_BOTTOM;
    return code;
  }
};

// Moves a point outside the rectangle onto its border along the segment's
// direction (dx, dy): first horizontally, then vertically from the moved y.
void clipPoint(const ClipRect& r, int code, float dx, float dy, float& x, float& y) {
  if (code & OUT_LEFT) {
    y = y + dy * (r.left - x) / dx;
    x = r.left;
  } else if (code & OUT_RIGHT) {
    y = y + dy * (r.right - x) / dx;
    x = r.right;
  }
  if (code & OUT_TOP) {
    x = x + dx * (r.top - y) / dy;
    y = r.top;
  } else if (code & OUT_BOTTOM) {
    x = x + dx * (r.bottom - y) / dy;
    y = r.bottom;
  }
}

void appendHexByte(std::string& out, unsigned char byte) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02x", byte);
  out += digits;
}

const std::uint8_t* bytesOf(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

float vectLength(Vector v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float vectLengthSq(Vector v) { return v.x * v.x + v.y * v.y; }

Vector vectNormalize(Vector v) {
  float k = 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
  return Vector{v.x * k, v.y * k};
}

Vector vectForAngle(float radians) {
  double a = radians;
  return Vector{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

float vectDistance(Vector a, Vector b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

Vector vectRotate(Vector v, double radians) {
  float c = static_cast<float>(std::cos(radians));
  float s = static_cast<float>(std::sin(radians));
  return Vector{v.x * c - v.y * s, v.y * c + v.x * s};
}

Vector vectRotateAround(Vector v, double radians, Vector center) {
  Vector turned = vectRotate(vectSub(v, center), radians);
  return Vector{turned.x + center.x, turned.y + center.y};
}

bool lineSegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4) {
  float d1x = x2 - x1, d1y = y2 - y1;
  float d2x = x4 - x3, d2y = y4 - y3;
  // Twice the vector between the segments' midpoints.
  float a = ((x3 - x1) + x4) - x2;
  float b = ((y3 - y1) + y4) - y2;
  float den = std::fabs(d1y * d2x - d1x * d2y);
  if (std::fabs(d2x * b - d2y * a) > den) {
    return false;
  }
  return std::fabs(d1x * b - d1y * a) <= den;
}

bool quadsOverlap(const BoxCorners& a, const BoxCorners& b) {
  return overlapsAlongAxesOf(a, b) && overlapsAlongAxesOf(b, a);
}

bool lineInRect(float x1, float y1, float x2, float y2, float rx, float ry, float rw, float rh) {
  const ClipRect r{rx, ry, rx + rw, ry + rh};
  int code1 = r.outcode(x1, y1);
  int code2 = r.outcode(x2, y2);
  if (code1 == 0 && code2 == 0) {
    return true;
  }
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  // Each round puts one end point on the border of at least one axis; a
  // handful of rounds always settles, the bound only guards against rounding
  // that would keep a point hopping across a corner.
  for (int round = 0; round < 16 && (code1 & code2) == 0; ++round) {
    if (code1 != 0) {
      clipPoint(r, code1, dx, dy, x1, y1);
      code1 = r.outcode(x1, y1);
    } else {
      clipPoint(r, code2, dx, dy, x2, y2);
      code2 = r.outcode(x2, y2);
    }
    if (code1 == 0 && code2 == 0) {
      return true;
    }
  }
  return false;
}

Rectangle rectInRectIntersection(float x1, float y1, float w1, float h1, float x2, float y2,
                                 float w2, float h2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  Rectangle out{std::max(dx, 0.0f), std::max(dy, 0.0f), w2, h2};
  if (dx < 0) out.w = w2 + dx;
  if (out.w + out.x > w1) out.w = w1 - out.x;
  if (dy < 0) out.h = h2 + dy;
  if (out.h + out.y > h1) out.h = h1 - out.y;
  return out;
}

float normalizeAngle360(float degrees) {
  // Whole turns are taken off one at a time, each in double precision, which
  // is what callers' stored angles were computed with. Far beyond a few
  // thousand turns that would take millions of rounds (and never end once
  // 360 is below the float's resolution), so such values are reduced at once,
  // keeping the loop's answer for exact multiples (360 for positive ones).
  constexpr float kStepwiseLimit = 360.0f * 4096.0f;
  float a = degrees;
  if (std::fabs(a) > kStepwiseLimit) {
    float reduced = static_cast<float>(std::fmod(static_cast<double>(a), 360.0));
    a = reduced != 0 ? reduced : (a > 0 ? 360.0f : 0.0f);
  }
  while (std::fabs(a) > 360.0f) {
    a = static_cast<float>(a > 0 ? a - 360.0 : a + 360.0);
  }
  if (a < 0) {
    a = static_cast<float>(a + 360.0);
  }
  return a;
}

uint32_t nextPowerOfTwo(uint32_t n) {
  uint32_t v = n - 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

std::string md5HexString(std::string_view text) {
  // The text is taken as a C string would be: up to its first zero byte.
  const std::string_view string = text.substr(0, text.find('\0'));
  char hex[MD5_DIGEST_STRING_LENGTH];
  return MD5Data(bytesOf(string), string.size(), hex);
}

std::string sha256HexDigest(std::string_view bytes) {
  char hex[SHA256_DIGEST_STRING_LENGTH];
  return SHA256Data(bytesOf(bytes), bytes.size(), hex);
}

std::string hexEncode(std::string_view bytes) {
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (char c : bytes) appendHexByte(hex, static_cast<unsigned char>(c));
  return hex;
}

std::string base64EncodeData(std::span<const uint8_t> bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  size_t left = bytes.size() - i;
  if (left > 0) {
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (left == 2) group |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string base64EncodeData(std::string_view bytes) {
  return base64EncodeData(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool moveVariableToTarget(float* value, float target, float speed, float delta) {
  if (value == nullptr) {
    reportAssertion("Assert");
    return false;
  }
  if (*value == target) {
    return false;
  }
  if (*value < target) {
    *value = std::min(*value + speed * delta, target);
  } else {
    *value = std::max(*value - speed * delta, target);
  }
  return *value == target;
}
