/*
 * Reads and writes typed values by key in the one process-wide UserDefaults store. The setters
 * wrap their argument in a PlistValue and hand it to the store, and the getters fetch the
 * PlistValue and convert it on the way out where a plain type is asked for. Instance methods reach
 * the store through prefs and the static ones through store(); the constructor points prefs at
 * that same object, so what one side sets the other reads. Setting a value does not request a
 * save, so callers follow their writes with one of the save operations.
 */
#include "tillerkit/core/Preferences.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

UserDefaults& store() { return UserDefaults::standardUserDefaults(); }

// The store's integers are 64-bit; a 32-bit read keeps the low 32 bits.
int truncatedInt(const PlistValue& v) {
  // The casts go through unsigned types so that the high half is dropped by modulo arithmetic, not
  // clamped: a stored 4294967301 (2^32 + 5) reads as 5, and a stored -1 still reads as -1.
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v.asInteger())));
}

}  // namespace

Preferences::Preferences() : prefs(&store()) {
  // Asked at each construction, so a further Preferences object reports again whatever problem the
  // store still gives.
  std::string problem = prefs->loadProblem();
  if (!problem.empty()) {
    reportAssertion(problem);
  }
}

// The store is shared and not owned here, so prefs is not deleted.
Preferences::~Preferences() = default;

void Preferences::setIntForKey(int value, const std::string& key) {
  // Widened to the store's 64-bit integer with its sign kept, so every int comes back unchanged
  // through truncatedInt.
  prefs->setObjectForKey(PlistValue(static_cast<int64_t>(value)), key);
}

void Preferences::setFloatForKey(float value, const std::string& key) {
  prefs->setObjectForKey(PlistValue(value), key);
}

void Preferences::setDoubleForKey(double value, const std::string& key) {
  prefs->setObjectForKey(PlistValue(value), key);
}

void Preferences::setBooleanForKey(bool value, const std::string& key) {
  prefs->setObjectForKey(PlistValue(value), key);
}

void Preferences::setStringForKey(const std::string& value, const std::string& key) {
  prefs->setObjectForKey(PlistValue(value), key);
}

void Preferences::setObjectForKey(const PlistValue& value, const std::string& key) {
  prefs->setObjectForKey(value, key);
}

int Preferences::getIntForKey(const std::string& key) { return truncatedInt(prefs->objectForKey(key)); }

float Preferences::getFloatForKey(const std::string& key) {
  // Narrowing rounds a value that was stored as a double: 16777217.0 reads as 16777216.0.
  return static_cast<float>(prefs->objectForKey(key).asReal());
}

double Preferences::getDoubleForKey(const std::string& key) { return prefs->objectForKey(key).asReal(); }

bool Preferences::getBooleanForKey(const std::string& key) { return prefs->objectForKey(key).asBoolean(); }

PlistValue Preferences::getStringForKey(const std::string& key) { return prefs->objectForKey(key); }

PlistValue Preferences::getObjectForKey(const std::string& key) { return prefs->objectForKey(key); }

void Preferences::savePreferences() { prefs->synchronize(); }

void Preferences::acceptProgressLoss() { prefs->acceptProgressLoss(); }

void Preferences::sharedSetIntForKey(int value, const std::string& key) {
  store().setObjectForKey(PlistValue(static_cast<int64_t>(value)), key);
}

void Preferences::sharedSetFloatForKey(float value, const std::string& key) {
  store().setObjectForKey(PlistValue(value), key);
}

void Preferences::sharedSetDoubleForKey(double value, const std::string& key) {
  store().setObjectForKey(PlistValue(value), key);
}

void Preferences::sharedSetBooleanForKey(bool value, const std::string& key) {
  store().setObjectForKey(PlistValue(value), key);
}

void Preferences::sharedSetStringForKey(const std::string& value, const std::string& key) {
  store().setObjectForKey(PlistValue(value), key);
}

bool Preferences::sharedSetServerStringForKey(const std::string& value, const std::string& key) {
  // size() counts bytes, not letters, and the limit itself passes: 256 bytes are kept, 257 are
  // not. On refusal the store is not touched, so an earlier value under the key stays.
  if (value.size() > kMaxServerTextLength) {
    Log::warning("a server's " + key + " of " + std::to_string(value.size()) +
                 " characters is not kept");
    return false;
  }
  sharedSetStringForKey(value, key);
  return true;
}

void Preferences::sharedSetObjectForKey(const PlistValue& value, const std::string& key) {
  store().setObjectForKey(value, key);
}

int Preferences::sharedGetIntForKey(const std::string& key) { return truncatedInt(store().objectForKey(key)); }

float Preferences::sharedGetFloatForKey(const std::string& key) {
  return static_cast<float>(store().objectForKey(key).asReal());
}

double Preferences::sharedGetDoubleForKey(const std::string& key) { return store().objectForKey(key).asReal(); }

bool Preferences::sharedGetBooleanForKey(const std::string& key) { return store().objectForKey(key).asBoolean(); }

PlistValue Preferences::sharedGetStringForKey(const std::string& key) { return store().objectForKey(key); }

PlistValue Preferences::sharedGetObjectForKey(const std::string& key) { return store().objectForKey(key); }

void Preferences::sharedSavePreferences() { store().synchronize(); }

void Preferences::sharedSavePreferencesInBackground() { store().saveInBackground(); }

void Preferences::incIntForKey(const std::string& key) {
  // A key never written reads as 0, so the first call stores 1.
  sharedSetIntForKey(sharedGetIntForKey(key) + 1, key);
}
