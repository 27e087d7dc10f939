/*
 * Checks what the game reports about the device: the tracking query, identifier hashes, version
 * comparison and the country. The fixture fills the application info with fixed values and a fresh
 * data directory, and tests change the system version to reach each branch.
 */
#include "tillerkit/helpers/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/helpers/DeviceUUID.h"
#include "tillerkit/net/URLUtils.h"

namespace {

class DeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved = applicationInfo();
    Paths::setDataDir(dir.path());
    // The cached identifier would otherwise survive from a test that used another data directory.
    DeviceUUID::forgetCachedUUID();
    applicationInfo().bundleIdentifier = "com.example.game";
    applicationInfo().shortVersion = "1.2 beta";
    applicationInfo().bundleVersion = "77";
  }
  void TearDown() override {
    applicationInfo() = saved;
    DeviceUUID::forgetCachedUUID();
    Paths::setDataDir("");
  }

  TempDir dir;
  ApplicationInfo saved;
};

TEST_F(DeviceTest, TrackingQueryListsItsItemsInOrderWithEscapedValues) {
  const std::string idfv = DeviceUUID::getUUID();
  // The "&" and "=" inside the app name are escaped, so they cannot be read as separators of the
  // query.
  const std::string tail = "app_id=42&bundle_id=com.example.game&app=k%26v%3Db&app_version=1.2%20beta"
                           "&device=" + percentEncode(Device::platform());
  struct Case {
    const char* system;
    std::string expected;
  };
  // The system version decides which identifiers are listed: 9.0 has idfa and idfv, 6.1 has an
  // empty mac as well, and 5.1.1 has mac alone.
  const Case cases[] = {
      {"9.0", "idfa=&idfv=" + idfv + "&os_version=9.0&" + tail},
      {"6.1", "idfa=&idfv=" + idfv + "&mac=&os_version=6.1&" + tail},
      {"5.1.1", "mac=&os_version=5.1.1&" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    applicationInfo().systemVersion = c.system;
    EXPECT_EQ(Device::getTrackingParamsAppName(42, "k&v=b"), c.expected);
  }
}

TEST_F(DeviceTest, IdentifierHashesAreAbsentWithoutASource) {
  EXPECT_FALSE(Device::getIdentifierForAdvertisingOrMacHash()) << "no hash of an empty address";
  EXPECT_EQ(Device::getWiFiOrIDFVHash(), md5HexString(DeviceUUID::getUUID()));
  applicationInfo().systemVersion = "5.0";
  EXPECT_FALSE(Device::getWiFiOrIDFVHash()) << "before 6.0 only the hardware address counts";
}

TEST_F(DeviceTest, VersionsCompareNumericallyPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // Parts compare as numbers, so 4.10 is above 4.9 although it sorts lower as text. Missing parts
  // count as 0, which makes "4.1" equal "4.1.0" and an empty version equal "0".
  const Case cases[] = {{"4.10", "4.9", 1}, {"4.1", "4.1.0", 0}, {"5.0.1", "5.1", -1},
                        {"10", "9.9", 1},   {"", "0", 0},         {"6.0", "6", 0}};
  for (const Case& c : cases) {
    const int result = Device::compareVersions(c.a, c.b);
    // Reduces the result to -1, 0 or 1, since only its sign matters.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
  }
  applicationInfo().systemVersion = "4.0.9";
  EXPECT_FALSE(Device::isGameCenterSupportEnabled());
  applicationInfo().systemVersion = "4.1";
  EXPECT_TRUE(Device::isGameCenterSupportEnabled());
}

TEST_F(DeviceTest, TheCountryComesFromTheLocaleVariables) {
  ScopedEnv env;
  // Both variables take precedence over LANG, so a value from the machine running the test would
  // hide the cases below.
  env.unset("LC_ALL");
  env.unset("LC_MESSAGES");
  const std::pair<const char*, const char*> cases[] = {
      {"en_us.UTF-8", "US"}, {"pt_BR@euro", "BR"}, {"C", ""}, {"de", ""}, {"xx_1", ""}};
  for (const auto& [locale, country] : cases) {
    env.set("LANG", locale);
    EXPECT_EQ(Device::getCountryISOCode(), country) << locale;
  }
}

}  // namespace
