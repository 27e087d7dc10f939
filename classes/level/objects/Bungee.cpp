#include "classes/level/objects/Bungee.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

constexpr int RELAXATION_PASSES = 30;
constexpr float INNER_WEIGHT = 0.02f;  // anchor and inner parts
constexpr float TAIL_WEIGHT = 1.0f;    // a tail the rope made itself
constexpr float LOOSE_WEIGHT = 1e-5f;  // every part but the tail once divided
constexpr float STRENGTHENED_WEIGHT = 0.5f;
constexpr float CUT_TIME = 2.0f;

// Winding in never takes a rope below this many parts, and a shorter rope is
// not wound in at all: the anchor and the part after it always stay.
constexpr size_t MIN_PARTS_TO_ROLL_BACK = 4;
// Far more parts than any level's rope has; a longer roll is bad input that
// would otherwise eat memory (or never end, for an infinite amount).
constexpr size_t MAX_PARTS = 1000;

// Samples of the drawn curve per rope segment.
constexpr int SAMPLES_PER_SEGMENT = 3;
// Stripes change colour every this many sample segments.
constexpr int SEGMENTS_PER_STRIPE = 2;
// Opaque segments are drawn this much longer so that they overlap.
constexpr float OPAQUE_OVERLAP = 1.02f;

// The strip's vertices of one sample segment: an 8-vertex triangle strip
// drawn as 6 triangles, so that all segments of a piece go in one call.
constexpr int STRIP_VERTICES = 8;
constexpr int SEGMENT_VERTICES = (STRIP_VERTICES - 2) * 3;
constexpr size_t FLOATS_PER_SEGMENT = SEGMENT_VERTICES * 2;
constexpr size_t COLOR_FLOATS_PER_SEGMENT = SEGMENT_VERTICES * 4;

// (to - from) * share, the change of a colour over one sample segment.
RGBAColor colorStep(RGBAColor from, RGBAColor to, float share) {
  return RGBAColor{(to.r - from.r) * share, (to.g - from.g) * share, (to.b - from.b) * share, 0};
}

void advance(RGBAColor& color, RGBAColor step) {
  color.r += step.r;
  color.g += step.g;
  color.b += step.b;
}

// The stripe colours along a piece: A starts at the anchor end, B is the
// darker one; both brighten towards the far end.
using Stripe = Bungee::Stripe;
constexpr Stripe STRIPE_A{{0.304f, 0.198f, 0.124f, 1}, {0.6755555f, 0.44f, 0.27555555f, 1}};
constexpr Stripe STRIPE_A_BLACK{{0, 0, 0, 1}, {0, 0, 0, 1}};
constexpr Stripe STRIPE_B{{0.19f, 0.122f, 0.074f, 1},
                          {0.475f, 0.122f + 0.183f, 0.074f + 0.111f, 1}};
constexpr RGBAColor WHITE{1, 1, 1, 1};

// Stretch at which the anchor end of the rope starts to turn red, beyond the
// segment length.
constexpr float RED_STRETCH = 7;

// The tension class of a first segment of length d: stretched by how many
// units of the retina phone's level (twice as many pixels on the retina
// tablet, whose level is twice as large).
int stretchLevel(float d, float segment) {
  const auto unit = static_cast<float>(levelMagnification());
  if (d <= segment + 0.3f * unit) return 0;
  if (d <= segment + 1 * unit) return 1;
  if (d <= segment + 4 * unit) return 2;
  return 3;
}

// Where the previous sample segment of a piece ended, so that the next one
// starts on the same edge and no gap opens at the joint.
struct StripEdge {
  bool set = false;
  Vector top;
  Vector bottom;
};

// A sample segment of length 0 is not drawn.
bool isDegenerate(Vector p1, Vector p2) {
  const Vector d = vectSub(p2, p1);
  return d.x == 0 && d.y == 0;
}

