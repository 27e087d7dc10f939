/*
 * Builds a temporary folder that mirrors the resources through links, with one level file swapped
 * for a fixture. The constructor does all the work, and path_ is set only once the layout is
 * complete, so a non-empty path() means a usable folder.
 */
#include "bench/support/ResourcesWithLevel.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

ResourcesWithLevel::ResourcesWithLevel(const std::string& resources, int box, int level,
                                       const std::string& fixture) {
  namespace fs = std::filesystem;
  // Box 1, level 2 gives "1_2.xml".
  const std::string levelFile = std::to_string(box) + "_" + std::to_string(level) + ".xml";
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gulpo-resources-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "no folder for the resources";
    return;
  }
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(resources, error)) {
    // The name must stay free, since copy_file below refuses to write over an existing file.
    if (entry.path().filename() == levelFile) continue;
    fs::create_symlink(entry.path(), fs::path(pattern) / entry.path().filename(), error);
    // Leaving at once keeps the next call from overwriting the error.
    if (error) break;
  }
  if (!error) {
    fs::copy_file(fs::path(GULPO_BENCH_FIXTURES) / fixture, fs::path(pattern) / levelFile, error);
  }
  if (error) {
    // The message is built first because remove_all reuses `error`.
    error_ = "cannot lay out the resources with " + fixture + ": " + error.message();
    fs::remove_all(pattern, error);
    return;
  }
  path_ = pattern;
}

ResourcesWithLevel::~ResourcesWithLevel() {
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}
