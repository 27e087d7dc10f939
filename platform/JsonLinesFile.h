#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

// A record file of the data folder with one JSON value per line, appended to
// and never rewritten: the observable log of a platform client. The file and
// its folder are made on first use, the file with mode 0600 (records may hold
// identifiers of the player). The path is resolved at every call, so a change
// of data folder takes effect at once. Main thread only.
class JsonLinesFile {
 public:
  // `name` is relative to the data folder ("analytics/events.jsonl").
  explicit JsonLinesFile(std::string name);

  // Appends the value as one line; false (logged) when it cannot be written.
  bool append(const nlohmann::json& value) const;
  // Every line that parses, oldest first; empty when there is no file.
  std::vector<nlohmann::json> readAll() const;
  std::string path() const;

 private:
  std::string name_;
};
