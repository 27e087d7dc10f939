/*
 * Brings a folder on disk in line with the generated files: one function writes what differs, the
 * other removes what is not in the map. Both go on after a failure and judge success by whether
 * they added messages themselves, so earlier ones in `errors` do not count.
 */
#include "resgen/OutputFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace resgen {

namespace {

namespace fs = std::filesystem;

bool holdsBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  const std::vector<std::uint8_t> present((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
  return present == bytes;
}

// Writes beside the target and then renames over it, so the target's old content stays until the
// new file is written.
bool writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  fs::path temporary = path;
  temporary += ".part";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      return false;
    }
  }
  fs::rename(temporary, path, error);
  return !error;
}

}  // namespace

bool writeFiles(const std::string& folder, const GeneratedFiles& files,
                std::vector<std::string>& errors) {
  const size_t errorsBefore = errors.size();
  for (const auto& [name, bytes] : files) {
    const fs::path path = fs::path(folder) / name;
    // A file that already holds these bytes is left alone and keeps its modification time.
    if (!holdsBytes(path, bytes) && !writeAtomically(path, bytes)) {
      errors.push_back(path.string() + ": cannot be written");
    }
  }
  return errors.size() == errorsBefore;
}

bool removeOtherFiles(const std::string& folder, const GeneratedFiles& files,
                      std::vector<std::string>& errors) {
  // Collected first and removed afterwards, so the walk does not run over a changing folder.
  std::vector<fs::path> others;
  std::error_code error;
  // A missing folder ends the walk at once: nothing is removed and the answer is true.
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_directory() && files.count(fs::relative(it->path(), folder).string()) == 0) {
      others.push_back(it->path());
    }
  }
  const size_t errorsBefore = errors.size();
  for (const fs::path& path : others) {
    if (!fs::remove(path, error)) errors.push_back(path.string() + ": cannot be removed");
  }
  return errors.size() == errorsBefore;
}

}  // namespace resgen