// Writes the 18 vertices (x, y pairs) of one sample segment of half-width w
// at `out`: six triangles, a core of width 2w - 2 with a one-unit fringe on
// each side. False, and nothing written, for a segment of length 0.
bool writeSegment(Vector p1, Vector p2, float w, float stretch, StripEdge& edge, float* out) {
  if (isDegenerate(p1, p2)) {
    return false;
  }
  const Vector d = vectSub(p2, p1);
  const Vector u = vectNormalize(vect(-d.y, d.x));
  const Vector n = vectMult(u, w);
  const Vector startTop = edge.set ? edge.top : vectAdd(p1, n);
  const Vector startBottom = edge.set ? edge.bottom : vectSub(p1, n);
  edge = StripEdge{true, vectAdd(p2, n), vectSub(p2, n)};
  const Vector end = vectAdd(p1, vectMult(d, stretch));
  const Vector endTop = vectAdd(end, n);
  const Vector endBottom = vectSub(end, n);

  // Top fringe, core, bottom fringe, each pair from the start edge to the end.
  const Vector strip[STRIP_VERTICES] = {startTop,
                                        endTop,
                                        vectSub(startTop, u),
                                        vectSub(endTop, u),
                                        vectAdd(startBottom, u),
                                        vectAdd(endBottom, u),
                                        startBottom,
                                        endBottom};
  // Unrolled, so that the strip stays in registers instead of being copied
  // out of a stack array one vertex at a time.
#pragma GCC unroll 8
  for (int triangle = 0; triangle + 2 < STRIP_VERTICES; ++triangle) {
#pragma GCC unroll 3
    for (int corner = 0; corner < 3; ++corner) {
      const Vector& v = strip[triangle + corner];
      *out++ = v.x;
      *out++ = v.y;
    }
  }
  return true;
}

// Writes the colours of one segment's 18 vertices at `out`: the outer pair of
// the strip on each side transparent, the inner four in `color`.
void writeSegmentColors(RGBAColor color, float* out) {
  RGBAColor fringe = color;
  fringe.a = 0;
  for (int triangle = 0; triangle + 2 < STRIP_VERTICES; ++triangle) {
    for (int corner = 0; corner < 3; ++corner) {
      const int v = triangle + corner;
      const bool outer = v < 2 || v >= STRIP_VERTICES - 2;
      const RGBAColor& c = outer ? fringe : color;
      *out++ = c.r;
      *out++ = c.g;
      *out++ = c.b;
      *out++ = c.a;
    }
  }
}

int truncatedToInt(float value) {
  constexpr float LIMIT = static_cast<float>(std::numeric_limits<int>::max() / 2);
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -LIMIT, LIMIT));
}

}  // namespace

Bungee::Bungee(ConstraintedPoint* head, float x, float y, ConstraintedPoint* tailPoint, float tx,
               float ty, float length)
    : segmentLength_(levelValue(30, 60)), maxDistanceStep_(levelValue(33, 63)) {
  relaxationTimes = RELAXATION_PASSES;
  width = IS_RETINA ? 4 : 2;
  lineWidth = IS_RETINA ? 6.0f : 3.0f;
  if (head != nullptr && head == tailPoint) {
    reportAssertion("a rope's head and tail must be different points");
    tailPoint = nullptr;
  }
  bungeeAnchor = head != nullptr ? Ref<ConstraintedPoint>(head) : create<ConstraintedPoint>();
  if (tailPoint != nullptr) {
    tail = tailPoint;
  } else {
    tail = create<ConstraintedPoint>();
    tail->setWeight(TAIL_WEIGHT);
  }
  bungeeAnchor->setWeight(INNER_WEIGHT);
  bungeeAnchor->pos = vect(x, y);
  tail->pos = vect(tx, ty);
  addPart(bungeeAnchor);
  addPart(tail);
  tail->addConstraintWithRestLengthOfType(bungeeAnchor, segmentLength_, CONSTRAINT_EXACT);

  if (!std::isfinite(length)) {
    reportAssertion("a rope's length must be a number");
    length = 0;
  }
  if (length > 0) {
    // The first segment exists already; the rolled parts lie evenly on the
    // line towards the tail.
    const float n = std::trunc(length / segmentLength_ + 2);
    rollPlacingWithOffset(length, vect((tx - x) / n, (ty - y) / n));
  }
  sampleCurve();
}

Bungee::~Bungee() {
  // The candy may hang on other ropes and outlive this one: it must keep no
  // constraint to the points released here.
  if (tail) {
    letGoOfParts(*tail);
  }
}

void Bungee::letGoOfParts(ConstraintedPoint& point) const {
  std::erase_if(point.constraints, [this](const Constraint& c) {
    return std::any_of(parts.begin(), parts.end(),
                       [&c](const Ref<ConstraintedPoint>& p) { return p.get() == c.cp; });
  });
}

Ref<ConstraintedPoint> Bungee::makeInnerPoint(Vector pos, float weight) const {
  auto point = create<ConstraintedPoint>();
  point->setWeight(weight);
  point->pos = pos;
  return point;
}

