/*
 * Computes two easing curves and picks the largest or smallest of four floats; both picks share
 * one search and differ only in the comparison they pass.
 */
#include "classes/level/GameSceneMath.h"

#include <array>

#include "tillerkit/base/Diagnostics.h"

namespace {

// The first value for which `beats` holds against every value.
template <class Beats>
float firstBeatingAll(const std::array<float, 4>& values, Beats beats) {
  for (float candidate : values) {
    bool all = true;
    // The candidate also meets itself here, so the comparison must hold for equal values, as >=
    // and <= do.
    for (float other : values) all = all && beats(candidate, other);
    if (all) return candidate;
  }
  reportAssertion("Assert");
  return -1;
}

}  // namespace

float easeLinear(float t, float b, float c, float d) { return c * t / d + b; }

float easeInOutQuad(float t, float b, float c, float d) {
  const float u = t / (d * 0.5f);
  if (u < 1) return c * 0.5f * u * u + b;
  return -c * 0.5f * ((u - 1) * (u - 3) - 1) + b;
}

float maxOf4(float a, float b, float c, float d) {
  return firstBeatingAll({a, b, c, d}, [](float x, float y) { return x >= y; });
}

float minOf4(float a, float b, float c, float d) {
  return firstBeatingAll({a, b, c, d}, [](float x, float y) { return x <= y; });
}
