#pragma once

#include <string>

#include "banners/BaseBannerSystem.h"
#include "platform/PlistValue.h"

// The banner feed's tuning values: the sister applications' codes to look
// for ("app_list", a list), whether social-network buttons are hidden
// ("hidesocialnetworks"), whether the age question is skipped
// ("hide-coppa-popup") and free game parameters (the feed's
// "bms_game_parameter_" elements, stored without that prefix). A slot of the
// registry (type "additional_parameters", empty location) that keeps a map
// instead of banners, archived like any slot. Each reply that fills it
// replaces the whole map.
class AdditionalParametersSystem : public BaseBannerSystem {
public:
  static constexpr const char* TYPE = "additional_parameters";

  AdditionalParametersSystem(const std::string& type, const std::string& location);

  void cacheWithXMLNodeImagePathsList(XMLNode* root,
                                      const std::map<std::string, std::string>& paths) override;
  // Reads the stored map; on the first start, the built-in "app_list".
  void loadStoredBannersList() override;
  void saveBannersList() override;

  // The value (a string, or a list of strings for "app_list"), or none.
  PlistValue objectForKey(const std::string& key) const;
  const PlistValue::Dictionary& parametersList() const { return parametersList_; }

  // The sister applications' codes looked for before any feed has said.
  static PlistValue::Array defaultAppList();

private:
  void readParameter(XMLNode* node, PlistValue::Dictionary& into) const;

  PlistValue::Dictionary parametersList_;
};
