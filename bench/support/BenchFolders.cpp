#include "BenchFolders.h"

#include <filesystem>
#include <system_error>

#include "platform/Paths.h"

namespace {

std::string& chosenResources() {
  static std::string folder;
  return folder;
}

}  // namespace

void BenchFolders::setResources(const std::string& folder) { chosenResources() = folder; }

std::string BenchFolders::resources() {
  return chosenResources().empty() ? found("resources") : chosenResources();
}

std::string BenchFolders::testResources() { return found("test-resources"); }

// The first of the places that holds the folder; the first place when none
// does, so that what reports it names where it was looked for.
std::string BenchFolders::found(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path program(Paths::executableDir());
  const fs::path places[] = {program / name, program.parent_path() / name,
                             fs::path(GULPO_BUILD_FOLDER) / name};
  for (const fs::path& place : places) {
    std::error_code error;
    if (fs::is_directory(place, error)) return place.string();
  }
  return places[0].string();
}
