// The level files a development level server may be asked for: plain names
// only, from a configured secure server.

#include "classes/level/LevelFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Config.h"
#include "support/ScopedEnv.h"

namespace {

class LevelFileTest : public ::testing::Test {
protected:
  void TearDown() override {
    env_.restore();
    Config::reload();
  }

  void serveFrom(const std::string& server) {
    env_.set(Config::environmentName("map_picker_url"), server);
    Config::reload();
  }

private:
  ScopedEnv env_;
};

// Letters, digits, "_", "-" and "." only, one to 64 of them, and never ".."
// (no name can leave the server's folder or carry a query).
TEST_F(LevelFileTest, OnlyPlainNamesAreAskedOfTheServer) {
  serveFrom("https://levels.example/maps");
  const std::string longest(60, 'a');
  const std::string accepted[] = {"1_1.xml", "a", "A-z_0.9",       "level-2.final.xml",
                                  ".hidden", "-", longest + ".xml"};
  for (const std::string& name : accepted) {
    std::string refusal = "not yet";
    EXPECT_EQ(LevelFile::pickerServerURL(name, refusal), "https://levels.example/maps/" + name);
    EXPECT_EQ(refusal, "") << name;
  }
  const std::string refused[] = {"",
                                 longest + ".xml1",
                                 "..",
                                 "a..b.xml",
                                 "../up.xml",
                                 "a/b.xml",
                                 "a\\b.xml",
                                 "a b.xml",
                                 "a.xml?x=1",
                                 "a%2Fb.xml",
                                 "caf\xc3\xa9.xml",
                                 "a.xml\n",
                                 std::string("a\0b", 3),
                                 "~a.xml",
                                 "a+b.xml"};
  for (const std::string& name : refused) {
    std::string refusal;
    EXPECT_EQ(LevelFile::pickerServerURL(name, refusal), "") << name;
    EXPECT_EQ(refusal, "\"" + name + "\" is not a level file name");
  }
}

TEST_F(LevelFileTest, TheServerMustBeConfiguredAndSecure) {
  std::string refusal;
  serveFrom("");
  EXPECT_EQ(LevelFile::pickerServerURL("1_1.xml", refusal), "");
  EXPECT_EQ(refusal, "no picker server is configured");
  serveFrom("http://levels.example/maps/");
  EXPECT_EQ(LevelFile::pickerServerURL("1_1.xml", refusal), "");
  EXPECT_NE(refusal.find("not an https address"), std::string::npos) << refusal;
  serveFrom("https://levels.example/maps/");
  EXPECT_EQ(LevelFile::pickerServerURL("1_1.xml", refusal), "https://levels.example/maps/1_1.xml");
}

}  // namespace
