/*
 * Checks typed reads and writes on the preferences, the static operations that share their store,
 * and the report for a damaged file. Each test works in its own temporary data folder. Resetting
 * the standard defaults makes the next access start from what is on disk, which is how saving is
 * verified.
 */
#include "tillerkit/core/Preferences.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

class PreferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
  }
  void TearDown() override {
    // The store is dropped while its folder is still set, and only then is the folder setting
    // cleared.
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }
  TempDir dir;
};

TEST_F(PreferencesTest, TypedValuesReadBackAsTheStoreConvertsThem) {
  auto prefs = create<Preferences>();
  prefs->setIntForKey(-1, "I");
  prefs->setFloatForKey(0.5f, "F");
  prefs->setDoubleForKey(0.1, "D");
  prefs->setBooleanForKey(true, "B");
  prefs->setStringForKey("en", "S");
  // 0x100000005 is 2^32 + 5, so its low 32 bits are 5.
  prefs->setObjectForKey(PlistValue(int64_t{0x100000005}), "WIDE");
  EXPECT_EQ(prefs->getIntForKey("I"), -1);
  EXPECT_EQ(prefs->getFloatForKey("F"), 0.5f);
  EXPECT_EQ(prefs->getDoubleForKey("D"), 0.1);
  EXPECT_TRUE(prefs->getBooleanForKey("B"));
  EXPECT_EQ(prefs->getStringForKey("S").asString(), "en");
  EXPECT_EQ(prefs->getIntForKey("WIDE"), 5) << "truncated to 32 bits";
  // A stored true reads as the integer 1.
  EXPECT_EQ(prefs->getIntForKey("B"), 1);
  EXPECT_EQ(prefs->getStringForKey("I").type(), PlistValue::Type::Integer)
      << "a number stays a number";
  EXPECT_EQ(prefs->getIntForKey("NEVER"), 0);
  EXPECT_FALSE(prefs->getBooleanForKey("NEVER"));
  EXPECT_TRUE(prefs->getObjectForKey("NEVER").isNone());
}

TEST_F(PreferencesTest, SharedOperationsUseTheSameStore) {
  auto prefs = create<Preferences>();
  Preferences::incIntForKey("COUNT");
  EXPECT_EQ(prefs->getIntForKey("COUNT"), 1);
  Preferences::incIntForKey("COUNT");
  EXPECT_EQ(Preferences::sharedGetIntForKey("COUNT"), 2);
  Preferences::sharedSavePreferences();

  // Without this reset the count could come from memory and would say nothing about the saved
  // file.
  UserDefaults::resetStandardUserDefaults();
  EXPECT_EQ(Preferences::sharedGetIntForKey("COUNT"), 2) << "saved to the data folder";
}

TEST_F(PreferencesTest, AnUnreadableFileIsReportedWhenThePreferencesAreMade) {
  // The plist breaks off with its elements open. It has to be in place before the preferences are
  // made, because they are what reads it.
  ASSERT_TRUE(AtomicFile::write(dir.file("preferences.plist"), "<plist><dict>", 0600));
  AssertionCapture reports;
  auto prefs = create<Preferences>();
  // This stops the test on a mismatch, since the next line indexes the first message.
  ASSERT_EQ(reports.count(), 1);
  EXPECT_NE(reports.messages()[0].find("moved to"), std::string::npos);
  EXPECT_EQ(prefs->getIntForKey("ANY"), 0);
}

}  // namespace
