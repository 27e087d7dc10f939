#pragma once

#include <optional>

#include "platform/PlistValue.h"

class CloudStore;

// The booster counters in the cloud: under each of "SUPERPOWER_PREFS",
// "HINT_PREFS" and "MAGNETS_PREFS" a dictionary from a device's unique
// application id to that device's entry, a dictionary holding its counter
// under the counter's preference key (and, for superpowers, its digest).
// Entries of other devices are kept as they are.
class CloudCounterDictionaries {
public:
  static constexpr const char* SUPERPOWER_PREFS = "SUPERPOWER_PREFS";
  static constexpr const char* HINT_PREFS = "HINT_PREFS";
  static constexpr const char* MAGNETS_PREFS = "MAGNETS_PREFS";

  // This device's entry; empty when absent or not a dictionary.
  static PlistValue::Dictionary deviceEntry(const CloudStore& store, const char* dictionaryKey);
  // Replaces this device's entry and synchronises; the store's answer.
  static bool storeDeviceEntry(CloudStore& store, const char* dictionaryKey,
                               PlistValue::Dictionary entry);
  // The entry's counter when it is an integer from 1 up that fits an int.
  static std::optional<int> restorableCount(const PlistValue::Dictionary& entry,
                                            const char* countKey);
};
