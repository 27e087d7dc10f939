/*
 * Checks a table of typed setting slots that is filled by init from a list of default rows. The
 * base class supplies its own rows and slot count, and a subclass can replace both through virtual
 * methods. Setters and getters then work on the slot by key, with keys outside the count reported.
 */
#include "tillerkit/core/ApplicationSettings.h"

#include <gtest/gtest.h>

#include "tillerkit/base/Diagnostics.h"

namespace {

Ref<ApplicationSettings> baseSettings() {
  Ref<ApplicationSettings> settings = create<ApplicationSettings>();
  // Defaults are loaded by this separate call after construction. Until it has run, the slots
  // can't be expected to hold them.
  settings->init();
  return settings;
}

TEST(ApplicationSettings, BaseDefaultsFillTheElevenSlots) {
  Ref<ApplicationSettings> s = baseSettings();
  // The eight bools below plus the frame rate, orientation and locale make eleven, so the valid
  // keys are 0 to 10.
  EXPECT_EQ(s->getSettingsCount(), 11);
  const struct {
    int key;
    bool value;
  } bools[] = {{SETTING_INTERACTION_ENABLED, true}, {SETTING_MULTITOUCH_ENABLED, true},
               {SETTING_STATUS_BAR_HIDDEN, true},   {SETTING_TIMER_LOOP, true},
               {SETTING_SHOW_FPS, true},            {SETTING_USE_SYSTEM_LOCALE, false},
               {SETTING_RETINA, false},             {SETTING_RETINA_IPAD, false}};
  for (const auto& b : bools) {
    EXPECT_EQ(s->getBool(b.key), b.value) << "key " << b.key;
    EXPECT_EQ(s->get(b.key).type, MIXED_VALUE_BOOL) << "key " << b.key;
  }
  EXPECT_EQ(s->getInt(SETTING_FPS), 60);
  EXPECT_EQ(s->getInt(SETTING_ORIENTATION), 0);
  EXPECT_EQ(s->getString(SETTING_LOCALE), "en");
  EXPECT_EQ(s->get(SETTING_LOCALE).type, MIXED_VALUE_STRING);
}

// The getters read the slot's 32 bits as their own type.
TEST(ApplicationSettings, GettersReadTheStoredBits) {
  Ref<ApplicationSettings> s = baseSettings();
  s->setInt(SETTING_FPS, 2);
  // The bool getter is no test for nonzero: 2 reads as false, while 3, which has its lowest bit
  // set, reads as true.
  EXPECT_FALSE(s->getBool(SETTING_FPS));
  s->setInt(SETTING_FPS, 3);
  EXPECT_TRUE(s->getBool(SETTING_FPS));
  s->setFloat(SETTING_FPS, 1.0f);
  // 0x3f800000 is the IEEE 754 bit pattern of 1.0f; nothing is converted between the types.
  EXPECT_EQ(s->getInt(SETTING_FPS), 0x3f800000);
  EXPECT_EQ(s->getFloat(SETTING_FPS), 1.0f);
  s->setString(SETTING_LOCALE, "ru");
  EXPECT_EQ(s->getString(SETTING_LOCALE), "ru");
}

TEST(ApplicationSettings, KeysOutOfRangeAreReportedAndChangeNothing) {
  Ref<ApplicationSettings> s = baseSettings();
  AssertionCapture capture;
  s->setInt(11, 5);
  s->setString(-1, "x");
  EXPECT_EQ(s->getInt(11), 0);
  EXPECT_EQ(s->getString(-1), "");
  // Two writes and two reads use bad keys, and each one reports. Key 11 is just past the end, and
  // the reads fall back to zero and an empty string.
  EXPECT_EQ(capture.count(), 4);
}

class GameLikeSettings : public ApplicationSettings {
public:
  std::span<const SettingsDefault> getSettingsDefaults() override { return rows_; }
  // One slot more than the base, which makes key 11 valid here.
  int getSettingsCount() override { return 12; }

private:
  // The rows live in the object, so the span handed out above stays valid as long as the settings
  // do.
  std::vector<SettingsDefault> rows_{SettingsDefault::ofBool(SETTING_RETINA, true),
                                     SettingsDefault::ofFloat(11, 0.5f),
                                     SettingsDefault{3, MixedValueTyped{7, {}}}};
};

// A subclass's table decides the slots; a row of an unknown type is reported
// and skipped.
TEST(ApplicationSettings, ASubclassTableFillsItsOwnSlots) {
  AssertionCapture capture;
  Ref<ApplicationSettings> s = create<GameLikeSettings>();
  s->init();
  EXPECT_EQ(capture.count(), 1);
  EXPECT_TRUE(s->getBool(SETTING_RETINA));
  EXPECT_EQ(s->getFloat(11), 0.5f);
  EXPECT_EQ(s->getInt(SETTING_FPS), 0);  // no row: the zeroed slot
}

}  // namespace
