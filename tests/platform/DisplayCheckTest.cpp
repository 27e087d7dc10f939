/*
 * Checks, as a table of cases, when a run is refused for want of a display, from the driver asked
 * for, the driver SDL chose and SDL's error.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/DisplayCheck.h"

namespace {

struct Case {
  const char* requested;
  const char* chosen;
  const char* initError;
  const char* expected;  // "" when the run may go on
};

TEST(DisplayCheck, RefusesOnlyADisplaylessDriverNobodyAskedFor) {
  const char* noDisplay =
      "gulpo: no display to open a window on; to run without one, set SDL_VIDEODRIVER=offscreen";
  // The same driver can pass or fail: "offscreen" is refused when nothing was requested and
  // accepted when it was. A requested driver that fails to start is named with SDL's error;
  // without a request the hint is given instead.
  const Case cases[] = {
      {"", "x11", "", ""},
      {"", "wayland", "", ""},
      {"", "offscreen", "", noDisplay},
      {"", "dummy", "", noDisplay},
      {"", "", "No available video device", noDisplay},
      {"offscreen", "offscreen", "", ""},
      {"x11", "x11", "", ""},
      {"dummy", "dummy", "", ""},
      {"x11", "", "No available video device",
       "gulpo: SDL could not start the video driver 'x11': No available video device"},
  };
  for (const Case& c : cases) {
    const std::string answer = checkDisplay(c.requested, c.chosen, c.initError);
    EXPECT_EQ(answer, c.expected) << "requested '" << c.requested << "', chose '" << c.chosen
                                  << "'";
    EXPECT_EQ(answer.find('\n'), std::string::npos) << "one line";
  }
}

}  // namespace
