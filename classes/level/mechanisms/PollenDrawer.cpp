/*
 * Lays glowing dots along the path of a moving grab and makes them pulse in size and brightness.
 * Filling a path segment adds dots one by one; each owns the same index in pollens and in the
 * drawer's quads, and four entries in colors, one per corner. update moves every dot's values and
 * rewrites its quad and colours, and draw uploads the colours and draws all dots in one batch.
 * Without the picture there is no drawer, and nothing is drawn.
 */
#include "classes/level/mechanisms/PollenDrawer.h"

#include <algorithm>
#include <cmath>

#include "classes/level/objects/Grab.h"
#include "platform/Random.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/Mover.h"

namespace {

constexpr int kFirstCapacity = 200;
constexpr int kColorsPerDot = 4;
constexpr float kDotSpacing = 13;
constexpr int kJitter = 2;
constexpr float kPulseSpeed = 1;  // scale and alpha per second
constexpr float kLowAlpha = 0.3f;
constexpr float kStretch = 1.1f;
constexpr float kSizes[] = {0.3f, 0.3f, 0.5f, 0.5f, 0.6f};

float scale() { return static_cast<float>(deviceScale()); }

// Moves the value towards its target; on arrival the target becomes the
// other end and the old target that other end.
void pulse(float& value, float& target, float& other, float delta) {
  if (moveVariableToTarget(&value, target, kPulseSpeed, delta)) std::swap(target, other);
}

}  // namespace

PollenDrawer::PollenDrawer() {
  Ref<Image> picture = Image::createWithResIDQuad(RESOURCE, 0);
  if (!picture) return;
  const float halve = deviceScale() == 1 ? 0.5f : 1.0f;
  qw = picture->width * halve;
  qh = picture->height * halve;
  drawer = create<ImageMultiDrawer>(picture.get(), kFirstCapacity);
  pollens.reserve(kFirstCapacity);
  colors.reserve(kFirstCapacity * kColorsPerDot);
}

PollenDrawer::~PollenDrawer() {
  // The buffer is made by the first draw, so an object that never drew has none to delete. The GL
  // context must still be current here.
  if (colorsID != 0) gl().deleteBuffers(1, &colorsID);
}

void PollenDrawer::fillWithPolenFromPathIndexToPathIndexGrab(int from, int to, Grab* grab) {
  if (grab == nullptr || !grab->mover) return;
  const std::vector<Vector>& path = grab->mover->path;
  if (from < 0 || to < 0 || static_cast<size_t>(std::max(from, to)) >= path.size()) return;
  const Vector p = path[static_cast<size_t>(from)];
  const Vector d = vectSub(path[static_cast<size_t>(to)], p);
  const float step = kDotSpacing * scale();
  const float length = vectLength(d);
  const int room = ImageMultiDrawer::kMaxQuads - pollenCount;
  // A broken coordinate could make the length infinite or not a number, which must not reach the
  // cast to int below.
  if (!std::isfinite(length) || room <= 0) return;
  // A path from a broken level file may be far longer than a batch holds:
  // the trail stops where the batch is full.
  const int steps = static_cast<int>(std::min(length / step, static_cast<float>(room - 1)));
  // Two equal points have no direction; the zero vector then gives a single dot at the start.
  const Vector unit = length > 0 ? vectMult(d, 1 / length) : Vector{};
  const int jitter = kJitter * deviceScale();
  for (int j = 0; j <= steps; ++j) {
    const Vector at = vectAdd(p, vectMult(unit, static_cast<float>(j) * step));
    addPollenAtParentIndex(at.x + static_cast<float>(Random::shared().rangeInt(-jitter, jitter)),
                           at.y + static_cast<float>(Random::shared().rangeInt(-jitter, jitter)),
                           from);
  }
}

