/*
 * Keeps typed settings in a vector indexed by key, each slot holding a type tag, 32 raw bits and a
 * string. init sizes the vector and then replays the defaults table through the public setters, so
 * defaults and later changes take the same path. Getters and setters lock the mutex first and then
 * go through slot, which does the range check. The stored type is not consulted by the typed
 * getters, which simply reinterpret the bits.
 */
#include "tillerkit/core/ApplicationSettings.h"

#include <algorithm>
#include <array>
#include <bit>

#include "tillerkit/base/Diagnostics.h"

namespace {

// Builds a row whose payload is already encoded as raw bits; ofString adds its text afterwards.
SettingsDefault row(int key, int type, std::uint32_t bits) {
  SettingsDefault result;
  result.key = key;
  result.value.type = type;
  result.value.value.bits = bits;
  return result;
}

// Rows use the keys 0 to 10 once each, so the row count also serves as the slot count. The table
// is static because getSettingsDefaults hands out a span that must stay valid after the call.
const std::array<SettingsDefault, 11>& baseDefaults() {
  static const std::array<SettingsDefault, 11> table{
      SettingsDefault::ofBool(SETTING_INTERACTION_ENABLED, true),
      SettingsDefault::ofBool(SETTING_MULTITOUCH_ENABLED, true),
      SettingsDefault::ofBool(SETTING_STATUS_BAR_HIDDEN, true),
      SettingsDefault::ofBool(SETTING_TIMER_LOOP, true),
      SettingsDefault::ofBool(SETTING_SHOW_FPS, true),
      SettingsDefault::ofInt(SETTING_FPS, 60),
      SettingsDefault::ofInt(SETTING_ORIENTATION, 0),
      SettingsDefault::ofBool(SETTING_USE_SYSTEM_LOCALE, false),
      SettingsDefault::ofString(SETTING_LOCALE, "en"),
      SettingsDefault::ofBool(SETTING_RETINA, false),
      SettingsDefault::ofBool(SETTING_RETINA_IPAD, false),
  };
  return table;
}

}  // namespace

SettingsDefault SettingsDefault::ofInt(int key, int value) {
  return row(key, MIXED_VALUE_INT, static_cast<std::uint32_t>(value));
}

SettingsDefault SettingsDefault::ofBool(int key, bool value) {
  return row(key, MIXED_VALUE_BOOL, value ? 1u : 0u);
}

SettingsDefault SettingsDefault::ofFloat(int key, float value) {
  // The bit pattern is kept, not a rounded number: 1.0f is stored as 0x3F800000, which getInt
  // would read as 1065353216 and getBool as false.
  return row(key, MIXED_VALUE_FLOAT, std::bit_cast<std::uint32_t>(value));
}

SettingsDefault SettingsDefault::ofString(int key, const std::string& value) {
  SettingsDefault result = row(key, MIXED_VALUE_STRING, 0);
  result.value.value.string = value;
  return result;
}

// Must run before the first get or set, as the vector starts empty and every key is then out of
// range. Calling it again discards the stored values and restores the defaults.
void ApplicationSettings::init() {
  {
    // The lock ends with this block because the setters used by initSettingsDefaults take the same
    // non-recursive mutex. getSettingsCount runs inside it, so an override must not call a getter
    // or setter.
    std::lock_guard<std::mutex> lock(mutex_);
    // A negative count from an override becomes 0 instead of converting to a huge size.
    settings.assign(static_cast<std::size_t>(std::max(0, getSettingsCount())), MixedValueTyped{});
  }
  initSettingsDefaults();
}

std::span<const SettingsDefault> ApplicationSettings::getSettingsDefaults() { return baseDefaults(); }

int ApplicationSettings::getSettingsCount() { return static_cast<int>(baseDefaults().size()); }

void ApplicationSettings::initSettingsDefaults() {
  for (const SettingsDefault& row : getSettingsDefaults()) {
    const MixedValue& v = row.value.value;
    switch (row.value.type) {
      // Undoes the encoding of ofInt: -1 travels as 0xFFFFFFFF and comes back as -1.
      case MIXED_VALUE_INT: setInt(row.key, static_cast<int>(v.bits)); break;
      case MIXED_VALUE_STRING: setString(row.key, v.string); break;
      case MIXED_VALUE_BOOL: setBool(row.key, (v.bits & 1u) != 0); break;
      case MIXED_VALUE_FLOAT: setFloat(row.key, std::bit_cast<float>(v.bits)); break;
      default: reportAssertion("Assert"); break;
    }
  }
}

// Takes no lock itself: callers hold mutex_ and must finish with the pointer before releasing it,
// since init may reallocate the vector.
MixedValueTyped* ApplicationSettings::slot(int key) {
  if (key < 0 || key >= static_cast<int>(settings.size())) {
    reportAssertion("Assert");
    return nullptr;
  }
  return &settings[static_cast<std::size_t>(key)];
}

MixedValueTyped ApplicationSettings::get(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MixedValueTyped* s = slot(key);
  return s != nullptr ? *s : MixedValueTyped{};
}

int ApplicationSettings::getInt(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MixedValueTyped* s = slot(key);
  return s != nullptr ? static_cast<int>(s->value.bits) : 0;
}

bool ApplicationSettings::getBool(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MixedValueTyped* s = slot(key);
  // Only bit 0 counts, so a slot set with setInt to 2 reads as false and one set to 3 as true.
  return s != nullptr && (s->value.bits & 1u) != 0;
}

std::string ApplicationSettings::getString(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MixedValueTyped* s = slot(key);
  return s != nullptr ? s->value.string : std::string();
}

float ApplicationSettings::getFloat(int key) {
  std::lock_guard<std::mutex> lock(mutex_);
  const MixedValueTyped* s = slot(key);
  return s != nullptr ? std::bit_cast<float>(s->value.bits) : 0.0f;
}

void ApplicationSettings::setInt(int key, int value) {
  store(key, MIXED_VALUE_INT, static_cast<std::uint32_t>(value));
}

void ApplicationSettings::setBool(int key, bool value) {
  store(key, MIXED_VALUE_BOOL, value ? 1u : 0u);
}

void ApplicationSettings::setFloat(int key, float value) {
  store(key, MIXED_VALUE_FLOAT, std::bit_cast<std::uint32_t>(value));
}

void ApplicationSettings::setString(int key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (MixedValueTyped* s = slot(key)) {
    s->type = MIXED_VALUE_STRING;
    // Zeroed so that a numeric getter on a string slot answers 0 or false, not the remains of an
    // earlier value.
    s->value.bits = 0;
    s->value.string = value;
  }
}

void ApplicationSettings::store(int key, int type, std::uint32_t bits) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (MixedValueTyped* s = slot(key)) {
    s->type = type;
    s->value.bits = bits;
    // The reverse of setString: getString on a numeric slot answers an empty string.
    s->value.string.clear();
  }
}
