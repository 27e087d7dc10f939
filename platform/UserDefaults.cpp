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

// A file that could not be read is never replaced (the caller tells the
// player). A missing or damaged file gives way to the last good copy.
void UserDefaults::load() {
  std::string error;
  const std::optional<std::string> bytes = AtomicFile::read(path_, &error);
  if (!bytes && !error.empty()) {
    loadProblem_ = "the preferences cannot be read (" + error + ")";
    canSave_ = false;
    return;
  }
  std::optional<PlistValue::Dictionary> values =
      bytes ? parseDictionary(*bytes, error) : std::nullopt;
  std::string copyError;
  const std::optional<std::string> copyBytes = AtomicFile::read(lastGoodPath(), &copyError);
  if (copyBytes) {
    // Usually the last save wrote both alike.
    lastGood_ = values && *copyBytes == *bytes ? values : parseDictionary(*copyBytes, copyError);
  }
  if (values) {
    values_ = std::move(*values);
    return;
  }
  if (bytes) {
    recoverFromDamagedFile(error, copyBytes.value_or(""), copyError);
    return;
  }
  if (!lastGood_) {
    if (!copyError.empty()) {
      Log::warning("no preferences file " + path_ + " and the last good copy is unreadable (" +
                   copyError + "); starting from defaults");
    }
    return;
  }
  loadProblem_ = "no preferences file " + path_;
  values_ = *lastGood_;
  changes_ = 1;  // the next save writes the file again
  Log::warning(loadProblem_ + "; starting from the last good copy " + lastGoodPath());
}

// The damaged file keeps a second name before the recovered values replace
// it: a run stopped at any point leaves the progress on disk. Where the
// file system has no links it is moved, and a run stopped before the values
// are written back leaves no file, which the next start recovers the same.
void UserDefaults::recoverFromDamagedFile(const std::string& error, const std::string& copyBytes,
                                          const std::string& copyError) {
  std::string aside = lastGood_ ? AtomicFile::keepAside(path_, "corrupt") : std::string();
  if (aside.empty()) aside = AtomicFile::moveAside(path_, "corrupt");
  const int asideError = errno;
  if (aside.empty()) {
    loadProblem_ = "the preferences " + path_ + " are damaged (" + error +
                   ") and cannot be moved aside (" + std::strerror(asideError) + ")";
    canSave_ = false;
    return;
  }
  loadProblem_ = "unreadable preferences file " + path_ + " (" + error + "), moved to " + aside;
  if (!lastGood_) {
    Log::warning(
        loadProblem_ + "; starting from defaults" +
        (copyError.empty() ? "" : " (the last good copy is unreadable too: " + copyError + ")"));
    return;
  }
  values_ = *lastGood_;
  std::string writeError;
  if (!AtomicFile::write(path_, copyBytes, 0600, &writeError)) {
    changes_ = 1;  // the next save writes the file again
    Log::warning(loadProblem_ + "; starting from the last good copy " + lastGoodPath() +
                 ", not written back yet (" + writeError + ")");
    return;
  }
  Log::warning(loadProblem_ + "; starting from the last good copy " + lastGoodPath() +
               ", written back");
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
  if (!mayReplaceLastGood(snapshot)) return true;
  if (!AtomicFile::write(lastGoodPath(), bytes, 0600, &error)) {
    Log::warning("the last good copy of the preferences is not updated: " + error);
    return true;
  }
  lastGood_ = snapshot.values;
  std::lock_guard<std::mutex> lock(mutex_);
  if (lossAcceptedFrom_ && snapshot.changes >= *lossAcceptedFrom_) lossAcceptedFrom_.reset();
  return true;
}

bool UserDefaults::mayReplaceLastGood(const Snapshot& snapshot) {
  ProgressCheck check = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (lossAcceptedFrom_ && snapshot.changes >= *lossAcceptedFrom_) return true;
    check = progressCheck_;
  }
  if (check == nullptr || !lastGood_ || check(*lastGood_, snapshot.values)) return true;
  if (!keptCopyLogged_) {
    keptCopyLogged_ = true;
    Log::warning("the preferences saved lack progress that the last good copy " + lastGoodPath() +
                 " holds: the copy is kept");
  }
  return false;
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

void UserDefaults::setProgressCheck(ProgressCheck check) {
  std::lock_guard<std::mutex> lock(mutex_);
  progressCheck_ = check;
}

// Counts as a change, so that the next save writes even when the values
// were saved already.
void UserDefaults::acceptProgressLoss() {
  std::lock_guard<std::mutex> lock(mutex_);
  lossAcceptedFrom_ = ++changes_;
}