void PollenDrawer::addPollenAtParentIndex(float atX, float atY, int parentIndex) {
  Random& random = Random::shared();
  const float a = kSizes[random.nextInt(5)];
  const float b = random.nextInt(2) == 0 ? a * kStretch : a;
  const bool wide = random.nextInt(2) == 0;
  const float sx = wide ? b : a;
  const float sy = wide ? a : b;
  // Lifts both sizes by the same amount until the larger is 1. Sizes 0.55 and 0.5 give e = 0.45,
  // so the dot swings between 0.55 by 0.5 and 1 by 0.95, and both sides need 0.45 s each way.
  const float e = 1 - std::max(sx, sy);
  // One random number sets the starting size and alpha together: 0.5 gives an alpha of 0.3 + 0.7 *
  // 0.5 = 0.65. It keeps the dots from pulsing in step.
  const float r = random.nextFloat();
  Pollen dot;
  dot.parentIndex = parentIndex;
  dot.x = atX;
  dot.y = atY;
  dot.scaleX = (sx + e) * r;
  dot.scaleY = (sy + e) * r;
  dot.otherScaleX = sx + e;
  dot.otherScaleY = sy + e;
  dot.targetScaleX = sx;
  dot.targetScaleY = sy;
  dot.alpha = kLowAlpha + (1 - kLowAlpha) * r;
  dot.otherAlpha = 1;
  dot.targetAlpha = kLowAlpha;
  pollens.push_back(dot);
  colors.insert(colors.end(), kColorsPerDot, RGBAColor{1, 1, 1, 1});
  if (drawer) {
    const Texture2D* texture = drawer->image->texture.get();
    if (texture != nullptr && texture->quadsCount > 0) {
      // Only the texture part matters here; writeQuad sets the real corners just below.
      drawer->setTextureQuadAtVertexQuadAtIndex(texture->quads[0], Quad2D{}, pollenCount);
    }
  }
  // Needs the dot already in pollens, and pollenCount still at its index, so the count goes up
  // last.
  writeQuad(pollenCount, std::trunc(sx * std::trunc(qw)), std::trunc(sy * std::trunc(qh)));
  ++pollenCount;
}

// The dot's quad of that size centred on it.
void PollenDrawer::writeQuad(int index, float width, float height) {
  if (!drawer || index >= drawer->totalQuads) return;
  const Pollen& dot = pollens[static_cast<size_t>(index)];
  const float left = dot.x - std::trunc(width / 2);
  const float top = dot.y - std::trunc(height / 2);
  drawer->vertices[static_cast<size_t>(index)] = makeQuad2D(left, top, width, height);
}

void PollenDrawer::update(float delta) {
  BaseElement::update(delta);
  for (int i = 0; i < pollenCount; ++i) {
    Pollen& dot = pollens[static_cast<size_t>(i)];
    pulse(dot.scaleX, dot.targetScaleX, dot.otherScaleX, delta);
    pulse(dot.scaleY, dot.targetScaleY, dot.otherScaleY, delta);
    writeQuad(i, qw * dot.scaleX, qh * dot.scaleY);
    pulse(dot.alpha, dot.targetAlpha, dot.otherAlpha, delta);
    // The dot's four corner colours start at i * 4; all channels take the alpha, so the dot dims
    // as it turns transparent.
    const auto first = colors.begin() + static_cast<std::ptrdiff_t>(i) * kColorsPerDot;
    std::fill(first, first + kColorsPerDot, RGBAColor{dot.alpha, dot.alpha, dot.alpha, dot.alpha});
  }
}

void PollenDrawer::draw() {
  if (pollenCount == 0 || !drawer) return;
  preDraw();
  // Adds the dots to what lies behind them, so overlapping dots grow brighter; the usual blending
  // is put back after the batch.
  gl().blendFunc(GL_SRC_ALPHA, GL_ONE);
  if (colorsID == 0) gl().genBuffers(1, &colorsID);
  gl().bindBuffer(GL_ARRAY_BUFFER, colorsID);
  gl().bufferData(
      GL_ARRAY_BUFFER,
      static_cast<GLsizeiptr>(static_cast<size_t>(pollenCount) * kColorsPerDot * sizeof(RGBAColor)),
      colors.data(), GL_DYNAMIC_DRAW);
  gl().enableClientState(GL_COLOR_ARRAY);
  // With a buffer bound, the null pointer means offset 0 in it. The binding is remembered by this
  // call, so the buffer can be unbound at once and later arrays from plain memory are not taken
  // for offsets.
  gl().colorPointer(4, GL_FLOAT, 0, nullptr);
  gl().bindBuffer(GL_ARRAY_BUFFER, 0);
  drawer->drawNumberOfQuads(pollenCount);
  gl().blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl().disableClientState(GL_COLOR_ARRAY);
  // The colour array leaves the current colour undefined; the level draws
  // on in opaque white.
  gl().color4f(1, 1, 1, 1);
  postDraw();
}
