/*
 * Hands the framework the game's default settings from one static table. It is built at the first
 * call and kept from then on, so the span stays valid after the call, and the count is taken from
 * the same table.
 */
#include "classes/app/KVBApplicationSettings.h"

#include <array>

#include "tillerkit/base/DeviceFlags.h"

namespace {

// The size is part of the type: a twelfth entry does not compile until the 11 is raised here and
// in the table.
const std::array<SettingsDefault, 11>& gameDefaults() {
  static const std::array<SettingsDefault, 11> table{
      SettingsDefault::ofBool(SETTING_INTERACTION_ENABLED, true),
      SettingsDefault::ofBool(SETTING_MULTITOUCH_ENABLED, true),
      SettingsDefault::ofBool(SETTING_STATUS_BAR_HIDDEN, true),
      SettingsDefault::ofBool(SETTING_TIMER_LOOP, true),
      SettingsDefault::ofBool(SETTING_SHOW_FPS, false),
      SettingsDefault::ofInt(SETTING_FPS, 60),
      SettingsDefault::ofInt(SETTING_ORIENTATION, ORIENTATION_PORTRAIT),
      SettingsDefault::ofBool(SETTING_USE_SYSTEM_LOCALE, true),
      SettingsDefault::ofString(SETTING_LOCALE, "en"),
      SettingsDefault::ofBool(SETTING_RETINA, true),
      SettingsDefault::ofBool(SETTING_RETINA_IPAD, true),
  };
  return table;
}

}  // namespace

std::span<const SettingsDefault> KVBApplicationSettings::getSettingsDefaults() {
  return gameDefaults();
}

int KVBApplicationSettings::getSettingsCount() { return static_cast<int>(gameDefaults().size()); }
