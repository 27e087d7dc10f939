#pragma once

#include <string>
#include <vector>

#include "platform/JsonLinesFile.h"
#include "platform/PlistValue.h"

// An analytics service as the game sees it: a session started with the
// service's key, properties registered to go with every event, and events
// with their parameters. Nothing is sent anywhere: each event is appended as
// one JSON line to the client's file in the data folder,
//   {"event": name, "time": seconds since 1970, "parameters": {...}}
// with the registered properties merged under the event's own parameters.
// The key is kept in memory only: it is never written or logged.
//
// Two clients exist: events() receives every event of the game, people() the
// events of the people-analytics allow-list with the player's profile.
// Each file keeps only its newest events, within MAX_FILE_BYTES (a level
// played adds about 3.5 KB). Main thread only.
class AnalyticsClient {
public:
  // About 600 levels' events.
  static constexpr size_t MAX_FILE_BYTES = 2 * 1024 * 1024;

  struct Record {
    std::string event;
    double time = 0;
    PlistValue::Dictionary parameters;
  };

  explicit AnalyticsClient(std::string fileName);

  static AnalyticsClient& events();  // "analytics/events.jsonl"
  static AnalyticsClient& people();  // "analytics/people.jsonl"

  void startSession(const std::string& key);
  bool hasSession() const { return !key_.empty(); }

  // Properties sent with every later event (added to those registered before).
  void registerSuperProperties(const PlistValue::Dictionary& properties);
  const PlistValue::Dictionary& superProperties() const { return superProperties_; }

  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters);

  // What the file holds, oldest first.
  std::vector<Record> records() const;
  std::string filePath() const { return file_.path(); }

private:
  JsonLinesFile file_;
  std::string key_;
  PlistValue::Dictionary superProperties_;
};
