// Level values that choose a picture, a quad or a size are checked when the
// object is made: anything outside the known values is reported and makes no
// object, so that a broken level never draws a wrong picture.

#include <functional>
#include <string>

#include "LevelObjectsFixture.h"
#include "classes/level/objects/Bouncer.h"
#include "classes/level/objects/LightBulb.h"
#include "classes/level/objects/Sock.h"
#include "classes/level/objects/Spikes.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

using LevelObjectsRangeChecksTest = LevelObjectsTest;

// Whether a bar of that kind and group is made.
std::function<bool()> spikes(int kind, int group) {
  return [=] { return Spikes::createWithPosXYWidthAngleToggled(0, 0, kind, 0, group); };
}

TEST_F(LevelObjectsRangeChecksTest, OutOfRangeValuesAreReportedAndMakeNoObject) {
  launch();
  struct Case {
    std::string what;
    std::function<bool()> made;
    bool accepted;
  } cases[] = {
      {"spike kind 1", spikes(1, -1), true},
      {"spike kind 5", spikes(5, -1), true},
      {"spike kind 0", spikes(0, -1), false},
      {"spike kind 6", spikes(6, -1), false},
      {"spike group 1", spikes(4, 1), true},
      {"spike group 2", spikes(1, 2), true},
      {"spike group 0", spikes(1, 0), false},
      {"spike group 3", spikes(1, 3), false},
      {"spike group -2", spikes(1, -2), false},
      {"turning electric bar", spikes(5, 1), false},
      {"electric plain bar",
       [] {
         return Spikes::createWithPosXYWidthAngleToggled(0, 0, 2, 0, -1)->startElectric(0, 1, 1);
       },
       false},
      {"bouncer 1", [] { return Bouncer::createWithPosXYWidthAngle(0, 0, 1, 0); }, true},
      {"bouncer 2", [] { return Bouncer::createWithPosXYWidthAngle(0, 0, 2, 0); }, true},
      {"bouncer 0", [] { return Bouncer::createWithPosXYWidthAngle(0, 0, 0, 0); }, false},
      {"bouncer 3", [] { return Bouncer::createWithPosXYWidthAngle(0, 0, 3, 0); }, false},
      {"sock -1", [] { return Sock::createAt(0, 0, -1); }, true},
      {"sock 0", [] { return Sock::createAt(0, 0, 0); }, true},
      {"sock 2", [] { return Sock::createAt(0, 0, 2); }, true},
      {"sock 3", [] { return Sock::createAt(0, 0, 3); }, false},
      {"sock -2", [] { return Sock::createAt(0, 0, -2); }, false},
      {"bulb fifth", [] { return LightBulb::createForLevel("fifth", Vector{}, 10); }, true},
      {"bulb sixth", [] { return LightBulb::createForLevel("sixth", Vector{}, 10); }, false},
      {"bulb none", [] { return LightBulb::createForLevel("", Vector{}, 10); }, false},
  };
  for (const Case& c : cases) {
    AssertionCapture reports;
    EXPECT_EQ(c.made(), c.accepted) << c.what;
    EXPECT_EQ(reports.count(), c.accepted ? 0 : 1) << c.what;
  }
}

}  // namespace
