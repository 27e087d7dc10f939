#pragma once

// Plain value types shared by the whole framework and the game.

// Two floats: a point or a direction.
struct Vector {
  float x = 0;
  float y = 0;
  bool operator==(const Vector&) const = default;
};

inline Vector vect(float x, float y) { return Vector{x, y}; }

// Four floats: origin and size.
struct Rectangle {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
  bool operator==(const Rectangle&) const = default;
};

inline Rectangle makeRectangle(float x, float y, float w, float h) { return Rectangle{x, y, w, h}; }

// A colour with four components in 0..1; opaque white is the neutral tint.
struct RGBAColor {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  bool operator==(const RGBAColor&) const = default;
};

inline RGBAColor makeRGBA(float r, float g, float b, float a) { return RGBAColor{r, g, b, a}; }

// The four corners of a quad (vertices or texture coordinates) in strip order:
// top-left, top-right, bottom-left, bottom-right.
struct Quad2D {
  float tlX = 0, tlY = 0;
  float trX = 0, trY = 0;
  float blX = 0, blY = 0;
  float brX = 0, brY = 0;
  bool operator==(const Quad2D&) const = default;
};

// The axis-aligned quad covering a rectangle.
inline Quad2D makeQuad2D(float x, float y, float w, float h) {
  return Quad2D{x, y, x + w, y, x, y + h, x + w, y + h};
}

// A point sprite: centre and size.
struct PointSprite {
  float x = 0;
  float y = 0;
  float size = 0;
};

// Alignment flags of anchors and text, one byte. 0xFF as a parent anchor means
// no parent anchor (an absolute position).
enum Alignment : int {
  LEFT = 1,
  HCENTER = 2,
  RIGHT = 4,
  TOP = 8,
  VCENTER = 16,
  BOTTOM = 32,
  CENTER = 18,
};