float Bungee::tailRest() const { return tail->restLengthFor(parts[parts.size() - 2]); }

void Bungee::setTailRest(float rest) { tail->changeRestLengthToFor(rest, parts[parts.size() - 2]); }

// --- Lengthening and shortening -------------------------------------------------

void Bungee::roll(float amount) { rollPlacing(amount, std::nullopt); }

void Bungee::rollPlacingWithOffset(float amount, Vector offset) { rollPlacing(amount, offset); }

void Bungee::rollPlacing(float amount, const std::optional<Vector>& offset) {
  if (!(amount > 0)) {
    return;
  }
  float rest = levelTrunc(tailRest());
  for (;;) {
    // Whole segments go in before the tail; the tail's own segment keeps its rest.
    while (amount >= segmentLength_) {
      if (!insertBeforeTail(offset, rest)) {
        return;
      }
      amount -= segmentLength_;
      if (!(amount > 0)) {
        return;
      }
    }
    const float longer = levelTrunc(amount + rest);
    if (longer <= segmentLength_) {
      setTailRest(longer);
      return;
    }
    // The tail's segment would outgrow a segment: one more part goes in and
    // the tail's segment keeps what is beyond a whole segment.
    amount = segmentLength_;
    rest = longer - segmentLength_;
  }
}

bool Bungee::insertBeforeTail(const std::optional<Vector>& offset, float tailRest) {
  if (parts.size() >= MAX_PARTS) {
    reportAssertion("a rope cannot grow beyond its largest number of parts");
    return false;
  }
  ConstraintedPoint* before = parts[parts.size() - 2];
  // Along the tail's segment, the new part sits where its rest length to the
  // part before ends, in proportion to the whole segment's rest.
  const Vector step = offset ? *offset
                             : vectMult(vectSub(tail->pos, before->pos),
                                        segmentLength_ / (segmentLength_ + tailRest));
  auto part = makeInnerPoint(vectAdd(before->pos, step), INNER_WEIGHT);
  addPartAt(part, static_cast<int>(parts.size()) - 1);
  tail->changeConstraintFromToWithRestLength(before, part, tailRest);
  part->addConstraintWithRestLengthOfType(before, segmentLength_, CONSTRAINT_EXACT);
  return true;
}

float Bungee::rollBack(float amount) {
  if (parts.size() < MIN_PARTS_TO_ROLL_BACK) {
    reportAssertion("only a rope of four parts or more can be wound in");
    return amount;
  }
  const float rest = levelTrunc(tailRest());
  while (amount > 0) {
    if (amount >= segmentLength_) {
      if (!removeBeforeTail(rest)) {
        break;
      }
      amount -= segmentLength_;
      continue;
    }
    const float shorter = levelTrunc(rest - amount);
    if (shorter > 0) {
      setTailRest(shorter);
      amount = 0;
      break;
    }
    // The tail's segment would vanish: a whole segment goes instead and the
    // tail's keeps the remainder plus a unit.
    const auto unit = static_cast<float>(levelMagnification());
    if (!removeBeforeTail(levelTrunc(shorter + segmentLength_ + unit))) {
      break;
    }
    amount = 0;
  }
  const float atMost = static_cast<float>(parts.size() - 1) * maxDistanceStep_;
  for (Constraint& c : tail->constraints) {
    if (c.type == CONSTRAINT_AT_MOST) {
      c.restLength = atMost;
    }
  }
  return amount;
}

// Removes the part before the tail and ties the tail to the one before that
// with `tailRest`; false, and nothing done, when the rope is at its shortest.
bool Bungee::removeBeforeTail(float tailRest) {
  if (parts.size() <= MIN_PARTS_TO_ROLL_BACK) {
    return false;
  }
  const size_t removed = parts.size() - 2;
  tail->changeConstraintFromToWithRestLength(parts[removed], parts[removed - 1], tailRest);
  parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(removed));
  return true;
}

int Bungee::getLength() const {
  float length = 0;
  for (size_t i = 1; i < parts.size(); ++i) {
    length = levelTrunc(length + vectDistance(parts[i - 1]->pos, parts[i]->pos));
  }
  return truncatedToInt(length);
}

// --- Step, cut, moves -----------------------------------------------------------

void Bungee::update(float dt) {
  if (cutTime > 0) {
    moveVariableToTarget(&cutTime, 0, 1, dt);
    if (cutTime < CUT_FADE_TIME && forceWhite) {
      removePart(cut);
    }
  }
  const std::span<const Ref<ConstraintedPoint>> all(parts);
  // The tail is its owner's to integrate.
  integratePoints(all.first(all.size() - 1), dt);
  relaxPoints(all, relaxationTimes);
  sampleCurve();
}

