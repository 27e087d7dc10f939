/*
 * Prepares the process's arguments in one pass, before the library parses them. The environment
 * variable is rewritten first, then the argument list is compacted in place, with folder choices
 * handed to BenchFolders as they are met. Both sources of a minimum time go through the same
 * conversion, and the first problem found ends the pass with its message.
 */
#include "BenchArguments.h"

#include <cstdlib>
#include <cstring>

#include "BenchFolders.h"

namespace {

constexpr const char* kMinTime = "--benchmark_min_time=";
constexpr const char* kMinTimeVariable = "BENCHMARK_MIN_TIME";
constexpr const char* kResources = "--resources";

const char* const kIterationsProblem =
    "a minimum time counted in iterations (\"100x\") needs a newer benchmark library; give it in "
    "seconds (\"0.5s\")";

// Whether the whole text reads as a number of the given kind.
bool isNumber(const std::string& text, bool whole) {
  // Without this, an empty text would pass the end check below, and a lone "s" would become an
  // empty number.
  if (text.empty()) return false;
  char* end = nullptr;
  if (whole) {
    std::strtoll(text.c_str(), &end, 10);
  } else {
    std::strtod(text.c_str(), &end);
  }
  return end == text.c_str() + text.size();
}

bool startsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

std::optional<std::string> BenchArguments::minTime(const std::string& value) {
  const std::string number = value.empty() ? value : value.substr(0, value.size() - 1);
  // Only whole counts are refused here: "1.5x" falls through and is returned unchanged.
  if (!value.empty() && value.back() == 'x' && isNumber(number, true)) return std::nullopt;
  if (!value.empty() && value.back() == 's' && isNumber(number, false)) return number;
  return value;
}

std::string BenchArguments::take(int& argc, char** argv) {
  if (const char* variable = std::getenv(kMinTimeVariable)) {
    const std::optional<std::string> seconds = minTime(variable);
    if (!seconds) return kIterationsProblem;
    setenv(kMinTimeVariable, seconds->c_str(), 1);
  }
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    char* argument = argv[i];
    if (std::strcmp(argument, kResources) == 0) {
      if (i + 1 == argc) return "--resources needs a folder";
      BenchFolders::setResources(argv[++i]);
      continue;
    }
    // The character after the prefix is checked so that a longer option name, such as
    // "--resourcesX", is kept.
    if (startsWith(argument, kResources) && argument[std::strlen(kResources)] == '=') {
      BenchFolders::setResources(argument + std::strlen(kResources) + 1);
      continue;
    }
    if (startsWith(argument, kMinTime)) {
      char* value = argument + std::strlen(kMinTime);
      const std::optional<std::string> seconds = minTime(value);
      if (!seconds) return kIterationsProblem;
      // The bare number is never longer than what it came from.
      std::strcpy(value, seconds->c_str());
    }
    // `kept` never passes `i`, so no unread argument is overwritten.
    argv[kept++] = argument;
  }
  argc = kept;
  argv[argc] = nullptr;
  return "";
}
