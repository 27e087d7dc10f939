/*
 * Keeps analytics events in local files, one client for each file. logEvent() joins the registered
 * properties with the event's own and appends the result; records() reads the lines back through
 * the reverse conversion.
 */
#include "platform/AnalyticsClient.h"

#include <nlohmann/json.hpp>

#include "platform/PlistJson.h"
#include "platform/WallClock.h"

AnalyticsClient::AnalyticsClient(std::string fileName)
    : file_(std::move(fileName), MAX_FILE_BYTES) {}

AnalyticsClient& AnalyticsClient::events() {
  // Built on the first call and shared by every later one, so properties registered through one
  // reference apply to all.
  static AnalyticsClient client("analytics/events.jsonl");
  return client;
}

AnalyticsClient& AnalyticsClient::people() {
  static AnalyticsClient client("analytics/people.jsonl");
  return client;
}

void AnalyticsClient::startSession(const std::string& key) { key_ = key; }

void AnalyticsClient::registerSuperProperties(const PlistValue::Dictionary& properties) {
  for (const auto& [name, value] : properties) superProperties_[name] = value;
}

void AnalyticsClient::logEvent(const std::string& name, const PlistValue::Dictionary& parameters) {
  PlistValue::Dictionary all = superProperties_;
  // Copied second so the event's own value wins: a registered level=1 and a parameter level=2 are
  // stored as level=2, while superProperties_ keeps 1.
  for (const auto& [key, value] : parameters) all[key] = value;
  file_.append({{"event", name}, {"time", WallClock::now()}, {"parameters", plistToJson(all)}});
}

std::vector<AnalyticsClient::Record> AnalyticsClient::records() const {
  std::vector<Record> list;
  for (const nlohmann::json& line : file_.readAll()) {
    // Lines without a text event name are skipped, so the list can be shorter than the file.
    if (!line.is_object() || !line.contains("event") || !line["event"].is_string()) continue;
    Record record;
    record.event = line["event"].get<std::string>();
    record.time = line.value("time", 0.0);
    if (line.contains("parameters")) {
      record.parameters = jsonToPlist(line["parameters"]).asDictionary();
    }
    list.push_back(std::move(record));
  }
  return list;
}
