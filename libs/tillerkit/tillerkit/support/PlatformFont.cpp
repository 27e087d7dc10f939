/*
 * Forwards font lookups to one finder shared by the whole process, held in an atomic.
 */
#include "tillerkit/support/PlatformFont.h"

#include <atomic>

namespace {

std::atomic<PlatformFont::Finder> installedFinder{nullptr};

}  // namespace

Ref<PlatformFont> PlatformFont::fontWithNameSize(const std::string& name, float size) {
  // Loaded once, so the null test and the call use the same finder.
  const Finder finder = installedFinder.load();
  return finder != nullptr ? finder(name, size) : nullptr;
}

void PlatformFont::installFinder(Finder finder) { installedFinder.store(finder); }
