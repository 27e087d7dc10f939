/*
 * Checks how a mover turns a path string into points, and how a level object reads a mover from
 * its element and runs along it. The path tests set the device flags, build a mover from the
 * string and compare its points; the flags come first because radii and offsets grow with the
 * profile's scale. The last test goes through the object: it parses an element, steps one second
 * and reads position and rotation.
 */
#include "classes/level/objects/KVBMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "classes/level/objects/KVBGameObject.h"
#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLNode.h"

namespace {

// The device flags of a profile while it lives.
class ProfileFlags : public ScopedDeviceFlags {
public:
  explicit ProfileFlags(std::string_view profile)
      : ScopedDeviceFlags(profile.find("tablet") != std::string_view::npos,
                          profile.find("retina") != std::string_view::npos, false) {}
};

// A level object without a picture, for the path alone.
class PathObject : public KVBGameObject {
public:
  PathObject() = default;
};

Ref<KVBMover> moverOn(const std::string& path, Vector start) {
  Ref<KVBMover> mover = create<KVBMover>(KVBMover::pathCapacityFor(path), 10, 0);
  mover->setPathFromStringAndStart(path, start);
  return mover;
}

TEST(KVBMover, ACirclePathHoldsHalfItsRadiusInPointsClockwiseForC) {
  // The count is the scaled radius halved and rounded down, and the turn is 360 divided by it:
  // RC30 on retina has radius 60, 30 points and 12 degrees. RC3 on the phone gives 3 / 2 = 1
  // point, RC1 gives none, and a negative radius gives an empty path.
  struct Case {
    const char* profile;
    const char* path;
    int points;
    float radius;
    float turn;  // degrees from one point to the next, clockwise on screen
  } cases[] = {
      {"phone", "RC30", 15, 30, 24},  {"retina", "RC30", 30, 60, 12},
      {"tablet", "RC30", 30, 60, 12}, {"phone", "RA30", 15, 30, -24},
      {"phone", "RC3", 1, 3, 360},    {"phone", "RC1", 0, 1, 0},
      {"retina", "RC1", 1, 2, 360},   {"phone", "RC-40", 0, 0, 0},
  };
  for (const Case& c : cases) {
    ProfileFlags device(c.profile);
    SCOPED_TRACE(testing::Message() << c.profile << " " << c.path);
    Ref<KVBMover> mover = moverOn(c.path, Vector{100, 200});
    ASSERT_EQ(mover->pathLen, c.points);
    for (int i = 0; i < c.points; ++i) {
      // Screen y grows downwards, so a growing angle runs clockwise. Point 1 of RC30 on the phone
      // is at 24 degrees, about (127.4, 212.2).
      const double a = i * c.turn * 3.14159265358979 / 180;
      EXPECT_NEAR(mover->path[i].x, 100 + c.radius * std::cos(a), 1e-3) << i;
      EXPECT_NEAR(mover->path[i].y, 200 + c.radius * std::sin(a), 1e-3) << i;
    }
  }
}

TEST(KVBMover, AListPathAddsScaledOffsetsToItsStartAndGrowsAsNeeded) {
  // Offsets count from the start, not from the point before: 10,10 from (5, 5) gives (15, 15) on
  // the phone and (25, 25) at scale 2. The start is itself the first point, so an empty string
  // still gives one.
  struct Case {
    const char* profile;
    std::string path;
    std::vector<Vector> points;
    int reports;
  } cases[] = {
      {"phone", "10,0,10,10,", {{5, 5}, {15, 5}, {15, 15}}, 0},
      {"retina", "10,0,10,10", {{5, 5}, {25, 5}, {25, 25}}, 0},
      {"retina-tablet", "10,0", {{5, 5}, {45, 5}}, 0},
      {"phone", "", {{5, 5}}, 0},
      {"phone", "10,0,7", {{5, 5}, {15, 5}}, 1},  // the lone 7 is ignored
  };
  for (const Case& c : cases) {
    ProfileFlags device(c.profile);
    SCOPED_TRACE(testing::Message() << c.profile << " \"" << c.path << "\"");
    AssertionCapture reports;
    Ref<KVBMover> mover = moverOn(c.path, Vector{5, 5});
    ASSERT_EQ(mover->pathLen, static_cast<int>(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(mover->path[i], c.points[i]) << i;
    }
    EXPECT_EQ(reports.count(), c.reports);
  }
  // Far more than the hundred points a path used to be limited to.
  ProfileFlags device("phone");
  std::string longPath;
  for (int i = 1; i <= 150; ++i) longPath += std::to_string(i) + ",0,";
  // There is room for 100 points here, while the string gives 150 offsets plus the start, so the
  // path has to grow.
  Ref<KVBMover> small = create<KVBMover>(100, 10, 0);
  AssertionCapture reports;
  small->setPathFromStringAndStart(longPath, Vector{0, 0});
  EXPECT_EQ(small->pathLen, 151);
  EXPECT_EQ(small->path[150], (Vector{150, 0}));
  EXPECT_EQ(reports.count(), 0);
}

TEST(KVBMover, AHugeCircleIsReportedAndCapped) {
  ProfileFlags device("retina");
  // The radius is doubled on retina: 2147483647, the largest 32-bit int, no longer fits one after
  // that, and the last number does not fit even before.
  for (const char* path : {"RC5000", "RC2147483647", "RC99999999999"}) {
    AssertionCapture reports;
    const int capacity = KVBMover::pathCapacityFor(path);
    EXPECT_EQ(capacity, KVBMover::MAX_CIRCLE_POINTS + 1) << path;
    Ref<KVBMover> mover = moverOn(path, Vector{0, 0});
    EXPECT_EQ(mover->pathLen, KVBMover::MAX_CIRCLE_POINTS) << path;
    // pathCapacityFor has run twice by now, here and in moverOn, yet one report is expected, so
    // asking for the capacity must not report each time.
    EXPECT_EQ(reports.count(), 1) << path;
  }
}

TEST(KVBGameObject, ParseMoverReadsTheAngleAndAScaledPathFromTheElement) {
  struct Device {
    const char* profile;
    float scale;
    bool retina;
  };
  for (const Device& d : {Device{"phone", 1, false}, Device{"retina", 2, true}}) {
    ProfileFlags device(d.profile);
    Ref<PathObject> object = create<PathObject>();
    object->x = 50;
    object->y = 60;
    Ref<XMLNode> node = create<XMLNode>(
        "grab",
        XMLNode::Attributes{
            {"angle", "12.5"}, {"path", "40,0"}, {"moveSpeed", "30.9"}, {"rotateSpeed", "7.8"}},
        nullptr);
    object->parseMover(node);
    EXPECT_EQ(object->rotation, 12.5f);
    ASSERT_TRUE(object->mover);
    Mover& mover = *object->mover;
    EXPECT_EQ(mover.angle, 12.5);
    // The speed is scaled before its fraction is dropped: 30.9 * 2 = 61.8 becomes 61, not 60. The
    // turning speed is not scaled, so 7.8 is 7 on both profiles.
    EXPECT_EQ(mover.moveSpeed[0], d.retina ? 61 : 30);
    EXPECT_EQ(mover.rotateSpeed, 7);
    ASSERT_EQ(mover.pathLen, 2);
    EXPECT_EQ(mover.pos, (Vector{50, 60})) << "started on its first point";
    EXPECT_EQ(mover.path[1], (Vector{50 + 40 * d.scale, 60}));
    // One second later it has run 30 (61) units towards the second point.
    object->update(1);
    EXPECT_EQ(object->x, 50 + mover.moveSpeed[0]);
    EXPECT_EQ(object->rotation, 12.5f + 7);
  }
  ProfileFlags device("phone");
  Ref<PathObject> still = create<PathObject>();
  still->parseMover(create<XMLNode>("star", XMLNode::Attributes{}, nullptr));
  EXPECT_EQ(still->rotation, 0);
  EXPECT_FALSE(still->mover);
}

}  // namespace
