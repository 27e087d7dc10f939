#pragma once

#include <cstdint>

#include "platform/PlistValue.h"

// The per-user ad properties that a control video carries in its custom
// fields.
struct VideoAdsConfig {
  std::int32_t firstVideo = 0;  // "ads_first_video"
  std::int32_t limit = 0;       // "ads_serving_limit"
  std::int32_t frequency = 0;   // "ads_frequency"
  bool show = false;            // "ads_show" equals "Preroll"
  bool operator==(const VideoAdsConfig&) const = default;
};

// The four fields read from custom fields: numbers by their leading digits
// (0 when missing or not a number).
VideoAdsConfig readVideoAdsConfig(const PlistValue& customFields);
