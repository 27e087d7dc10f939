#include "platform/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PlistCodec.h"

namespace {

std::mutex& standardMutex() {
  static std::mutex m;
  return m;
}

std::unique_ptr<UserDefaults>& standardStore() {
  static std::unique_ptr<UserDefaults> store;
  return store;
}

// The property list's dictionary, or nothing with `error` saying why.
std::optional<PlistValue::Dictionary> parseDictionary(const std::string& bytes,
                                                      std::string& error) {
  std::optional<PlistValue> root = PlistCodec::parse(bytes, &error);
  if (root && root->type() == PlistValue::Type::Dictionary) return root->asDictionary();
  if (root) error = "the top level is not a dictionary";
  return std::nullopt;
}

}  // namespace

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) { load(); }

UserDefaults::~UserDefaults() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  pendingChanged_.notify_all();
  if (writer_.joinable()) writer_.join();
}

UserDefaults& UserDefaults::standardUserDefaults() {
  std::lock_guard<std::mutex> lock(standardMutex());
  auto& store = standardStore();
  if (!store) {
    store = std::make_unique<UserDefaults>(Paths::dataFile("preferences.plist"));
  }
  return *store;
}

void UserDefaults::resetStandardUserDefaults() {
  std::lock_guard<std::mutex> lock(standardMutex());
  standardStore().reset();
}

// Only a file that was read and found corrupt is replaced, once it is safe
// aside; the caller tells the player when the file must stay untouched. The
// progress then comes from the last good copy, when there is one.
void UserDefaults::load() {
  std::string error;
  std::optional<std::string> bytes = AtomicFile::read(path_, &error);
  if (!bytes) {
    if (!error.empty()) {
      loadProblem_ = "the preferences cannot be read (" + error + ")";
      canSave_ = false;
    }
    return;
  }
  if (std::optional<PlistValue::Dictionary> values = parseDictionary(*bytes, error)) {
    values_ = std::move(*values);
    return;
  }
  const std::string aside = AtomicFile::moveAside(path_, "corrupt");
  const int moveError = errno;
  if (aside.empty()) {
    loadProblem_ = "the preferences " + path_ + " are damaged (" + error +
                   ") and cannot be moved aside (" + std::strerror(moveError) + ")";
    canSave_ = false;
    return;
  }
  loadProblem_ = "unreadable preferences file " + path_ + " (" + error + "), moved to " + aside;
  std::string copyError;
  const std::optional<std::string> copyBytes = AtomicFile::read(lastGoodPath(), &copyError);
  if (std::optional<PlistValue::Dictionary> copy =
          copyBytes ? parseDictionary(*copyBytes, copyError) : std::nullopt) {
    values_ = std::move(*copy);
    changes_ = 1;  // the next save writes the file again
    Log::warning(loadProblem_ + "; starting from the last good copy " + lastGoodPath());
    return;
  }
  Log::warning(
      loadProblem_ + "; starting from defaults" +
      (copyError.empty() ? "" : " (the last good copy is unreadable too: " + copyError + ")"));
}

PlistValue UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? PlistValue() : it->second;
}

void UserDefaults::setObjectForKey(const PlistValue& value, const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (value.isNone()) {
    changes_ += values_.erase(key);
    return;
  }
  values_[key] = value;
  ++changes_;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  setObjectForKey(PlistValue(), key);
}

PlistValue::Dictionary UserDefaults::dictionaryRepresentation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_;
}

// A save waiting for the writer thread holds older values than these: it
// is dropped, and the writer finds nothing to do.
bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> writing(writeMutex_);
  Snapshot snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!canSave_) return false;
    pending_.reset();
    if (changes_ == savedChanges_) return true;
    snapshot = Snapshot{values_, changes_};
  }
  return write(snapshot);
}

void UserDefaults::saveInBackground() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!canSave_ || changes_ == savedChanges_) return;
    if (pending_ && pending_->changes == changes_) return;
    pending_ = Snapshot{values_, changes_};
    if (!writer_.joinable()) writer_ = std::thread(&UserDefaults::writeInBackground, this);
  }
  pendingChanged_.notify_all();
}

// Runs until the store goes, writing each save asked for; one asked for
// before the store went is still written.
void UserDefaults::writeInBackground() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    pendingChanged_.wait(lock, [this] { return pending_ || stopping_; });
    if (!pending_) return;
    lock.unlock();
    {
      std::lock_guard<std::mutex> writing(writeMutex_);
      std::optional<Snapshot> snapshot;
      {
        std::lock_guard<std::mutex> taking(mutex_);
        snapshot.swap(pending_);
      }
      if (snapshot) write(*snapshot);
    }
    lock.lock();
  }
}

bool UserDefaults::write(const Snapshot& snapshot) {
  std::string error;
  const std::string bytes = PlistCodec::toXml(PlistValue(snapshot.values));
  if (!AtomicFile::write(path_, bytes, 0600, &error)) {
    // The changes stay unsaved, and the next save writes them.
    Log::error("preferences not saved, kept for the next save: " + error);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    savedChanges_ = std::max(savedChanges_, snapshot.changes);
  }
  if (!AtomicFile::write(lastGoodPath(), bytes, 0600, &error)) {
    Log::warning("the last good copy of the preferences is not updated: " + error);
  }
  return true;
}

std::string UserDefaults::lastGoodPath() const { return path_ + ".last-good"; }

std::string UserDefaults::loadProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loadProblem_;
}

bool UserDefaults::canSave() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return canSave_;
}
