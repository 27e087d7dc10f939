/*
 * Draws raw 32-bit numbers from one seeded engine and scales them to ranges by plain arithmetic. A
 * ranged call uses up one raw number, or none when its integer range is empty, so an added or
 * dropped call shifts every later result.
 */
#include "platform/Random.h"

#include <random>

struct Random::Engine {
  std::mt19937 numbers;
};

Random::Random(uint32_t seed) : engine_(std::make_unique<Engine>(Engine{std::mt19937(seed)})) {}

Random::~Random() = default;

void Random::seed(uint32_t value) { engine_->numbers.seed(value); }

uint32_t Random::nextUInt32() { return static_cast<uint32_t>(engine_->numbers()); }

Random& Random::shared() {
  static Random random;
  return random;
}

int Random::nextInt(int n) {
  if (n <= 0) {
    return 0;
  }
  // Scales by the high half of a 64-bit product: raw 0x80000000 with n = 6 gives 3. In 32 bits the
  // product would wrap.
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
