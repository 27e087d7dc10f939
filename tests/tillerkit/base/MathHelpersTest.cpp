/*
 * Checks free functions for angles, geometry, digests, encodings and stepped movement, mostly
 * through tables of inputs and expected results. The table loops use checks that carry on after a
 * failure, so one run shows all the wrong rows. Geometry tests whose answer must not depend on
 * argument order ask each question both ways round. Results are compared exactly where they can
 * be, and with a tolerance for a few rotated values.
 */
#include "tillerkit/base/MathHelpers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tillerkit/base/Diagnostics.h"

namespace {

TEST(MathHelpers, NormalizeAngle360TakesOffWholeTurns) {
  // Both ends of the range can come out. Turns are taken off while the angle is above 360, so 725
  // goes to 365 and 5 but 720 stops at 360. They are added while it is below 0, so -725 goes
  // through -365 and -5 to 355, and -360 stops at 0.
  struct Case {
    float in, out;
  } cases[] = {
      {-30, 330},
      {360, 360},
      {-360, 0},
      {725, 5},
      {0, 0},
      {720, 360},
      {-725, 355},
      {359.5f, 359.5f},
      {360.5f, 0.5f},
      {-0.25f, 359.75f},
      // Far beyond the stepwise range whole multiples keep the stepwise answer.
      {360.0f * 100000, 360},
      {-360.0f * 100000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizeAngle360(c.in), c.out) << c.in;
  }
  // Negative zero compares equal to 0 in the table above, so the sign needs a check of its own.
  EXPECT_FALSE(std::signbit(normalizeAngle360(-360.0f * 100000)));
  EXPECT_TRUE(std::isnan(normalizeAngle360(INFINITY))) << "ends instead of looping";
  // Neighbouring floats near 1e30 lie much further apart than 360, so no particular angle can be
  // expected, only one within the range.
  float huge = normalizeAngle360(1e30f);
  EXPECT_TRUE(huge >= 0 && huge <= 360) << huge;
}

TEST(MathHelpers, NextPowerOfTwoWrapsAt32Bits) {
  // The power after 0x80000001 is 2 to the 32nd, which does not fit and wraps to 0. A zero result
  // therefore does not prove that the input was zero.
  const std::pair<uint32_t, uint32_t> cases[] = {
      {0, 0},           {1, 1}, {2, 2},       {3, 4},
      {5, 8},           {8, 8}, {1025, 2048}, {0x80000000u, 0x80000000u},
      {0x80000001u, 0},
  };
  for (auto [in, out] : cases) {
    EXPECT_EQ(nextPowerOfTwo(in), out) << in;
  }
}

TEST(MathHelpers, LineSegmentsIntersect) {
  // Segments on one line count as meeting even with a gap between them, as 0 to 1 and 5 to 6 do. A
  // caller that needs real contact has to compare the extents itself.
  struct Case {
    const char* what;
    float s[8];
    bool meet;
  } cases[] = {
      {"crossing diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, true},
      {"collinear and apart still meet", {0, 0, 1, 0, 5, 0, 6, 0}, true},
      {"collinear and overlapping", {0, 0, 2, 0, 1, 0, 3, 0}, true},
      {"parallel on different lines", {0, 0, 1, 0, 0, 1, 1, 1}, false},
      {"shared end point", {0, 0, 1, 1, 1, 1, 2, 0}, true},
      {"end point on the other segment", {0, 0, 2, 0, 1, 0, 1, 1}, true},
      {"would cross beyond an end", {0, 0, 1, 0, 2, -1, 2, 1}, false},
      {"disjoint, not parallel", {0, 0, 1, 1, 3, 0, 2, 1.5f}, false},
  };
  for (const Case& c : cases) {
    const float* s = c.s;
    EXPECT_EQ(lineSegmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.meet)
        << c.what;
    // Swapping the segments exchanges which one is tested against the other's line, and the answer
    // must stay the same.
    EXPECT_EQ(lineSegmentsIntersect(s[4], s[5], s[6], s[7], s[0], s[1], s[2], s[3]), c.meet)
        << c.what << " (swapped)";
  }
}

// The corners go round the outline, in the same direction as those of the diamond below.
BoxCorners square(float x, float y, float size) {
  return {Vector{x, y}, Vector{x + size, y}, Vector{x + size, y + size}, Vector{x, y + size}};
}

// A quad without area, whose edges all have zero length. Such edges must not decide the answer: a
// point outside still has to come out as apart.
BoxCorners point(float x, float y) {
  return {Vector{x, y}, Vector{x, y}, Vector{x, y}, Vector{x, y}};
}

TEST(MathHelpers, QuadsOverlap) {
  // A diamond around (2, 2) whose bounding box overlaps the unit square but
  // whose slanted edge stays clear of the square's corner.
  BoxCorners diamond = {Vector{2, 0.8f}, Vector{3.2f, 2}, Vector{2, 3.2f}, Vector{0.8f, 2}};
  // The diamond's edge nearest the origin lies on x + y = 2.8. The unit square's corner (1, 1)
  // adds up to 2 and stays clear, although the bounding boxes overlap from 0.8 to 1. The corner
  // (1.5, 1.5) adds up to 3 and is over the edge.
  struct Case {
    const char* what;
    BoxCorners a, b;
    bool overlap;
  } cases[] = {
      {"shifted by half", square(0, 0, 1), square(0.5f, 0.5f, 1), true},
      {"apart", square(0, 0, 1), square(2, 0, 1), false},
      {"sharing an edge", square(0, 0, 1), square(1, 0, 1), true},
      {"one inside the other", square(0, 0, 4), square(1, 1, 1), true},
      {"slanted, clear of the corner", square(0, 0, 1), diamond, false},
      {"slanted, over the corner", square(0, 0, 1.5f), diamond, true},
      {"point inside", point(0.5f, 0.5f), square(0, 0, 1), true},
      {"point on the edge", point(1, 0.5f), square(0, 0, 1), true},
      {"point outside", point(1.5f, 0.5f), square(0, 0, 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quadsOverlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(quadsOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
}

TEST(MathHelpers, LineInRect) {
  // The rectangle runs from 0 to 10 on both axes. The two diagonals differ only in where they pass
  // its corner at the origin: x + y = 1 cuts through (0, 1) and (1, 0), while x + y = -1 misses
  // it.
  struct Case {
    const char* what;
    float s[4];
    bool inside;
  } cases[] = {
      {"crossing, no end inside", {-5, 5, 15, 5}, true},
      {"vertical crossing", {5, -5, 5, 15}, true},
      {"diagonal crossing both axes", {-5, 6, 6, -5}, true},
      {"diagonal passing the corner outside", {-5, 4, 4, -5}, false},
      {"one end inside", {5, 5, 50, 50}, true},
      {"end on the edge", {10, 5, 20, 5}, true},
      {"entirely left", {-5, 0, -1, 10}, false},
      {"above, across the width", {-5, -1, 15, -1}, false},
      {"both ends inside", {1, 1, 2, 2}, true},
  };
  for (const Case& c : cases) {
    const float* s = c.s;
    EXPECT_EQ(lineInRect(s[0], s[1], s[2], s[3], 0, 0, 10, 10), c.inside) << c.what;
    EXPECT_EQ(lineInRect(s[2], s[3], s[0], s[1], 0, 0, 10, 10), c.inside)
        << c.what << " (reversed)";
  }
}

TEST(MathHelpers, RectInRectIntersectionIsRelativeToTheFirst) {
  // The first rectangle is 10 by 10 at the origin. In the last row the overlap would run from x =
  // 20 to x = 10, so the width is -10. Callers have to look at the sign, because no separate value
  // says that nothing overlaps.
  struct Case {
    const char* what;
    float second[4];
    Rectangle out;
  } cases[] = {
      {"over the top edge", {5, -5, 10, 10}, {5, 0, 5, 5}},
      {"inside", {2, 2, 3, 3}, {2, 2, 3, 3}},
      {"covering it", {-5, -5, 20, 20}, {0, 0, 10, 10}},
      {"apart gives a negative width", {20, 0, 5, 5}, {20, 0, -10, 5}},
  };
  for (const Case& c : cases) {
    const float* r = c.second;
    EXPECT_EQ(rectInRectIntersection(0, 0, 10, 10, r[0], r[1], r[2], r[3]), c.out) << c.what;
  }
  // With the first rectangle away from the origin, the offset shows: the overlap starts at (105,
  // 100), which is (5, 0) as seen from (100, 100).
  EXPECT_EQ(rectInRectIntersection(100, 100, 10, 10, 105, 95, 10, 10), (Rectangle{5, 0, 5, 5}));
}

TEST(MathHelpers, VectorsRoundTheirTrigonometryToFloat) {
  const double quarter = std::numbers::pi / 2;
  Vector turned = vectRotate(Vector{1, 0}, quarter);
  // The double nearest to a quarter turn is not exact, so its cosine is a tiny number instead of
  // 0. The expected value is computed the same way and then rounded to float.
  EXPECT_EQ(turned.x, static_cast<float>(std::cos(quarter)));
  EXPECT_EQ(turned.y, 1.0f);
  // Relative to the centre the point is (1, 0). Half a turn makes it about (-1, 0), and adding the
  // centre back gives (0, 1).
  Vector around = vectRotateAround(Vector{2, 1}, std::numbers::pi, Vector{1, 1});
  EXPECT_FLOAT_EQ(around.x, 0);
  EXPECT_NEAR(around.y, 1, 1e-6);
  EXPECT_EQ(vectForAngle(0), (Vector{1, 0}));
  EXPECT_EQ(vectLength(Vector{3, 4}), 5);
  EXPECT_EQ(vectLengthSq(Vector{3, 4}), 25);
  EXPECT_EQ(vectDistance(Vector{1, 1}, Vector{4, 5}), 5);
  EXPECT_EQ(vectNormalize(Vector{0, -2}), (Vector{0, -1}));
  EXPECT_TRUE(std::isnan(vectNormalize(Vector{0, 0}).x)) << "callers test for the zero vector";
}

TEST(MathHelpers, Md5OfKnownTexts) {
  // The explicit length 7 carries the zero byte into the string, since a plain literal would
  // already be cut there. The digest equals that of "abc", so texts that differ only behind a zero
  // byte share one.
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},  // up to the zero byte
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(md5HexString(text), digest);
  }
  // For bytes above 0x7f only the form is checked: 32 lower-case hex digits.
  std::string utf8 = md5HexString("\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(utf8.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(utf8.size(), 32u);
}

// Unlike MD5 here, SHA-256 covers every byte, zero bytes included.
TEST(MathHelpers, Sha256OfKnownTextsAndHexOfBytes) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("abc\0def", 7),
       "516a5e926ce20c5f4d80f00e1a01abdf14986def6588d6abeed9fce090bc660c"},
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(sha256HexDigest(text), digest);
  }
  // The zero byte must not end the text, and 0xff must give just two digits, which sign extension
  // of a char would break.
  EXPECT_EQ(hexEncode(std::string("G:1/\0\xff", 6)), "473a312f00ff");
  EXPECT_EQ(hexEncode(""), "");
}

TEST(MathHelpers, Base64KnownVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"user:secret", "dXNlcjpzZWNyZXQ="},
  };
  for (auto [text, encoded] : cases) {
    EXPECT_EQ(base64EncodeData(std::string_view(text)), encoded) << text;
  }
  // These bytes bring out both / and +, the two characters of the alphabet that are neither
  // letters nor digits.
  const std::vector<uint8_t> highAndZero = {0xff, 0xfe, 0x00, 0xfb};
  EXPECT_EQ(base64EncodeData(highAndZero), "//4A+w==");
}

