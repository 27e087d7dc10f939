/*
 * Reads and writes one device's entry inside a cloud dictionary shared by several devices. A write
 * fetches the whole dictionary, replaces the one entry and stores it all back, while reads treat
 * values of the wrong type as absent.
 */
#include "classes/progress/CloudCounterDictionaries.h"

#include <climits>

#include "classes/progress/KVBPreferences.h"
#include "platform/CloudStore.h"

namespace {

// A static object, so that asDictionaryOrEmpty can return a reference that stays valid.
const PlistValue::Dictionary& emptyDictionary() {
  static const PlistValue::Dictionary empty;
  return empty;
}

const PlistValue::Dictionary& asDictionaryOrEmpty(const PlistValue& v) {
  return v.type() == PlistValue::Type::Dictionary ? v.asDictionary() : emptyDictionary();
}

}  // namespace

PlistValue::Dictionary CloudCounterDictionaries::deviceEntry(const CloudStore& store,
                                                             const char* dictionaryKey) {
  const PlistValue all = store.objectForKey(dictionaryKey);
  return asDictionaryOrEmpty(all[KVBPreferences::uniqueApplicationID()]);
}

bool CloudCounterDictionaries::storeDeviceEntry(CloudStore& store, const char* dictionaryKey,
                                                PlistValue::Dictionary entry) {
  // The store sets a key as a whole, so the other devices' entries must be read and written back
  // with ours. A value that is not a dictionary is replaced by a new one.
  PlistValue::Dictionary all = asDictionaryOrEmpty(store.objectForKey(dictionaryKey));
  all[KVBPreferences::uniqueApplicationID()] = PlistValue(std::move(entry));
  store.setObjectForKey(PlistValue(std::move(all)), dictionaryKey);
  return store.synchronize();
}

std::optional<int> CloudCounterDictionaries::restorableCount(const PlistValue::Dictionary& entry,
                                                             const char* countKey) {
  auto it = entry.find(countKey);
  if (it == entry.end() || it->second.type() != PlistValue::Type::Integer) return std::nullopt;
  const int64_t count = it->second.asInteger();
  // Checked in 64 bits before the cast, which would otherwise change a larger number. Zero is
  // refused because it restores nothing.
  if (count < 1 || count > INT_MAX) return std::nullopt;
  return static_cast<int>(count);
}
