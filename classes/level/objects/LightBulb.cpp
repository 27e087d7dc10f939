#include "classes/level/objects/LightBulb.h"

#include <array>
#include <string>

#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Timeline.h"

namespace {

constexpr float kGlowScale = 2.15f;
constexpr float kFireflyFrameDelay = 0.05f;
constexpr int kFireflyFirstFrame = 3;
constexpr int kFireflyLastFrame = 42;
constexpr std::array<std::string_view, 5> kBulbNumbers = {"first", "second", "third", "fourth",
                                                          "fifth"};

float scale() { return static_cast<float>(deviceScale()); }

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
  light = Image::createWithResIDQuad<GameObject>(RESOURCE, 0);
  if (light) {
    light->anchor = light->parentAnchor = CENTER;
    light->blendingMode = BLENDING_ADDITIVE;
    light->color = RGBAColor{0.5f, 0.5f, 0.5f, 1};
    light->setScale(kGlowScale);
    addChild(light);
  }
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
  if (light) {
    light->setScale(r * kGlowScale / (GLOW_RADIUS * scale()));
  }
}

void LightBulb::setBindPoint(Vector p) {
  x = p.x;
  y = p.y;
  if (matPoint) {
    matPoint->pos = p;
  }
}
