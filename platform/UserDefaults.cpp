#include "platform/UserDefaults.h"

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

}  // namespace

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) { load(); }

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

void UserDefaults::load() {
  std::string error;
  std::optional<std::string> bytes = AtomicFile::read(path_, &error);
  if (!bytes) {
    if (!error.empty()) {
      loadProblem_ = error;
      Log::warning("preferences: " + error + "; starting from defaults");
    }
    return;
  }
  std::optional<PlistValue> root = PlistCodec::parse(*bytes, &error);
  if (root && root->type() == PlistValue::Type::Dictionary) {
    values_ = root->asDictionary();
    return;
  }
  if (root) {
    error = "the top level is not a dictionary";
  }
  std::string aside = AtomicFile::moveAside(path_, "corrupt");
  loadProblem_ = "unreadable preferences file " + path_ + " (" + error + "), " +
                 (aside.empty() ? "left in place" : "moved to " + aside);
  Log::warning(loadProblem_ + "; starting from defaults");
}

PlistValue UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? PlistValue() : it->second;
}

void UserDefaults::setObjectForKey(const PlistValue& value, const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (value.isNone()) {
    dirty_ = values_.erase(key) > 0 || dirty_;
    return;
  }
  values_[key] = value;
  dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  setObjectForKey(PlistValue(), key);
}

PlistValue::Dictionary UserDefaults::dictionaryRepresentation() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_;
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!dirty_) {
    return true;
  }
  std::string error;
  if (!AtomicFile::write(path_, PlistCodec::toXml(PlistValue(values_)), 0600, &error)) {
    Log::error("preferences not saved: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

std::string UserDefaults::loadProblem() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loadProblem_;
}
