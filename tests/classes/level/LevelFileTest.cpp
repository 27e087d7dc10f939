// The level files a development level server may be asked for: plain names
// only, from a configured secure server.

#include "classes/level/LevelFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/Config.h"
#include "support/GeneratedFolders.h"
#include "support/ScopedEnv.h"
#include "tillerkit/base/XMLDocument.h"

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

// Levels come from servers too (the map picker): the objects and the values
// a level may hold have bounds, each accepted up to its limit.
TEST_F(LevelFileTest, ObjectsAndValuesHaveBounds) {
  // Signs, which the level ignores, so that they cost nothing.
  const auto level = [](int stars, const std::string& starAttributes) {
    std::string text = "<level><objects><candy x='1' y='1'/><target x='9' y='9'/>";
    for (int i = 0; i < stars; ++i) text += "<sign " + starAttributes + "/>";
    return text + "</objects></level>";
  };
  const std::string longest(LevelFile::MAX_ATTRIBUTE_LENGTH, 'a');
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {level(LevelFile::MAX_OBJECTS - 2, "x='5' y='5'"), true},
      {level(LevelFile::MAX_OBJECTS - 1, "x='5' y='5'"), false},
      {level(1, "x='-10000' y='10000.0' path='" + longest + "'"), true},
      {level(1, "x='-10000.5' y='5'"), false},
      {level(1, "x='5' y='1e300000'"), false},
      {level(1, "x='5' y='-1e400'"), false},
      {level(1, "x='5' y='" + std::string(400, '9') + "'"), false},
      // Too small for any number: they read as 0.
      {level(1, "x='5' y='1e-400' timeout='-1e-300000'"), true},
      {level(1, "x='5' y='0." + std::string(400, '0') + "1'"), true},
      {level(1, "x='5' y='5' path='" + longest + "a'"), false},
      {level(1, "x='5' y='5' text='nancy' type='infinite'"), true},
      // Values as the level reads them: after blanks, words that are numbers.
      {level(1, "x='5' y=' 1e9'"), false},
      {level(1, "x='5' y='\n-10001'"), false},
      {level(1, "x='5' radius='nan'"), false},
      {level(1, "x='5' radius=' NaN '"), false},
      {level(1, "x='5' radius='inf'"), false},
      {level(1, "x='5' radius='-Infinity'"), false},
      {level(1, "x=' 5' y=' +7.5'"), true},
  };
  for (const auto& c : cases) {
    Ref<XMLDocument> document = create<XMLDocument>();
    document->parseData(c.text);
    const std::string reason = LevelFile::refusalReason(document->root(), true);
    EXPECT_EQ(reason.empty(), c.accepted) << c.text.substr(0, 120) << ": " << reason;
  }
}

// A level within every count can still make each frame dear: its objects'
// work has a budget, accepted up to it and refused with its largest part
// beyond. Ropes cost by number (and by its square: each rope relaxes the
// candy with all the candy's ropes), by length and by their hooks; other
// objects by kind, some by size; tutorials by the letters of one language.
TEST_F(LevelFileTest, TheLevelsWorkHasABudget) {
  // With a creature, which costs 10.
  const auto level = [](const std::string& objects) {
    return "<level><objects><candy x='1' y='1'/><target x='9' y='9'/>" + objects +
           "</objects></level>";
  };
  const auto copies = [](int count, const std::string& element) {
    std::string all;
    for (int i = 0; i < count; ++i) all += element;
    return all;
  };
  const auto rope = [](int length) {
    return "<grab x='5' y='5' radius='-1' length='" + std::to_string(length) + "'/>";
  };
  const auto text = [](const std::string& language, int letters) {
    return "<tutorialText x='5' y='5' locale='" + language + "' text='" +
           std::string(static_cast<size_t>(letters), 'a') + "'/>";
  };
  const std::string over =
      "the level asks more of each frame than 3000 (in thousandths of the first level's): ";
  const std::string gun = "<grab x='5' y='5' radius='-1' gun='true' length='9999'/>";
  const std::string bigCircle = "<rotatedCircle x='5' y='5' size='10000'/>";
  std::string languages;
  for (const char* language : {"en", "ru", "de", "fr", "ko", "ja", "br", "es", "it", "nl", "zh"}) {
    languages += text(language, 290);
  }
  const struct {
    std::string objects;
    std::string reason;  // "": accepted
  } cases[] = {
      {copies(61, rope(10)), ""},
      {copies(62, rope(10)), over + "3011, 2071 for its 62 ropes"},
      {copies(2, rope(9999)), ""},
      {copies(3, rope(9999)), over + "3117, 3062 for its 3 ropes"},
      {copies(100, gun), ""},
      {rope(-5), "a \"grab\" has a negative \"length\" (-5)"},
      {copies(74, "<star x='5' y='5'/>"), ""},
      {copies(75, "<star x='5' y='5'/>"), over + "3010, 3000 for its 75 \"star\" elements"},
      {copies(27, "<lantern x='5' y='5'/>"), ""},
      {copies(28, "<lantern x='5' y='5'/>"), over + "3090, 3080 for its 28 \"lantern\" elements"},
      {bigCircle, ""},
      {bigCircle + bigCircle, over + "3410, 3400 for its 2 \"rotatedCircle\" elements"},
      {copies(398, "<gap x='5' y='5'/>"), ""},
      {languages, ""},
      {text("en", 300), over + "3010, 3000 for its tutorials in \"en\""},
      {copies(2, "<star x='5' y='5' path='RC9999'/>"), ""},
      {copies(2, "<star x='5' y='5' path='RC9999'/>") + "<bubble x='5' y='5' path='RA6'/>",
       "the level's paths have more than 10000 points in all"},
  };
  for (const auto& c : cases) {
    Ref<XMLDocument> document = create<XMLDocument>();
    document->parseData(level(c.objects));
    EXPECT_EQ(LevelFile::refusalReason(document->root(), true), c.reason)
        << c.objects.substr(0, 120);
  }
}

// Every shipped level stays within the bounds, the work budget among them.
TEST_F(LevelFileTest, EveryShippedLevelIsWithinTheBounds) {
  for (int box = 0; box < LevelFile::PACKS_COUNT; ++box) {
    for (int number = 0; number < LevelFile::LEVELS_PER_PACK; ++number) {
      const std::string name = LevelFile::nameForPackLevel(box, number);
      std::ifstream file(generatedResourceFolder() + "/" + name);
      std::stringstream text;
      text << file.rdbuf();
      Ref<XMLDocument> document = create<XMLDocument>();
      document->parseData(text.str());
      EXPECT_EQ(LevelFile::refusalReason(document->root(), !document->hasErrors()), "") << name;
    }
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
