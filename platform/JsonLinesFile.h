#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <vector>

// A record file of the data folder with one JSON value per line, appended to:
// the observable log of a platform client. A file with a cap keeps only its
// newest lines: the append that takes it past the cap rewrites it with as
// many of its newest lines as fill three quarters of it (so that it is not
// rewritten at every append). The file and its folder are made on first use,
// the file with mode 0600 (records may hold identifiers of the player). The
// path is resolved at every call, so a change of data folder takes effect at
// once. Main thread only.
class JsonLinesFile {
public:
  // `name` is relative to the data folder ("analytics/events.jsonl");
  // `maxBytes` is its cap (0: none).
  explicit JsonLinesFile(std::string name, size_t maxBytes = 0);

  // Appends the value as one line; false (logged) when it cannot be written.
  bool append(const nlohmann::json& value) const;
  // Every line that parses, oldest first; empty when there is no file.
  std::vector<nlohmann::json> readAll() const;
  std::string path() const;

private:
  // Keeps the newest lines of the file that fill three quarters of the cap.
  void trim(const std::string& file) const;

  std::string name_;
  size_t maxBytes_;
};
