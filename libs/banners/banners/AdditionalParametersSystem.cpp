/*
 * Turns the children of a feed reply's root into a key-to-value map and keeps that map archived. A
 * reply is read into a fresh map, which then replaces parametersList_ and is saved at once.
 * Without a usable archive the built-in application list takes its place, so lookups work before
 * any reply has come.
 */
#include "banners/AdditionalParametersSystem.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"

namespace {

constexpr const char* kGameParameterPrefix = "bms_game_parameter_";

bool beginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

AdditionalParametersSystem::AdditionalParametersSystem(const std::string& type,
                                                       const std::string& location)
    : BaseBannerSystem(type, location) {}

PlistValue::Array AdditionalParametersSystem::defaultAppList() {
  return {"kvb_free",  "kvb_hd",         "kvb_hd_free", "kvb2",        "kvb2_hd",
          "kvb2_free", "gulpo_cartoons", "gulpo_paint", "gulpo_blocks"};
}

// Elements with other names are passed over. One that lacks its value is reported and leaves no
// key, while the caller goes on with its siblings.
void AdditionalParametersSystem::readParameter(XMLNode* node, PlistValue::Dictionary& into) const {
  const std::string& name = node->name;
  if (beginsWith(name, kGameParameterPrefix) || beginsWith(name, "interstitialbannersperiod")) {
    if (!node->data) {
      reportAssertion("Assert");
      return;
    }
    // "bms_game_parameter_speed" is stored as "speed"; a name that begins with
    // "interstitialbannersperiod" stays whole.
    const bool game = beginsWith(name, kGameParameterPrefix);
    into[game ? name.substr(std::string(kGameParameterPrefix).size()) : name] = *node->data;
  } else if (beginsWith(name, "app_list")) {
    PlistValue::Array codes;
    for (int i = 0; i < node->childCount(); ++i) {
      if (XMLNode* code = node->childAt(i)) codes.emplace_back(code->data.value_or(""));
    }
    into[name] = codes;
  } else if (name == "hidesocialnetworks") {
    if (!node->hasAttr("value")) {
      reportAssertion("Assert");
      return;
    }
    into[name] = feedAttribute(node, "value");
  } else if (name == "hide-coppa-popup") {
    into[name] = node->data.value_or("");
  }
}

void AdditionalParametersSystem::cacheWithXMLNodeImagePathsList(
    XMLNode* root, const std::map<std::string, std::string>& /*paths*/) {
  PlistValue::Dictionary parameters;
  for (int i = 0; i < root->childCount(); ++i) {
    if (XMLNode* node = root->childAt(i)) readParameter(node, parameters);
  }
  // Assigned only after the loop, so a key that this reply does not name is gone afterwards.
  parametersList_ = std::move(parameters);
  saveBannersList();
}

void AdditionalParametersSystem::loadStoredBannersList() {
  const PlistValue stored = readArchive();
  if (stored.type() == PlistValue::Type::Dictionary) {
    parametersList_ = stored.asDictionary();
    return;
  }
  // Reached when the archive holds anything but a dictionary; the defaults are saved, so the next
  // start reads them back.
  parametersList_ = {{"app_list", defaultAppList()}};
  saveBannersList();
}

void AdditionalParametersSystem::saveBannersList() { writeArchive(parametersList_); }

PlistValue AdditionalParametersSystem::objectForKey(const std::string& key) const {
  auto it = parametersList_.find(key);
  return it == parametersList_.end() ? PlistValue() : it->second;
}
