#include "LevelMetrics.h"

#include <algorithm>
#include <cstdio>

namespace {

// A window this wide (seconds) or wider asks no precision.
constexpr float kEasyWindow = 0.5f;
// The most a narrow window adds.
constexpr float kMostPrecision = 3;

}  // namespace

float LevelMetrics::difficulty() const {
  const float precision = std::min(kMostPrecision, kEasyWindow / std::max(window, 0.016f));
  return static_cast<float>(length) + 2 * (1 - randomShare) + precision;
}

std::string LevelMetrics::text() const {
  char line[96];
  std::snprintf(line, sizeof line, "length=%d window=%.3f random=%.2f frames=%d", length, window,
                randomShare, frames);
  return line;
}
