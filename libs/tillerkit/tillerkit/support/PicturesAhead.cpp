#include "tillerkit/support/PicturesAhead.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "tillerkit/support/ImageDecoder.h"

namespace {

// Guards the live set and everything in it.
std::mutex liveMutex;
PicturesAhead* live = nullptr;

}  // namespace

PicturesAhead::PicturesAhead(std::vector<std::string> paths)
    : paths_(std::move(paths)), decoded_(paths_.size()) {
  {
    std::lock_guard<std::mutex> lock(liveMutex);
    live = this;
  }
  decoding_ = std::thread(&PicturesAhead::decodeAll, this);
}

// A loader still waiting in take() wakes to nothing; the set goes once it
// has left.
PicturesAhead::~PicturesAhead() {
  {
    std::lock_guard<std::mutex> lock(liveMutex);
    if (live == this) live = nullptr;
  }
  stop();
  std::unique_lock<std::mutex> lock(liveMutex);
  progress_.wait(lock, [this] { return waiting_ == 0; });
}

// In path order, so that loaders asking in that order wait the least.
void PicturesAhead::decodeAll() {
  for (const std::string& path : paths_) {
    {
      std::lock_guard<std::mutex> lock(liveMutex);
      if (dropped_) break;
    }
    Ref<PlatformImage> picture = decodeImageFile(path);
    std::lock_guard<std::mutex> lock(liveMutex);
    if (!dropped_) decoded_[done_] = std::move(picture);
    ++done_;
    progress_.notify_all();
  }
}

void PicturesAhead::stop() {
  {
    std::lock_guard<std::mutex> lock(liveMutex);
    dropped_ = true;
    decoded_.assign(decoded_.size(), nullptr);
    progress_.notify_all();
  }
  if (decoding_.joinable()) decoding_.join();
}

Ref<PlatformImage> PicturesAhead::take(const std::string& path) {
  std::unique_lock<std::mutex> lock(liveMutex);
  if (live == nullptr) return nullptr;
  PicturesAhead& set = *live;
  const auto found = std::find(set.paths_.begin(), set.paths_.end(), path);
  if (found == set.paths_.end()) return nullptr;
  const auto index = static_cast<std::size_t>(found - set.paths_.begin());
  ++set.waiting_;
  set.progress_.wait(lock, [&set, index] { return set.dropped_ || set.done_ > index; });
  --set.waiting_;
  set.progress_.notify_all();
  return std::exchange(set.decoded_[index], nullptr);
}

void PicturesAhead::dropUntaken() {
  PicturesAhead* set = nullptr;
  {
    std::lock_guard<std::mutex> lock(liveMutex);
    set = live;
  }
  // Only the main thread makes, destroys and drops sets.
  if (set != nullptr) set->stop();
}
