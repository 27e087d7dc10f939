/*
 * Appends JSON values as lines and, once the file outgrows its cap, rewrites it with its newest
 * part. append() writes first and measures afterwards, so the new line counts towards the cap, and
 * trim() runs only after the descriptor is closed. readAll() parses the file line by line.
 */
#include "platform/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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

JsonLinesFile::JsonLinesFile(std::string name, size_t maxBytes)
    : name_(std::move(name)), maxBytes_(maxBytes) {}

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
  struct stat status {};
  const bool overCap =
      maxBytes_ > 0 && ::fstat(fd, &status) == 0 && static_cast<size_t>(status.st_size) > maxBytes_;
  ::close(fd);
  // A short write counts as a failure too, and then no trim is done.
  if (written != static_cast<ssize_t>(line.size())) {
    Log::warning("cannot write " + file);
    return false;
  }
  // The line is already in the file, so a trim that fails is logged but does not change the
  // answer.
  if (overCap) trim(file);
  return true;
}

void JsonLinesFile::trim(const std::string& file) const {
  const std::optional<std::string> text = AtomicFile::read(file);
  if (!text) return;
  const size_t kept = maxBytes_ / 4 * 3;
  size_t from = 0;
  // For a cap of 1000, kept is 750. With 1040 bytes the search starts at 289: a newline right
  // there gives from = 290 and keeps exactly 750 bytes, which is why it starts one byte early.
  if (text->size() > kept) {
    // The newest whole lines: the cut is just after the end of a line.
    const size_t end = text->find('\n', text->size() - kept - 1);
    from = end == std::string::npos ? text->size() : end + 1;
  }
  std::string error;
  if (!AtomicFile::write(file, text->substr(from), 0600, &error)) {
    Log::warning("cannot trim " + file + ": " + error);
  }
}

std::vector<nlohmann::json> JsonLinesFile::readAll() const {
  std::vector<nlohmann::json> values;
  const std::optional<std::string> text = AtomicFile::read(path());
  if (!text) return values;
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    // A line that does not parse is skipped and the rest are still read.
    std::optional<nlohmann::json> value = parseJson(line);
    if (value) values.push_back(std::move(*value));
  }
  return values;
}
