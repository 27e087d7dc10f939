#include "platform/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlistJson.h"

JsonLinesFile::JsonLinesFile(std::string name) : name_(std::move(name)) {}

std::string JsonLinesFile::path() const { return Paths::dataFile(name_); }

bool JsonLinesFile::append(const nlohmann::json& value) const {
  const std::string file = path();
  const size_t slash = file.rfind('/');
  if (slash != std::string::npos) Paths::makeDirs(file.substr(0, slash));
  const std::string line = jsonText(value) + "\n";
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::warning("cannot open " + file + ": " + std::strerror(errno));
    return false;
  }
  // One write call per line: lines of concurrent writers never interleave.
  const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  if (written != static_cast<ssize_t>(line.size())) {
    Log::warning("cannot write " + file);
    return false;
  }
  return true;
}

std::vector<nlohmann::json> JsonLinesFile::readAll() const {
  std::vector<nlohmann::json> values;
  const std::optional<std::string> text = AtomicFile::read(path());
  if (!text) return values;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    std::optional<nlohmann::json> value = parseJson(line);
    if (value) values.push_back(std::move(*value));
  }
  return values;
}
