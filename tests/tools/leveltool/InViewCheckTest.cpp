// Before the player acts, what moves stays in view: a candy that swings
// under a side wall, a star that stands on one, or a helicopter hook whose
// blades reach under the screen's buttons, is found; a swing inside the
// walls, or a plain hook on the top bar's line, is not.

#include "InViewCheck.h"

#include "LevelToolFixture.h"

namespace {

using InViewCheckTest = LevelToolTest;

TEST_F(InViewCheckTest, FindsWhatSwingsOrStandsUnderAWall) {
  const struct {
    const char* name;
    const char* objects;
    const char* fault;  // the start of the fault, or empty
  } cases[] = {
      {"a short swing in the middle",
       "<candy x='200' y='100'/><grab x='140' y='100' length='60' radius='-1'/>", ""},
      {"a long swing past the left wall",
       "<candy x='270' y='100'/><grab x='140' y='100' length='130' radius='-1'/>",
       "candy under the left wall"},
      {"a star on the right wall",
       "<candy x='160' y='160'/><grab x='160' y='100' length='60' radius='-1'/>"
       "<star x='302' y='250'/>",
       "star under the right wall"},
      {"a plain hook on the top bar's line",
       "<candy x='160' y='125'/><grab x='160' y='55' length='70' radius='-1'/>", ""},
      {"a helicopter hook on the top bar's line",
       "<candy x='160' y='125'/><grab x='160' y='55' length='70' radius='-1' helicopter='true'/>",
       "hook under the screen's buttons"},
      {"a helicopter hook lower down",
       "<candy x='160' y='160'/><grab x='160' y='90' length='70' radius='-1' helicopter='true'/>",
       ""},
  };
  DrawnLayout drawn(*player);
  for (const auto& c : cases) {
    const std::string text = level(std::string(c.objects) + "<target x='160' y='430'/>");
    const std::string fault = InViewCheck(*player, drawn).fault(text, 300);
    const std::string expected = c.fault;
    EXPECT_EQ(fault.substr(0, expected.size()), expected) << c.name << ": " << fault;
    EXPECT_EQ(fault.empty(), expected.empty()) << c.name << ": " << fault;
  }
}

}  // namespace
