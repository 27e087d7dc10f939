// The resource folder and the look-up of files in it.
#include <filesystem>
#include <mutex>

#include "platform/Paths.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

// Guards folderSetting, because file look-ups on the loading thread read the folder while another
// thread may be setting it. resourceFolder answers a copy, so a caller's string stays valid after
// the lock is gone.
std::mutex folderMutex;
std::string folderSetting;  // empty until set

// A name that stays inside the folder it is looked up in: relative, without
// ".." components and without NUL bytes.
bool staysInsideFolder(const std::string& path) {
  // A NUL byte would end the path early once it reaches the system as a C string, so the file
  // opened would not be the name checked here.
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) {
    return false;
  }
  // Whole components are compared, so "a/../b.png" is refused while "a..b.png" passes.
  for (const auto& component : std::filesystem::path(path)) {
    if (component == "..") {
      return false;
    }
  }
  return true;
}

}  // namespace

void ResourceMgr::setResourceFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(folderMutex);
  folderSetting = folder;
}

std::string ResourceMgr::resourceFolder() {
  std::lock_guard<std::mutex> lock(folderMutex);
  if (folderSetting.empty()) {
    return Paths::executableDir() + "/resources";
  }
  return folderSetting;
}

std::optional<std::string> ResourceMgr::fullPathFromRelativePath(const std::string& path) {
  if (path.empty()) {
    reportAssertion();
    return std::nullopt;
  }
  if (!staysInsideFolder(path)) {
    reportAssertion("Resource path outside the resource folder: " + path);
    return std::nullopt;
  }
  const std::string full = resourceFolder() + "/" + path;
  // With an error code the check does not throw. A missing file and a folder both give none here
  // without a report, which is left to the caller.
  std::error_code error;
  if (!std::filesystem::is_regular_file(full, error)) {
    return std::nullopt;
  }
  return full;
}

std::optional<std::vector<uint8_t>> ResourceMgr::getBundleFile(const std::string& name) {
  const std::optional<std::string> full = fullPathFromRelativePath(name);
  std::vector<uint8_t> bytes;
  if (!full || !readWholeFile(*full, bytes)) {
    return std::nullopt;
  }
  return bytes;
}
