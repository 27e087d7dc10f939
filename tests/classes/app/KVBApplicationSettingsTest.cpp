/*
 * Checks the values the game's application settings hold after init, reading each through the
 * getter of its type.
 */
#include "classes/app/KVBApplicationSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(KVBApplicationSettings, TheGameRunsRetinaAtSixtyFramesInTheSystemsLanguage) {
  Ref<KVBApplicationSettings> settings = create<KVBApplicationSettings>();
  settings->init();
  // The eight flags below plus frame rate, orientation and locale make eleven, so a setting added
  // later fails here until the test covers it.
  EXPECT_EQ(settings->getSettingsCount(), 11);
  const std::pair<AppSettingKey, bool> flags[] = {
      {SETTING_INTERACTION_ENABLED, true},
      {SETTING_MULTITOUCH_ENABLED, true},
      {SETTING_STATUS_BAR_HIDDEN, true},
      {SETTING_TIMER_LOOP, true},
      {SETTING_SHOW_FPS, false},
      {SETTING_USE_SYSTEM_LOCALE, true},
      {SETTING_RETINA, true},
      {SETTING_RETINA_IPAD, true},
  };
  for (const auto& [key, value] : flags) {
    EXPECT_EQ(settings->getBool(key), value) << key;
  }
  EXPECT_EQ(settings->getInt(SETTING_FPS), 60);
  EXPECT_EQ(settings->getInt(SETTING_ORIENTATION), 0);
  EXPECT_EQ(settings->getString(SETTING_LOCALE), "en");
}

}  // namespace
