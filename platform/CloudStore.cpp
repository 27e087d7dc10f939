/*
 * Merges one device's values with a shared property-list file and tells observers what came from
 * elsewhere. setObjectForKey() changes memory only and marks the key. synchronize() takes the
 * folder lock, absorbs the file when its stamp differs from knownStamp_, and writes the whole view
 * back when something needs saving. Keys absorbed on the way collect in unannounced_ until
 * checkForExternalChange() hands them to the observers, so synchronize() itself calls none.
 */
#include "platform/CloudStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlistCodec.h"
#include "platform/TimerQueue.h"

namespace {

const char* const kFileName = "cloud-store.plist";
const char* const kLockName = ".lock";
const char* const kCheckTag = "cloud-store-check";
constexpr double kCheckInterval = 1.0;
// The game keeps a few kilobytes here; anything far larger is not ours.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

std::unique_ptr<CloudStore>& sharedStore() {
  static std::unique_ptr<CloudStore> store;
  return store;
}

std::string nonEmptyEnv(const char* name) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string();
}

// Holds the folder's lock file while one device reads, merges and writes,
// so two programs sharing the folder never interleave their updates.
class FolderLock {
 public:
  // The lock has a file of its own because each write renames a new file over the data file; a
  // lock on the replaced one would not hold off a program opening the new one. Closing the
  // descriptor releases it.
  explicit FolderLock(const std::string& folder)
      : fd_(::open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace

CloudStore::CloudStore(std::string folder) : folder_(std::move(folder)) {
  if (isAvailable()) {
    // What the cloud holds at start counts as arriving from other devices.
    knownStamp_ = stampNow();
    absorbFile();
  }
}

CloudStore::~CloudStore() { stopWatching(); }

CloudStore& CloudStore::shared() {
  auto& store = sharedStore();
  if (!store) {
    store = std::make_unique<CloudStore>(Config::string("cloud_dir", defaultFolder()));
  }
  return *store;
}

// References obtained from shared() before this call are invalid afterwards.
void CloudStore::resetShared() { sharedStore().reset(); }

std::string CloudStore::defaultFolder() {
  std::string xdg = nonEmptyEnv("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + "/gulpo-cloud";
  std::string home = nonEmptyEnv("HOME");
  return (home.empty() ? std::string(".") : home) + "/.local/share/gulpo-cloud";
}

std::string CloudStore::path() const { return isAvailable() ? folder_ + "/" + kFileName : ""; }

PlistValue CloudStore::objectForKey(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? PlistValue() : it->second;
}

void CloudStore::setObjectForKey(const PlistValue& value, const std::string& key) {
  if (value.isNone()) return;
  values_[key] = value;
  // The mark makes this value win over the file's in absorbFile() until a write succeeds.
  changedHere_.insert(key);
}

CloudStore::FileStamp CloudStore::stampNow() const {
  struct stat st;
  if (::stat(path().c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_size};
}

bool CloudStore::absorbFile() {
  std::string error;
  std::optional<std::string> bytes;
  // The size comes from knownStamp_, so callers set that before calling. A stamp taken before the
  // read also means that a file replaced in between is noticed at the next check.
  if (knownStamp_.size <= kMaxFileSize) {
    bytes = AtomicFile::read(path(), &error);
    if (!bytes && error.empty()) return false;  // no file yet
  } else {
    error = "the file is too large";
  }
  std::optional<PlistValue> root;
  if (bytes) root = PlistCodec::parse(*bytes, &error);
  if (!root || root->type() != PlistValue::Type::Dictionary) {
    std::string aside = AtomicFile::moveAside(path(), "corrupt");
    Log::warning("cloud store: unreadable file " + path() + " (" +
                 (error.empty() ? std::string("not a dictionary") : error) + "), " +
                 (aside.empty() ? "left in place" : "moved to " + aside) +
                 "; keeping this device's values");
    knownStamp_ = stampNow();
    return false;
  }
  for (const auto& [key, value] : root->asDictionary()) {
    // With a=5 set here and a=1, b=2 in the file, a stays 5 while b becomes 2 and is queued for
    // the observers. Equal values are not announced.
    if (changedHere_.count(key) != 0 || objectForKey(key) == value) continue;
    values_[key] = value;
    unannounced_.insert(key);
  }
  return true;
}

bool CloudStore::synchronize() {
  if (!isAvailable() || !Paths::makeDirs(folder_)) return false;
  FolderLock lock(folder_);
  FileStamp before = stampNow();
  if (before != knownStamp_ || !before.exists) {
    knownStamp_ = before;
    bool read = absorbFile();
    // With no changes here, a file that was read needs no write. A missing or refused file goes on
    // to the write, which restores it from this device's view.
    if (read && changedHere_.empty()) return true;
  } else if (changedHere_.empty()) {
    return true;
  }
  std::string error;
  if (!AtomicFile::write(path(), PlistCodec::toXml(PlistValue(values_)), 0600, &error)) {
    Log::error("cloud store not written: " + error);
    return false;
  }
  // Cleared only after the write succeeded, so a failed one leaves the keys marked for the next
  // call.
  changedHere_.clear();
  // The new stamp keeps this device's own write from looking like another device's change.
  knownStamp_ = stampNow();
  return true;
}

bool CloudStore::checkForExternalChange() {
  if (isAvailable()) {
    FileStamp now = stampNow();
    if (now != knownStamp_) {
      knownStamp_ = now;
      // A vanished file is only noted in the stamp; the values stay in memory.
      if (now.exists) absorbFile();
    }
  }
  if (unannounced_.empty()) return false;
  std::vector<std::string> keys(unannounced_.begin(), unannounced_.end());
  // Emptied before the observers are told, so one that calls back into this method does not get
  // the same keys again.
  unannounced_.clear();
  // An observer may add or remove observers while it is told.
  std::vector<CloudStoreObserver*> observers = observers_;
  for (CloudStoreObserver* observer : observers) {
    // An observer removed by an earlier one during this round may already be gone, so it must not
    // be called.
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
      observer->cloudStoreChangedExternally(keys);
    }
  }
  return true;
}

void CloudStore::addObserver(CloudStoreObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void CloudStore::removeObserver(CloudStoreObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CloudStore::startWatching(TimerQueue& queue) {
  stopWatching();
  watchQueue_ = &queue;
  scheduleCheck();
}

void CloudStore::stopWatching() {
  // The scheduled callback holds a pointer to this store, so it is cancelled before the store goes
  // away. The queue must still exist here.
  if (watchQueue_) watchQueue_->cancel(this, kCheckTag);
  watchQueue_ = nullptr;
}

void CloudStore::scheduleCheck() {
  watchQueue_->schedule(this, kCheckTag, kCheckInterval, [this] {
    // Scheduled before the check so that an observer calling stopWatching() cancels the next run
    // too. In the other order, scheduleCheck() would then use a null watchQueue_.
    scheduleCheck();
    checkForExternalChange();
  });
}
