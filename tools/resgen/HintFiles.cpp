#include "resgen/HintFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>

#include "resgen/NameReader.h"

namespace resgen {

namespace {

namespace fs = std::filesystem;

// The tall screen's and the tablet's hints lie in these subfolders, in the
// folder and in the resources.
constexpr const char* kDeviceFolders[] = {"5", "tablet"};

// "hint_pBB_lLL_S.dat" with two digits each for B and L and the scale S
// written as "%f" (some digits, a point and six digits), "_candy" or "_lamp"
// before ".dat" for the candy's and the lamp's files.
bool isHintFileName(const std::string& name) {
  NameReader reader(name);
  if (!(reader.text("hint_p") && reader.digits(2, 2) && reader.text("_l") && reader.digits(2, 2) &&
        reader.text("_") && reader.digits(1, std::numeric_limits<size_t>::max()) &&
        reader.text(".") && reader.digits(6, 6))) {
    return false;
  }
  if (!reader.text("_candy")) reader.text("_lamp");
  return reader.text(".dat") && reader.atEnd();
}

bool isBinaryPlist(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kMagic = "bplist00";
  return bytes.size() > kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

void addFolder(const fs::path& folder, const std::string& prefix, GeneratedFiles& files,
               std::vector<std::string>& errors) {
  std::error_code error;
  if (!fs::exists(folder, error)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) continue;
    const std::string name = entry.path().filename().string();
    if (!isHintFileName(name)) {
      errors.push_back(entry.path().string() + ": not a hint file name (hint_pBB_lLL_S.dat)");
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!isBinaryPlist(bytes)) {
      errors.push_back(entry.path().string() + ": not a binary property list");
      continue;
    }
    if (files.count(prefix + name) != 0) {
      errors.push_back(entry.path().string() + ": another resource has this name");
      continue;
    }
    files[prefix + name] = std::move(bytes);
  }
  if (error) errors.push_back(folder.string() + ": cannot be read");
}

}  // namespace

bool addHintFiles(const std::string& folder, GeneratedFiles& files,
                  std::vector<std::string>& errors) {
  const size_t errorsBefore = errors.size();
  addFolder(folder, "", files, errors);
  for (const char* device : kDeviceFolders)
    addFolder(fs::path(folder) / device, std::string(device) + "/", files, errors);
  return errors.size() == errorsBefore;
}

}  // namespace resgen