TEST(MathHelpers, Base64RoundTripsThroughADecoder) {
  // Lengths 0 to 40 cover each remainder of a division by 3, and so each amount of padding, as
  // well as empty input.
  for (size_t n = 0; n <= 40; ++n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 73 + n * 31);
    std::string text = base64EncodeData(bytes);
    ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
    // The extra byte keeps the buffer from being empty when n is 0.
    std::vector<uint8_t> decoded(text.size() / 4 * 3 + 1);
    int length =
        EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    ASSERT_GE(length, 0);
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here. For n = 4 it
    // returns 6, and (3 - 1) % 3 = 2 of them go.
    decoded.resize(static_cast<size_t>(length) - static_cast<size_t>((3 - n % 3) % 3));
    EXPECT_EQ(decoded, bytes) << n;
  }
}

TEST(MathHelpers, MoveVariableToTargetReportsArrivalOnce) {
  float v = 0;
  // Each call moves by speed times time, here 2 * 0.25 = 0.5. The second call lands on the target
  // and returns true, and the third finds the variable already there and returns false.
  EXPECT_FALSE(moveVariableToTarget(&v, 1, 2, 0.25f));
  EXPECT_EQ(v, 0.5f);
  EXPECT_TRUE(moveVariableToTarget(&v, 1, 2, 0.25f));
  EXPECT_EQ(v, 1.0f);
  EXPECT_FALSE(moveVariableToTarget(&v, 1, 2, 0.25f));
  EXPECT_EQ(v, 1.0f);

  float down = 1;
  // The speed is positive although the target lies below. A full step of 10 would end at -9, so
  // the value stops at 0.25 and counts as arrived.
  EXPECT_TRUE(moveVariableToTarget(&down, 0.25f, 10, 1)) << "clamped from below";
  EXPECT_EQ(down, 0.25f);

  AssertionCapture capture;
  // A null variable is reported once and gives false, the same result as not having arrived.
  EXPECT_FALSE(moveVariableToTarget(nullptr, 1, 1, 1));
  EXPECT_EQ(capture.count(), 1);
}

}  // namespace
