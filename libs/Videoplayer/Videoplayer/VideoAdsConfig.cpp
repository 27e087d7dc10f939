/*
 * Builds the ad settings from a custom fields dictionary, accepting each count either as a number
 * or as text.
 */
#include "Videoplayer/VideoAdsConfig.h"

#include "tillerkit/base/XMLNode.h"

namespace {

std::int32_t leadingInteger(const PlistValue& value) {
  if (value.isNumber()) return static_cast<std::int32_t>(value.asInteger());
  return xmlIntValue(value.asString());
}

}  // namespace

VideoAdsConfig readVideoAdsConfig(const PlistValue& customFields) {
  VideoAdsConfig config;
  config.firstVideo = leadingInteger(customFields["ads_first_video"]);
  config.limit = leadingInteger(customFields["ads_serving_limit"]);
  config.frequency = leadingInteger(customFields["ads_frequency"]);
  // The match is exact and case-sensitive: "preroll" or a missing field leaves show false.
  config.show = customFields["ads_show"].asString() == "Preroll";
  return config;
}
