#pragma once

#include <filesystem>
#include <string>

// The folders the build generates beside the game (a test program lives in
// the build folder's "tests"): "resources", what the game ships, and
// "test-resources", the sample files (content/samples) the tests read.
inline std::filesystem::path generatedFolder(const char* name) {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  return program.parent_path().parent_path() / name;
}

inline std::string generatedResourceFolder() { return generatedFolder("resources").string(); }
inline std::string generatedSampleFolder() { return generatedFolder("test-resources").string(); }
