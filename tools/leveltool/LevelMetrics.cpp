#include "LevelMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A window this wide (seconds) or wider asks no precision; each halving
// below it is a step, up to a few.
constexpr float kEasyWindow = 0.5f;
constexpr float kMostPrecision = 3;
// A quarter of random players winning makes a level no riddle; each halving
// below it is a step, counted up to a few (a share of 0 in a hundred plays
// is not infinitely hard).
constexpr float kEasyRandomShare = 0.25f;
constexpr float kLeastRandomShare = 1.0f / 128;
constexpr float kRandomWeight = 0.5f;
// Objects that lead nowhere count up to this many, each half an action.
constexpr int kMostDecoys = 6;
constexpr float kDecoyWeight = 0.5f;

float halvings(float easy, float value, float most) {
  return std::clamp(std::log2(easy / value), 0.0f, most);
}

}  // namespace

float LevelMetrics::difficulty() const {
  const float precision = halvings(kEasyWindow, std::max(window, 0.016f), kMostPrecision);
  const float rarity = halvings(kEasyRandomShare, std::max(randomShare, kLeastRandomShare),
                                std::log2(kEasyRandomShare / kLeastRandomShare));
  return static_cast<float>(length) +
         kDecoyWeight * static_cast<float>(std::min(decoys, kMostDecoys)) +
         static_cast<float>(order) + precision + kRandomWeight * rarity;
}

std::string LevelMetrics::text() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "length=%d decoys=%d order=%d window=%.3f random=%.2f frames=%d difficulty=%.1f",
                length, decoys, order, window, randomShare, frames, difficulty());
  return line;
}

std::optional<LevelMetrics> LevelMetrics::parse(const std::string& line) {
  LevelMetrics metrics;
  const int read = std::sscanf(
      line.c_str(), "length=%d decoys=%d order=%d window=%f random=%f frames=%d", &metrics.length,
      &metrics.decoys, &metrics.order, &metrics.window, &metrics.randomShare, &metrics.frames);
  if (read != 6) return std::nullopt;
  return metrics;
}
