/*
 * Runs argument lists, given without a program name, through parseLaunchOptions and compares
 * either the options or the exact error text. Good lines are flattened by describe, so that a row
 * of the table shows every field it covers, the untouched defaults included. The swipe fields are
 * not part of that line and have a test of their own. Changing the wording of a message, a default
 * or a limit means changing the tables here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LaunchOptions.h"

namespace {

using Args = std::vector<std::string>;

// The options as one comparable line.
std::string describe(const LaunchOptions& o) {
  // The device is dereferenced, so the options must point to one even when no --device was given.
  // A level of 0/0 means that --level was absent, since boxes and levels count from 1.
  return std::string(o.device->name) + " data=" + o.dataDir +
         " frames=" + std::to_string(o.frames) + " fixed=" + (o.fixedStep ? "1" : "0") +
         " shot=" + o.screenshot + " res=" + o.resources + " help=" + (o.help ? "1" : "0") +
         " level=" + std::to_string(o.levelPack) + "/" + std::to_string(o.levelNumber);
}

TEST(LaunchOptions, GoodCommandLines) {
  // Besides plain use, the rows fix some finer rules: a value may follow its option or be joined
  // to it by '=', the .png ending is matched in either case, and the last of two --device options
  // wins. 2147483647 and 17/25 are the largest values accepted.
  const std::vector<std::pair<Args, std::string>> cases{
      {{}, "retina data= frames=0 fixed=0 shot= res= help=0 level=0/0"},
      {{"--device", "tall", "--frames", "30", "--fixed-step", "--screenshot", "out.png"},
       "tall data= frames=30 fixed=1 shot=out.png res= help=0 level=0/0"},
      {{"--device=retina-tablet", "--frames=1", "--screenshot=a/b/SHOT.PNG"},
       "retina-tablet data= frames=1 fixed=0 shot=a/b/SHOT.PNG res= help=0 level=0/0"},
      {{"--data-dir", "/tmp/d", "--resources", "res", "--device", "phone", "--device", "tablet"},
       "tablet data=/tmp/d frames=0 fixed=0 shot= res=res help=0 level=0/0"},
      {{"--help"}, "retina data= frames=0 fixed=0 shot= res= help=1 level=0/0"},
      {{"--level", "1", "1", "--frames", "60"},
       "retina data= frames=60 fixed=0 shot= res= help=0 level=1/1"},
      {{"--level", "17", "25"}, "retina data= frames=0 fixed=0 shot= res= help=0 level=17/25"},
      {{"--frames", "2147483647", "-h"},
       "retina data= frames=2147483647 fixed=0 shot= res= help=1 level=0/0"},
  };
  for (const auto& [args, expected] : cases) {
    const ParsedLaunchOptions parsed = parseLaunchOptions(args);
    // Compared first, so that a line refused by mistake shows its message and not just differing
    // options.
    EXPECT_EQ(parsed.error, "") << expected;
    EXPECT_EQ(describe(parsed.options), expected);
  }
}

TEST(LaunchOptions, BadCommandLinesSayWhatIsWrong) {
  // The rows pin which message wins. A negative number is told off for its sign even when it is
  // also too long for an int: -99999999999 gets the "at least 1" text, 99999999999 the "too large"
  // one. A number must be digits to its end, so 12x is refused, and a good option does not hide a
  // bad one after it.
  const std::vector<std::pair<Args, std::string>> cases{
      {{"--devise", "tall"}, "unknown option '--devise'"},
      {{"tall"}, "unexpected argument 'tall'"},
      {{"--device", "watch"},
       "unknown device 'watch' (known devices: phone, retina, tall, tablet, "
       "retina-tablet)"},
      {{"--device"}, "--device needs a value (NAME)"},
      {{"--frames", "0"}, "--frames needs a whole number of at least 1, not '0'"},
      {{"--frames", "12x"}, "--frames needs a whole number of at least 1, not '12x'"},
      {{"--frames", "-3"}, "--frames needs a whole number of at least 1, not '-3'"},
      {{"--frames", "99999999999"}, "--frames 99999999999 is too large (at most 2147483647)"},
      {{"--frames", "-99999999999"},
       "--frames needs a whole number of at least 1, not '-99999999999'"},
      {{"--fixed-step=yes"}, "--fixed-step takes no value"},
      {{"--screenshot", "out.jpg"}, "--screenshot needs a file name ending in .png, not 'out.jpg'"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--frames", "5", "--bogus"}, "unknown option '--bogus'"},
      {{"--level", "1"}, "--level needs values (B L)"},
      {{"--level=1,1"}, "--level takes its values as separate arguments"},
      {{"--level", "0", "1"},
       "--level needs a box from 1 to 17 and a level from 1 to 25, not '0 1'"},
      {{"--level", "18", "1"},
       "--level needs a box from 1 to 17 and a level from 1 to 25, not '18 1'"},
      {{"--level", "1", "26"},
       "--level needs a box from 1 to 17 and a level from 1 to 25, not '1 26'"},
      {{"--level", "1", "../x"},
       "--level needs a box from 1 to 17 and a level from 1 to 25, not '1 ../x'"},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(parseLaunchOptions(args).error, expected);
  }
}

TEST(LaunchOptions, ASwipeTakesAFrameAndTwoPoints) {
  const ParsedLaunchOptions good =
      parseLaunchOptions({"--swipe", "200", "0", "230", "440", "8192"});
  EXPECT_EQ(good.error, "");
  EXPECT_EQ(good.options.swipeFrame, 200);
  // The extra parentheses keep the commas of the array from splitting the macro's arguments.
  EXPECT_EQ(good.options.swipeFrom, (std::array<int, 2>{0, 230}));
  EXPECT_EQ(good.options.swipeTo, (std::array<int, 2>{440, 8192}));
  // Each line breaks one rule: frame 0, a coordinate below 0, one above 8192, and one that is not
  // a number.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--swipe", "0", "1", "1", "2", "2"},
        std::vector<std::string>{"--swipe", "5", "-1", "1", "2", "2"},
        std::vector<std::string>{"--swipe", "5", "1", "1", "2", "8193"},
        std::vector<std::string>{"--swipe", "5", "1", "x", "2", "2"}}) {
    const ParsedLaunchOptions parsed = parseLaunchOptions(bad);
    // rfind with position 0 finds the text only at the very start, so this compares the beginning
    // of the message and leaves its rest free.
    EXPECT_EQ(parsed.error.rfind("--swipe needs a frame from 1", 0), 0U) << parsed.error;
    // A refused swipe must leave no trace: the frame stays 0 even where 5 was read before the bad
    // coordinate.
    EXPECT_EQ(parsed.options.swipeFrame, 0);
  }
}

TEST(LaunchOptions, UsageListsEveryOption) {
  const std::string usage = launchUsage();
  for (const char* option :
       {"--device NAME", "--data-dir DIR", "--frames N", "--fixed-step", "--screenshot FILE.png",
        "--resources DIR", "--level B L", "--swipe F X1 Y1 X2 Y2", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
