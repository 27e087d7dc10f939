/*
 * Answers look-ups by trying the environment first, then a JSON object kept in memory, then the
 * caller's default. string() and integer() both go through lookup(), which loads the file on the
 * first look-up the environment does not settle. The cached values and the loaded flag sit in one
 * shared object, and lookup() and reload() hold its mutex while they touch it.
 */
#include "platform/Config.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/AtomicFile.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace Config {

namespace {

struct FileEntries {
  std::mutex mutex;
  bool loaded = false;
  nlohmann::json values = nlohmann::json::object();
};

FileEntries& file() {
  static FileEntries entries;
  return entries;
}

// Reads config.json once. A broken file is reported and ignored: every entry
// then takes its default, and the file is left for its owner to mend.
const nlohmann::json& fileValues(FileEntries& f) {
  if (f.loaded) {
    return f.values;
  }
  // Set before reading, so a missing or broken file is tried and reported once, not at every
  // look-up, until reload() clears the flag.
  f.loaded = true;
  const std::string path = Paths::dataFile("config.json");
  std::string error;
  std::optional<std::string> text = AtomicFile::read(path, &error);
  if (!text) {
    if (!error.empty()) Log::warning("configuration: " + error);
    return f.values;
  }
  std::optional<nlohmann::json> parsed = parseJson(*text);
  if (!parsed || !parsed->is_object()) {
    Log::warning("configuration: " + path + " is not a JSON object; using the built-in values");
    return f.values;
  }
  f.values = std::move(*parsed);
  return f.values;
}

std::optional<std::string> lookup(const std::string& entry) {
  // A variable that is set but empty still wins over the file and the default.
  if (const char* env = std::getenv(environmentName(entry).c_str())) {
    return std::string(env);
  }
  FileEntries& f = file();
  std::lock_guard<std::mutex> lock(f.mutex);
  const nlohmann::json& values = fileValues(f);
  auto it = values.find(entry);
  if (it == values.end()) {
    return std::nullopt;
  }
  if (it->is_string()) {
    return it->get<std::string>();
  }
  if (it->is_number_integer()) {
    // Integers become text so that integer() needs one parser for both sources: 30 and "30" in the
    // file give the same result.
    return std::to_string(it->get<long long>());
  }
  Log::warning("configuration: entry " + entry + " has an unusable type; using the built-in value");
  return std::nullopt;
}

}  // namespace

std::string environmentName(const std::string& entry) {
  std::string name = "GULPO_CFG_";
  for (char c : entry) {
    // The casts are needed because isalnum and toupper take an unsigned char value and a plain
    // char may be negative. For example, "api.url2" gives GULPO_CFG_API_URL2.
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
  }
  return name;
}

std::string string(const std::string& entry, const std::string& defaultValue) {
  return lookup(entry).value_or(defaultValue);
}

long long integer(const std::string& entry, long long defaultValue) {
  std::optional<std::string> text = lookup(entry);
  if (!text) {
    return defaultValue;
  }
  long long value = 0;
  const char* end = text->data() + text->size();
  auto [stop, ec] = std::from_chars(text->data(), end, value);
  // The whole text must be used up: "12" passes, while "12s", " 12" and a number too large for
  // long long give the default.
  if (ec != std::errc() || stop != end) {
    Log::warning("configuration: entry " + entry + " is not a whole number; using the built-in value");
    return defaultValue;
  }
  return value;
}

void reload() {
  FileEntries& f = file();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.loaded = false;
  f.values = nlohmann::json::object();
}

}  // namespace Config