int Bungee::segmentCrossedBy(Vector a, Vector b) const {
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const Vector p = parts[i]->pos;
    const Vector q = parts[i + 1]->pos;
    if (lineSegmentsIntersect(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y)) return static_cast<int>(i);
  }
  return -1;
}

void Bungee::setCut(int i) {
  cut = i;
  cutTime = CUT_TIME;
  forceWhite = true;
}

void Bungee::removePart(int i) {
  forceWhite = false;
  if (i < 0 || i >= static_cast<int>(parts.size())) {
    reportAssertion("a rope is divided at one of its parts");
    return;
  }
  ConstraintedPoint* part = parts[i];
  if (i + 1 < static_cast<int>(parts.size())) {
    ConstraintedPoint* next = parts[i + 1];
    if (next->hasConstraintTo(part)) {
      // The anchor's side ends in a loose point that moves on as `next` did;
      // `next` starts the piece hanging from the tail.
      next->removeConstraint(part);
      auto looseEnd = makeInnerPoint(next->pos, LOOSE_WEIGHT);
      looseEnd->prevPos = next->prevPos;
      addPartAt(looseEnd, i + 1);
      looseEnd->addConstraintWithRestLengthOfType(part, segmentLength_, CONSTRAINT_EXACT);
    }
  } else {
    // The last part lets go of this rope (the tail may hang on others).
    letGoOfParts(*part);
  }
  // Both pieces hang weightless, so the candy no longer feels the rope.
  for (const Ref<ConstraintedPoint>& p : parts) {
    if (p != tail) {
      p->setWeight(LOOSE_WEIGHT);
    }
  }
}

void Bungee::moveAnchor(Vector p) {
  const Vector delta = vectSub(p, bungeeAnchor->pos);
  for (const Ref<ConstraintedPoint>& part : parts) {
    part->pos = vectAdd(part->pos, delta);
    // A point never stepped keeps its marker: it will start at rest where it is.
    if (part->prevPos.x != ConstraintedPoint::PREV_POS_UNSET) {
      part->prevPos = vectAdd(part->prevPos, delta);
    }
  }
}

void Bungee::strengthen() {
  if (!bungeeAnchor->isPinned()) {
    return;
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i] != tail) {
      parts[i]->setWeight(STRENGTHENED_WEIGHT);
    }
    if (i > 0) {
      parts[i]->addConstraintWithRestLengthOfType(
          bungeeAnchor, static_cast<float>(i) * maxDistanceStep_, CONSTRAINT_AT_MOST);
    }
  }
}

// --- The drawn curve ----------------------------------------------------------------

// The first part after the anchor that hangs on nothing before it: where the
// tail's piece of a divided rope starts (the part count when undivided).
int Bungee::firstLooseIndex() const {
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!parts[i]->hasConstraintTo(parts[i - 1]) && !parts[i]->isPinned()) {
      return static_cast<int>(i);
    }
  }
  return static_cast<int>(parts.size());
}

void Bungee::sampleCurve() {
  points_.clear();
  for (const Ref<ConstraintedPoint>& p : parts) {
    points_.push_back(p->pos);
  }
  samples_.clear();
  pieceCount_ = 0;
  const int count = static_cast<int>(points_.size());
  if (cut == -1) {
    samplePiece(0, count, false);
    return;
  }
  const int split = firstLooseIndex();
  if (split > 0) {
    samplePiece(0, split, false);
  }
  if (split < count && !hideTailParts) {
    samplePiece(split, count - split, true);
  }
}

// Samples one piece on the Bezier curve whose control points are all its
// points; sets `relaxed` from its first segment and the spider's samples.
void Bungee::samplePiece(int first, int count, bool tailSide) {
  const Vector* points = points_.data() + first;
  float firstSegment = 0;
  if (count >= 2) {
    firstSegment = vectDistance(points[0], points[1]);
    relaxed = stretchLevel(firstSegment, segmentLength_);
  }
  if (count < 3) {
    drawPtsCount = 0;  // too short to draw: nothing for the spider either
    return;
  }
  const int steps = (count - 1) * SAMPLES_PER_SEGMENT;
  drawPtsCount = std::min(2 * steps, DRAW_PTS_CAPACITY - 2);
  const int sampled = static_cast<int>(samples_.size());
  pieces_[pieceCount_++] = SampledPiece{sampled, steps + 1, firstSegment, tailSide};
  sampler_.sample(std::span(points, static_cast<size_t>(count)), steps, samples_);
  const int kept = std::min(steps + 1, DRAW_PTS_CAPACITY / 2);
  for (int i = 0; i < kept; ++i) {
    drawPts[2 * i] = samples_[sampled + i].x;
    drawPts[2 * i + 1] = samples_[sampled + i].y;
  }
}

