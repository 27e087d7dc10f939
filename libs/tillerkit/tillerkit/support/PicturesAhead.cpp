#include "tillerkit/support/PicturesAhead.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "tillerkit/support/ImageDecoder.h"

namespace {

// Guards the live set and everything in it.
std::mutex liveMutex;
PicturesAhead* live = nullptr;

std::vector<Ref<PlatformImage>> decodeAll(const std::vector<std::string>& paths) {
  std::vector<Ref<PlatformImage>> pictures;
  for (const std::string& path : paths) {
    pictures.push_back(decodeImageFile(path));
  }
  return pictures;
}

}  // namespace

PicturesAhead::PicturesAhead(std::vector<std::string> paths) : paths_(std::move(paths)) {
  decoding_ = std::async(std::launch::async, decodeAll, paths_);
  std::lock_guard<std::mutex> lock(liveMutex);
  live = this;
}

PicturesAhead::~PicturesAhead() {
  std::lock_guard<std::mutex> lock(liveMutex);
  if (decoding_.valid()) decoding_.wait();
  if (live == this) live = nullptr;
}

Ref<PlatformImage> PicturesAhead::take(const std::string& path) {
  std::lock_guard<std::mutex> lock(liveMutex);
  return live != nullptr ? live->takeOwn(path) : nullptr;
}

void PicturesAhead::dropUntaken() {
  std::lock_guard<std::mutex> lock(liveMutex);
  if (live == nullptr) return;
  if (live->decoding_.valid()) live->decoding_.wait();
  live->paths_.clear();
  live->decoded_.clear();
  live->decoding_ = {};
}

// Under liveMutex.
Ref<PlatformImage> PicturesAhead::takeOwn(const std::string& path) {
  const auto found = std::find(paths_.begin(), paths_.end(), path);
  if (found == paths_.end()) return nullptr;
  if (decoding_.valid()) decoded_ = decoding_.get();
  const auto index = static_cast<std::size_t>(found - paths_.begin());
  return index < decoded_.size() ? std::exchange(decoded_[index], nullptr) : nullptr;
}
