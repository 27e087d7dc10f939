#include "classes/level/objects/LightBulb.h"

#include <array>
#include <string>
#include <vector>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/RadialGlow.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kGlowScale = 2.15f;
constexpr float kFireflyFrameDelay = 0.05f;
constexpr int kFireflyFirstFrame = 3;
constexpr int kFireflyLastFrame = 42;
constexpr std::array<std::string_view, 5> kBulbNumbers = {"first", "second", "third", "fourth",
                                                          "fifth"};

float scale() { return static_cast<float>(deviceScale()); }

// The glow's gradient, as its art has it (art/bulb.svg, the "glow-yellow"
// gradient over the circle of radius 72 in the frame of 146): light yellow
// and opaque at the centre, yellow at 55% at 0.45 of the radius, clear at
// the rim.
struct GradientStop {
  float at;  // of the circle's radius
  RGBAColor color;
};
constexpr GradientStop kGlowGradient[] = {
    {0, {1, 0.953f, 0.639f, 1}}, {0.45f, {1, 0.824f, 0.247f, 0.55f}}, {1, {1, 0.824f, 0.247f, 0}}};
constexpr float kGlowCircle = 72.0f / 73.0f;  // the circle's radius in the frame's half
constexpr int kBandsPerGradientStep = 5;

// What the glow adds to what lies under it, from the centre out: its
// colour premultiplied by its alpha and added with its alpha again, as
// the picture of the gradient was. The bands follow the gradient's steps,
// close enough for the square of its alpha to stay within a unit of 255.
std::vector<RadialStop> glowStops() {
  std::vector<RadialStop> stops;
  for (size_t step = 0; step + 1 < std::size(kGlowGradient); ++step) {
    const GradientStop& from = kGlowGradient[step];
    const GradientStop& to = kGlowGradient[step + 1];
    for (int band = step == 0 ? 0 : 1; band <= kBandsPerGradientStep; ++band) {
      const float f = static_cast<float>(band) / kBandsPerGradientStep;
      const auto mix = [f](float a, float b) { return a + (b - a) * f; };
      const float alpha = mix(from.color.a, to.color.a);
      const float added = alpha * alpha;
      stops.push_back(RadialStop{
          kGlowCircle * mix(from.at, to.at),
          RGBAColor{mix(from.color.r, to.color.r) * added, mix(from.color.g, to.color.g) * added,
                    mix(from.color.b, to.color.b) * added, 1}});
    }
  }
  return stops;
}

Ref<GameObject> quadOfBulb(int quad, BaseElement* parent, int relativeTo) {
  Ref<GameObject> part = Image::createWithResIDQuad<GameObject>(LightBulb::RESOURCE, quad);
  if (!part) {
    return nullptr;
  }
  setElementPositionWithRelativeQuadOffsetEx(part, LightBulb::RESOURCE, relativeTo, CENTER, quad,
                                             CENTER, true);
  part->blendingMode = BLENDING_PREMULTIPLIED;
  parent->addChild(part);
  return part;
}

}  // namespace

LightBulb::LightBulb() : selfRadius(17 * scale()) {
  anchor = LEFT | TOP;
  light = ::create<RadialGlow>(2 * GLOW_RADIUS * scale(), glowStops());
  light->anchor = light->parentAnchor = CENTER;
  light->blendingMode = BLENDING_ADDITIVE;
  light->color = RGBAColor{0.5f, 0.5f, 0.5f, 1};
  light->setScale(kGlowScale);
  addChild(light);
  bottle = quadOfBulb(1, this, 0);
  if (!bottle) {
    return;
  }
  top = quadOfBulb(2, bottle, 1);
  Ref<Animation> firefly = Image::createWithResID<Animation>(RESOURCE);
  if (firefly) {
    firefly->doRestoreCutTransparency();
    firefly->addAnimationWithIDDelayLoopFirstLast(0, kFireflyFrameDelay, TIMELINE_REPLAY,
                                                  kFireflyFirstFrame, kFireflyLastFrame);
    firefly->playTimeline(0);
    firefly->anchor = firefly->parentAnchor = CENTER;
    bottle->addChild(firefly);
  }
}

int LightBulb::candyNumberForBulbNumber(std::string_view bulbNumber) {
  for (size_t i = 0; i < kBulbNumbers.size(); ++i) {
    if (bulbNumber == kBulbNumbers[i]) {
      return FIRST_LIGHT_BULB + static_cast<int>(i);
    }
  }
  reportAssertion("Unknown light bulb number \"" + std::string(bulbNumber) + "\"");
  return -1;
}

Ref<LightBulb> LightBulb::createForLevel(std::string_view bulbNumber, Vector position,
                                         float radius) {
  const int number = candyNumberForBulbNumber(bulbNumber);
  if (number < 0) {
    return nullptr;
  }
  Ref<LightBulb> bulb = create();
  bulb->candyNumber = number;
  bulb->anchor = CENTER;
  bulb->x = position.x;
  bulb->y = position.y;
  const float s = scale();
  bulb->bb = Rectangle{46 * s, 49 * s, 35 * s, 35 * s};
  bulb->setLitRadius(radius);
  bulb->matPoint = ::create<ConstraintedPoint>();
  bulb->matPoint->setWeight(1);
  bulb->matPoint->pos = position;
  return bulb;
}

void LightBulb::setLitRadius(float r) {
  litRadius = r;
  light->setScale(r * kGlowScale / (GLOW_RADIUS * scale()));
}

void LightBulb::setBindPoint(Vector p) {
  x = p.x;
  y = p.y;
  if (matPoint) {
    matPoint->pos = p;
  }
}
