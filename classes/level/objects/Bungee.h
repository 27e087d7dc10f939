#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "kiln/ConstraintSystem.h"
#include "tillerkit/base/BezierSampler.h"
#include "tillerkit/base/FrameworkTypes.h"

// The rope: a chain of points from a pinned head, the anchor (parts[0]), to a
// tail (the last part), normally the candy's point. Every inner part holds
// one exact constraint to the part before it with the segment length as rest
// length; the tail holds one to the part before it whose rest length is the
// remainder (1 to the segment length). The rope owns its inner points and,
// when it made them, its head and tail; a given tail (the candy) is shared.
//
// It lengthens and shortens at the tail end (the wheel), is cut at one part
// (a white flash, then the two pieces fade out over 1.95 s; the owner destroys
// the rope once cutTime is 0), follows a moved anchor, and draws itself as a
// smooth striped cord. Each step ends by sampling that cord, so the stretch
// level and the samples the anchor's spider walks on are current whether or
// not the frame is drawn.
//
// Lengths are scene units. The segment length takes the level's retina value
// (`levelTakesRetinaValues`) and the strip widths follow the retina flag
// alone (`IS_RETINA`), both read when the rope is made, not the device scale. Main thread only.
class Bungee : public ConstraintSystem {
public:
  // Samples kept for the spider: 100 points as x, y pairs.
  static constexpr int DRAW_PTS_CAPACITY = 200;
  // Seconds a cut rope takes to fade out after its white flash.
  static constexpr float CUT_FADE_TIME = 1.95f;

  // A rope from the head at (x, y) to the tail at (tx, ty), rolled out by
  // `length` beyond its first segment, the new parts spread evenly on the
  // straight line from the head towards the tail. A null head or tail is made
  // here (a made tail weighs 1); the head weighs 0.02 either way. The owner
  // pins the head.
  Bungee(ConstraintedPoint* head, float x, float y, ConstraintedPoint* tail, float tx, float ty,
         float length);
  // Frees the tail from the rope first: a shared tail (the candy) outlives it.
  ~Bungee() override;

  // Lengthens the rope at the tail end by `amount` (nothing for amount <= 0).
  // Each new part divides the segment from the part before the tail to the
  // tail in proportion to the two rest lengths it gets, so that a straight
  // rope stays straight: a part put on the one before it would leave the
  // relaxation no direction but its diagonal, and the candy would jerk aside.
  void roll(float amount);
  // The same, each new part placed at the part before it plus `offset`.
  void rollPlacingWithOffset(float amount, Vector offset);
  // Shortens the rope at the tail end by `amount` and returns what is left of
  // it: 0 after a partial shortening, 0 or less after whole segments went,
  // the amount itself when it is not positive, and the unused part of it when
  // the rope is at its shortest. A rope never becomes shorter than four parts
  // this way; called on a shorter one it reports and does nothing.
  float rollBack(float amount);
  // The length along the parts, the running sum truncated after each part.
  int getLength() const;

  // The fade after a cut (dividing the rope once the flash is over), then
  // every part but the tail integrated (its owner integrates it), then the
  // relaxation passes, then the drawn curve and `relaxed` recomputed.
  void update(float dt) override;
  // The first segment (between part i and part i + 1) the line from a to b
  // crosses, or -1.
  int segmentCrossedBy(Vector a, Vector b) const;
  // Marks the rope as cut after part i: white, whole, 2 s of cutTime.
  void setCut(int i);
  // Divides the rope between part i and part i + 1; the anchor's side gets a
  // loose end and every part but the tail becomes weightless.
  void removePart(int i);
  // Moves the whole rope rigidly so that the anchor lands on p, velocities
  // kept. Pins are the owner's to move.
  void moveAnchor(Vector p);
  // Heavier parts, each but the anchor held within its share of the maximum
  // distance from the pinned anchor.
  void strengthen();
  // Draws the curve sampled by the last step (the rope is sampled when made,
  // too). The caller has switched texturing off; the blend function in force
  // applies.
  void draw() override;

  // A stripe colour along a piece of the rope: its value at the anchor end
  // and at the far end.
  struct Stripe {
    RGBAColor start;
    RGBAColor end;
    bool operator==(const Stripe&) const = default;
  };

  // The rest length of a whole segment.
  float segmentLength() const { return segmentLength_; }
  // Every sample of the curve the last step drew, piece after piece (the
  // anchor's first); drawPts holds the first samples of the last piece.
  std::span<const Vector> sampledCurve() const { return samples_; }

  Ref<ConstraintedPoint> bungeeAnchor;
  Ref<ConstraintedPoint> tail;
  int cut = -1;             // the part after which the rope was cut, -1 while whole
  float cutTime = 0;        // seconds of fade left after a cut
  bool forceWhite = false;  // drawn plain white: the flash of a fresh cut
  int relaxed = 0;          // stretch level of the first segment: 0 slack .. 3 taut
  float initialCandleAngle = -1;
  bool chosenOne = false;
  std::array<float, DRAW_PTS_CAPACITY> drawPts{};  // the sampled curve, x, y pairs
  int drawPtsCount = 0;                            // floats of drawPts the spider may use
  float lineWidth = 0;
  int width = 0;                    // half-width of the strip
  bool hideTailParts = false;       // after a cut, the candy's piece is not drawn
  bool dontDrawRedStretch = false;  // no red tint when stretched
  bool alternateColors = false;     // the light stripes are drawn black

private:
  // The samples of one piece of the rope: samples_[first .. first + count).
  struct SampledPiece {
    int first = 0;
    int count = 0;
    float firstSegment = 0;  // length of the piece's first segment
    bool tailSide = false;   // the piece that hangs from the tail after a division
  };

  // What the colours of a piece's strip are made from: equal sources give
  // equal colours.
  struct StripColorSource {
    Stripe a;
    Stripe b;
    float alpha = 1;
    int segments = 0;
    bool white = false;
    bool operator==(const StripColorSource&) const = default;
  };
  // The colours of a piece's strip (four floats per vertex), kept while their
  // source stays the same; complete when no segment was left out.
  struct StripColors {
    StripColorSource source;
    bool complete = false;
    std::vector<float> values;
  };

  Ref<ConstraintedPoint> makeInnerPoint(Vector pos, float weight) const;
  // Lengthens the rope, each new part placed by `offset` from the part before
  // it, or along the tail's segment without one.
  void rollPlacing(float amount, const std::optional<Vector>& offset);
  // Puts a new part before the tail, the tail tied to it with `tailRest`;
  // false, and nothing done, when the rope has its largest number of parts.
  bool insertBeforeTail(const std::optional<Vector>& offset, float tailRest);
  bool removeBeforeTail(float tailRest);
  float tailRest() const;
  void setTailRest(float rest);
  int firstLooseIndex() const;
  // Removes the point's constraints to this rope's parts.
  void letGoOfParts(ConstraintedPoint& point) const;
  void sampleCurve();
  void samplePiece(int first, int count, bool tailSide);
  void drawPiece(const SampledPiece& piece, StripColors& colors);
  static void writeColors(const StripColorSource& source, const Vector* samples,
                          std::vector<float>& values);

  float segmentLength_;
  float maxDistanceStep_;

  std::vector<Vector> points_;          // part positions, scratch of sampleCurve
  std::vector<Vector> samples_;         // every sample of the pieces to draw
  BezierSampler sampler_;
  std::array<SampledPiece, 2> pieces_;  // the pieces to draw, in order
  int pieceCount_ = 0;
  std::vector<float> vertices_;             // scratch of draw
  std::array<StripColors, 2> stripColors_;  // of each piece
};
