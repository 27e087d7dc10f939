#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tillerkit/base/FrameworkTypes.h"

// 2D geometry and a few encodings used all over the framework and the game.
// Plain functions without state, safe on any thread. Their exact results at
// the edges (touching segments, rounding of angles to float) are relied on by
// the rope cutting, the spikes and the object overlap tests.

// Vectors, in single precision unless an argument says otherwise.
// Component by component: a + b, a - b, v x s; and the dot product.
inline Vector vectAdd(Vector a, Vector b) { return Vector{a.x + b.x, a.y + b.y}; }
inline Vector vectSub(Vector a, Vector b) { return Vector{a.x - b.x, a.y - b.y}; }
inline Vector vectMult(Vector v, float s) { return Vector{v.x * s, v.y * s}; }
inline float vectDot(Vector a, Vector b) { return a.x * b.x + a.y * b.y; }
float vectLength(Vector v);
float vectLengthSq(Vector v);
// v scaled by 1 / |v|; a zero vector gives non-numbers.
Vector vectNormalize(Vector v);
// (cos a, sin a), computed in double precision and rounded to floats.
Vector vectForAngle(float radians);
float vectDistance(Vector a, Vector b);
// v turned by the angle, with its cosine and sine rounded to floats first.
Vector vectRotate(Vector v, double radians);
// v turned by the angle about the centre.
Vector vectRotateAround(Vector v, double radians, Vector center);

// Whether segment (x1, y1)-(x2, y2) meets segment (x3, y3)-(x4, y4). Touching
// end points meet; parallel segments meet only when they lie on one line,
// whatever the gap between them.
bool lineSegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                           float y4);

// Four corners listed around a box's perimeter (corners 1 and 3 are the
// neighbours of corner 0). A degenerate box (one point four times) is a point.
using BoxCorners = std::array<Vector, 4>;
// Whether two boxes overlap (a separating-axis test along each box's edges).
bool quadsOverlap(const BoxCorners& a, const BoxCorners& b);

// Whether the segment has a point inside the axis-aligned rectangle, edges
// included.
bool lineInRect(float x1, float y1, float x2, float y2, float rx, float ry, float rw, float rh);

// The part of the second rectangle lying over the first, relative to the
// first one's origin. Rectangles that do not overlap give a zero or negative
// width or height.
Rectangle rectInRectIntersection(float x1, float y1, float w1, float h1, float x2, float y2,
                                 float w2, float h2);

// The angle in degrees brought into 0..360 by whole turns (360 stays 360).
float normalizeAngle360(float degrees);

// The smallest power of two at or above n (0 gives 0, and so does anything
// above 2^31, by 32-bit wrap-around).
uint32_t nextPowerOfTwo(uint32_t n);

// The MD5 digest of the text up to its first zero byte, as 32 lower-case hex
// digits.
std::string md5HexString(std::string_view text);

// The SHA-256 digest of all the bytes, as 64 lower-case hex digits.
std::string sha256HexDigest(std::string_view bytes);

// Each byte as two lower-case hex digits: any text becomes a safe file-name
// part.
std::string hexEncode(std::string_view bytes);

// Standard Base64 with "=" padding, no line breaks; empty input gives "".
std::string base64EncodeData(std::span<const uint8_t> bytes);
std::string base64EncodeData(std::string_view bytes);

// Moves *value toward target by speed × delta, stopping on it. True exactly
// when this call brought it onto the target (false when it already was).
bool moveVariableToTarget(float* value, float target, float speed, float delta);
