#pragma once

#include <string>

#include "platform/Paths.h"
#include "support/ScopedDeviceFlags.h"
#include "support/TempDir.h"
#include "tillerkit/core/ResourceMgr.h"

// Hint files of a test's own: the shipped ones read from one folder, the
// recorded ones written into another, on the base phone; the folders of the
// program are put back when it goes.
class HintFolders {
public:
  HintFolders() : previousResources_(ResourceMgr::resourceFolder()) {
    ResourceMgr::setResourceFolder(shipped.path());
    Paths::setDataDir(data.path());
  }
  ~HintFolders() {
    ResourceMgr::setResourceFolder(previousResources_);
    Paths::setDataDir("");
  }
  HintFolders(const HintFolders&) = delete;
  HintFolders& operator=(const HintFolders&) = delete;

  ScopedDeviceFlags phone{false, false, false};
  TempDir shipped;
  TempDir data;

private:
  std::string previousResources_;
};
