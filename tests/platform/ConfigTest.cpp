/*
 * Checks where a setting comes from: the environment first, then config.json in the data folder,
 * then the default given by the caller. Config is shared by the whole process, so the fixture
 * reloads it whenever the folder or the file changes.
 */
#include "platform/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

class ConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    Config::reload();
  }
  void TearDown() override {
    // Variables and folder are reset before the reload, so that this test's values do not reach
    // the next one.
    env.restore();
    Paths::setDataDir("");
    Config::reload();
  }
  void writeConfig(const std::string& text) {
    ASSERT_TRUE(AtomicFile::write(dir.file("config.json"), text, 0600));
    Config::reload();
  }
  TempDir dir;
  ScopedEnv env;
};

TEST_F(ConfigTest, EnvironmentThenFileThenDefault) {
  EXPECT_EQ(Config::environmentName("banner-server"), "GULPO_CFG_BANNER_SERVER");
  EXPECT_EQ(Config::string("banner-server", "https://default"), "https://default");
  writeConfig(R"({"banner-server": "http://127.0.0.1:9", "retries": 3})");
  EXPECT_EQ(Config::string("banner-server", "https://default"), "http://127.0.0.1:9");
  EXPECT_EQ(Config::integer("retries", 1), 3);
  // No reload follows: a variable takes effect at the next lookup.
  env.set("GULPO_CFG_BANNER_SERVER", "http://env");
  EXPECT_EQ(Config::string("banner-server", "https://default"), "http://env");
}

TEST_F(ConfigTest, BrokenFilesAndValuesFallBackToDefaults) {
  const char* files[] = {"{not json", "[1, 2]", ""};
  for (const char* text : files) {
    writeConfig(text);
    EXPECT_EQ(Config::string("key", "dflt"), "dflt") << text;
  }
  // An object is not a string, and "12abc" is a number only in part: its leading 12 is not used.
  writeConfig(R"({"key": {"nested": 1}, "count": "12abc"})");
  EXPECT_EQ(Config::string("key", "dflt"), "dflt");
  EXPECT_EQ(Config::integer("count", 7), 7);
}

}  // namespace