void Bungee::draw() {
  const bool whole = cut == -1;
  if (whole) {
    gl().lineWidth(lineWidth);
  }
  for (int i = 0; i < pieceCount_; ++i) {
    // Hiding the candy's piece takes effect at once, not at the next step.
    if (!(pieces_[i].tailSide && hideTailParts)) {
      drawPiece(pieces_[i], stripColors_[i]);
    }
  }
  if (whole) {
    gl().lineWidth(1);
  }
}

void Bungee::drawPiece(const SampledPiece& piece, StripColors& colors) {
  StripColorSource source{alternateColors ? STRIPE_A_BLACK : STRIPE_A, STRIPE_B,
                          (cut != -1 && !forceWhite) ? cutTime / CUT_FADE_TIME : 1.0f,
                          piece.count - 1, forceWhite};
  if (piece.firstSegment > segmentLength_ + RED_STRETCH && !dontDrawRedStretch) {
    // A stretched rope reddens at the anchor end; the far end keeps its colour.
    const float f = 2 * piece.firstSegment / segmentLength_;
    source.b.start.r = std::min(1.0f, 0.19f * f);
    source.a.start.r = std::min(1.0f, 0.304f * f);
  }
  const float stretch = source.alpha == 1 ? OPAQUE_OVERLAP : 1.0f;
  const Vector* samples = samples_.data() + piece.first;
  vertices_.resize(static_cast<size_t>(source.segments) * FLOATS_PER_SEGMENT);
  StripEdge edge;
  int drawn = 0;
  for (int k = 0; k < source.segments; ++k) {
    float* out = vertices_.data() + static_cast<size_t>(drawn) * FLOATS_PER_SEGMENT;
    if (writeSegment(samples[k], samples[k + 1], static_cast<float>(width), stretch, edge, out)) {
      ++drawn;
    }
  }
  if (drawn == 0) {
    return;
  }
  // The colours change only with what they are made from; a piece with a
  // segment left out has its colours shifted, so it is always made anew.
  const bool complete = drawn == source.segments;
  if (!(complete && colors.complete && colors.source == source)) {
    writeColors(source, samples, colors.values);
    colors.source = source;
    colors.complete = complete;
  }
  gl().enableClientState(GL_COLOR_ARRAY);
  gl().colorPointer(4, GL_FLOAT, 0, colors.values.data());
  gl().vertexPointer(2, GL_FLOAT, 0, vertices_.data());
  gl().drawArrays(GL_TRIANGLES, 0, drawn * SEGMENT_VERTICES);
  gl().disableClientState(GL_COLOR_ARRAY);
}

// Stripes of two sample segments, A and B in turns from A; both colours
// advance by a share of their range at every segment, drawn or not.
void Bungee::writeColors(const StripColorSource& source, const Vector* samples,
                         std::vector<float>& values) {
  const float perSegment = 1.0f / static_cast<float>(source.segments - 1);
  const RGBAColor stepA = colorStep(source.a.start, source.a.end, perSegment);
  const RGBAColor stepB = colorStep(source.b.start, source.b.end, perSegment);
  RGBAColor colorA = source.a.start;
  RGBAColor colorB = source.b.start;
  values.resize(static_cast<size_t>(source.segments) * COLOR_FLOATS_PER_SEGMENT);
  float* out = values.data();
  bool stripeA = true;
  for (int s = 0; s < source.segments; s += SEGMENTS_PER_STRIPE) {
    RGBAColor color = source.white ? WHITE : (stripeA ? colorA : colorB);
    color.a = source.alpha;
    const int last = std::min(s + SEGMENTS_PER_STRIPE, source.segments);
    for (int k = s; k < last; ++k) {
      if (!isDegenerate(samples[k], samples[k + 1])) {
        writeSegmentColors(color, out);
        out += COLOR_FLOATS_PER_SEGMENT;
      }
      advance(colorA, stepA);
      advance(colorB, stepB);
    }
    stripeA = !stripeA;
  }
}
