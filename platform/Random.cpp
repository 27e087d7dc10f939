#include "platform/Random.h"

Random& Random::shared() {
  static Random random;
  return random;
}

int Random::nextInt(int n) {
  if (n <= 0) {
    return 0;
  }
  return static_cast<int>((static_cast<uint64_t>(nextUInt32()) * static_cast<uint64_t>(n)) >> 32);
}

int Random::rangeInt(int lo, int hi) {
  if (hi < lo) {
    return lo;
  }
  return lo + nextInt(hi - lo + 1);
}

float Random::nextFloat() {
  // 24 random bits: every result is exactly representable and below 1.
  return static_cast<float>(nextUInt32() >> 8) * (1.0f / 16777216.0f);
}

float Random::rangeFloat(float lo, float hi) { return lo + (hi - lo) * nextFloat(); }
