// A level's hint: its files, the gestures built from its touches and the
// touches due in a step.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "classes/hints/HintArchive.h"
#include "classes/hints/HintFolders.h"
#include "classes/hints/LevelHint.h"
#include "support/ScopedDeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// A touch as the tables write it: `index` is the finger, `time` is in seconds of level time, and x
// and y are device pixels, which record() hands to setPosition().
struct Touch {
  int type;
  int index;
  float time;
  float x;
  float y;
};

// setPosition() divides by the device scale in force at the call, so a test that sets device flags
// has to do so before it makes its touches.
Ref<TouchRecord> record(const Touch& t) {
  Ref<TouchRecord> touch = create<TouchRecord>();
  touch->type = t.type;
  touch->index = t.index;
  touch->time = t.time;
  touch->setPosition(Vector{t.x, t.y});
  return touch;
}

constexpr int B = TOUCH_RECORD_BEGAN;
constexpr int M = TOUCH_RECORD_MOVED;
constexpr int E = TOUCH_RECORD_ENDED;
// A cancelled touch closes a gesture as a lift does: the stroke of 29 below ends with one and
// still gives a tap of three points.
constexpr int C = TOUCH_RECORD_CANCELLED;

class LevelHintTest : public ::testing::Test {
protected:
  // Adds the touches in the order given, then builds the gestures. process() has then run, so
  // touches added to the result later stay out of it. The file tests use the same level 4 of pack
  // 0, so a recording made here is saved under the names they look up.
  Ref<LevelHint> hintOf(const std::vector<Touch>& touches) {
    Ref<LevelHint> hint = create<LevelHint>(4, 0);
    for (const Touch& t : touches) hint->addTouch(record(t).get());
    hint->process();
    return hint;
  }
  // A file stream creates no folders, so the parent is made first. The stream is a temporary that
  // closes at the end of its statement, so the bytes are on disk before a following loadHint().
  static void write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // One finger put down and never lifted: enough to be a readable touch file, but no gesture. The
  // time is the mark by which a test tells which of two files was read.
  static std::string touchFile(float time) {
    return HintArchive::archiveTouches({record({B, 0, time, 10, 10})});
  }

  // The folders the expected shipped and recorded paths start with. The test framework builds a
  // new fixture for each test, so this member is new each time too.
  HintFolders folders;
};

TEST_F(LevelHintTest, FileNamesFollowTheLevelAndTheDevice) {
  struct Case {
    bool ipad, retina, tall;
    int pack, level;
    std::string shippedTouches, shippedCandy, recordedLamp;
  };
  // The number in a name is the scale with six decimals, and pack and level are padded to two
  // digits. The tablet/ and 5/ folders belong to the shipped names; a recording goes straight into
  // the data folder on those devices too.
  const Case cases[] = {
      {false, false, false, 0, 4, "hint_p00_l04_1.000000.dat", "hint_p00_l04_1.000000_candy.dat",
       "hint_p00_l04_1.000000_lamp.dat"},
      {false, true, false, 3, 12, "hint_p03_l12_2.000000.dat", "hint_p03_l12_2.000000_candy.dat",
       "hint_p03_l12_2.000000_lamp.dat"},
      // A tablet's simulation is its own (a retina phone's hint does not win
      // there), so its hints live in their own folder, under the retina
      // phone's names.
      {true, false, false, 3, 12, "tablet/hint_p03_l12_2.000000.dat",
       "tablet/hint_p03_l12_2.000000_candy.dat", "hint_p03_l12_2.000000_lamp.dat"},
      {false, true, true, 3, 12, "5/hint_p03_l12_2.000000.dat", "5/hint_p03_l12_2.000000_candy.dat",
       "hint_p03_l12_2.000000_lamp.dat"},
      {true, true, false, 16, 24, "hint_p16_l24_4.000000.dat", "hint_p16_l24_4.000000_candy.dat",
       "hint_p16_l24_4.000000_lamp.dat"},
  };
  for (const Case& c : cases) {
    // Declared before the hint, so that the flags hold both while it is built and while its names
    // are asked for.
    ScopedDeviceFlags device(c.ipad, c.retina, c.tall);
    LevelHint hint(c.level, c.pack);
    EXPECT_EQ(hint.hintFileName(), folders.shipped.path() + "/" + c.shippedTouches);
    EXPECT_EQ(hint.candyFileName(), folders.shipped.path() + "/" + c.shippedCandy);
    EXPECT_EQ(hint.recordedLampFileName(), folders.data.path() + "/" + c.recordedLamp);
    // Mind the order of the arguments: the constructor takes the level first, fileName() the pack
    // first.
    EXPECT_EQ(hint.recordedHintFileName(),
              folders.data.path() + "/" + hint.fileName(c.pack, c.level));
    // The limits grow with the screen, as touch positions do: at the retina tablet's scale of 4 a
    // swipe needs 120 pixels and taps count as apart from 160.
    EXPECT_EQ(hint.MIN_SWIPE_LENGTH, 30 * deviceScale());
    EXPECT_EQ(hint.MIN_TAP_DISTANCE, 40 * deviceScale());
  }
}

TEST_F(LevelHintTest, PositionsAreKeptInBasePhoneUnits) {
  // This device has scale 4: 100 / 4 = 25 and 50 / 4 = 12.5 are stored, and position() multiplies
  // them back. These numbers are exact in binary, so they can be compared without a tolerance.
  ScopedDeviceFlags retinaTablet(true, true, false);
  Ref<TouchRecord> touch = record({B, 0, 0, 100, 50});
  EXPECT_EQ(touch->storedPosition.x, 25);
  EXPECT_EQ(touch->storedPosition.y, 12.5f);
  const auto read = HintArchive::unarchiveTouches(HintArchive::archiveTouches({touch}));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->front()->position().x, 100);
  EXPECT_EQ(read->front()->position().y, 50);
}

// What process() makes of a list of touches (on a base phone): each
// gesture's start time, type, whether it has two fingers and its points.
struct Gesture {
  float time;
  int type;
  bool multitouch;
  // Points per finger, with the touch down and the lift counted; finger2 is 0 for a one-finger
  // gesture.
  size_t finger1, finger2;
};
struct GestureCase {
  const char* what;
  std::vector<Touch> touches;
  std::vector<Gesture> gestures;
};

// At scale 1 the limits are 30 for a swipe and 40 between taps. The path 20 + 25 = 45 is a swipe,
// 20 + 9 = 29 a tap. Distance between taps runs from the latest tap, not the first: the third tap
// at 50 is 30 from the one at 20 and merges, while from 10 to 50 is exactly 40 and does not. With
// two fingers, the lift at 1.1 ends the gesture, so finger 1's later move and lift are dropped and
// two points each remain. A finger never lifted gives no gesture.
const GestureCase kGestures[] = {
    {"a stroke of 45 is a swipe",
     {{B, 0, 1, 0, 0}, {M, 0, 1.1f, 20, 0}, {E, 0, 1.2f, 45, 0}},
     {{1, REPLAY_EVENT_SWIPE, false, 3, 0}}},
    {"a stroke of 29 is a tap",
     {{B, 0, 1, 0, 0}, {M, 0, 1.1f, 20, 0}, {C, 0, 1.2f, 29, 0}},
     {{1, REPLAY_EVENT_TAP, false, 3, 0}}},
    {"a second tap soon after and near is the same tap",
     {{B, 0, 1, 0, 0}, {E, 0, 1.05f, 10, 0}, {B, 0, 1.5f, 30, 0}, {E, 0, 1.55f, 30, 0}},
     {{1, REPLAY_EVENT_TAP, false, 4, 0}}},
    {"a third tap merges too",
     {{B, 0, 1, 0, 0},
      {E, 0, 1.05f, 0, 0},
      {B, 0, 1.3f, 20, 0},
      {E, 0, 1.35f, 20, 0},
      {B, 0, 1.6f, 50, 0},
      {E, 0, 1.65f, 50, 0}},
     {{1, REPLAY_EVENT_TAP, false, 6, 0}}},
    {"a second tap 0.7 s later is another tap",
     {{B, 0, 1, 0, 0}, {E, 0, 1.05f, 10, 0}, {B, 0, 1.7f, 30, 0}, {E, 0, 1.75f, 30, 0}},
     {{1, REPLAY_EVENT_TAP, false, 2, 0}, {1.7f, REPLAY_EVENT_TAP, false, 2, 0}}},
    {"a second tap 40 away is another tap",
     {{B, 0, 1, 0, 0}, {E, 0, 1.05f, 10, 0}, {B, 0, 1.5f, 50, 0}, {E, 0, 1.55f, 50, 0}},
     {{1, REPLAY_EVENT_TAP, false, 2, 0}, {1.5f, REPLAY_EVENT_TAP, false, 2, 0}}},
    {"a swipe right after a tap is its own gesture",
     {{B, 0, 1, 0, 0}, {E, 0, 1.05f, 0, 0}, {B, 0, 1.2f, 10, 0}, {E, 0, 1.3f, 60, 0}},
     {{1, REPLAY_EVENT_TAP, false, 2, 0}, {1.2f, REPLAY_EVENT_SWIPE, false, 2, 0}}},
    {"two fingers make one gesture that the first lift ends",
     {{B, 0, 1, 0, 0},
      {B, 1, 1.016f, 100, 0},
      {M, 1, 1.032f, 140, 0},
      {E, 0, 1.1f, 0, 0},
      {M, 1, 1.2f, 180, 0},
      {E, 1, 1.3f, 200, 0}},
     {{1, REPLAY_EVENT_SWIPE, true, 2, 2}}},
    {"touches without a finger down are ignored",
     {{M, 0, 1, 0, 0}, {E, 0, 1.1f, 50, 0}, {B, 0, 2, 0, 0}},
     {}},
};

TEST_F(LevelHintTest, TouchesBecomeGestures) {
  for (const GestureCase& c : kGestures) {
    Ref<LevelHint> hint = hintOf(c.touches);
    std::vector<ReplayEventRecord*> found;
    for (const auto& [time, list] : hint->events()) {
      for (const auto& gesture : list) {
        // The key of events() is the start time of the gestures listed under it, taken over
        // unrounded from the first touch, so exact comparison holds.
        EXPECT_EQ(gesture->time(), time) << c.what;
        found.push_back(gesture.get());
      }
    }
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(found.size(), c.gestures.size()) << c.what;
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i]->time(), c.gestures[i].time) << c.what;
      EXPECT_EQ(found[i]->type, c.gestures[i].type) << c.what;
      EXPECT_EQ(found[i]->multitouch, c.gestures[i].multitouch) << c.what;
      EXPECT_EQ(found[i]->pointsFinger1.size(), c.gestures[i].finger1) << c.what;
      EXPECT_EQ(found[i]->pointsFinger2.size(), c.gestures[i].finger2) << c.what;
    }
  }
}

TEST_F(LevelHintTest, ASwipesLengthIsItsPathInDevicePixels) {
  ScopedDeviceFlags retina(false, true, false);
  // The path is 50 (a 30-40-50 triangle) plus 40, so 90. The straight line from start to end would
  // be about 85.4, and a sum in stored units would be smaller still.
  Ref<LevelHint> hint = hintOf({{B, 0, 1, 0, 0}, {M, 0, 1.1f, 30, 40}, {E, 0, 1.2f, 30, 80}});
  ASSERT_EQ(hint->eventsAtTime(1).size(), 1u);
  EXPECT_FLOAT_EQ(hint->eventsAtTime(1).front()->length, 90);
  EXPECT_EQ(hint->eventsAtTime(1).front()->type, REPLAY_EVENT_SWIPE);
}

TEST_F(LevelHintTest, AStepTakesTheTouchesAfterItsStartUpToItsEnd) {
  // The last touch is added after the one at 1.02 though its time is earlier. It still has to be
  // found, so a search may not stop at the first touch past the end of the range.
  Ref<LevelHint> hint = hintOf({{B, 0, 1.0f, 0, 0},
                                {B, 1, 1.016f, 5, 0},
                                {M, 0, 1.016f, 6, 0},
                                {E, 0, 1.02f, 7, 0},
                                {E, 1, 1.016f, 8, 0}});
  // The start is left out and the end included, so steps that follow each other hand out a touch
  // on their shared boundary once. The touches at 1.0 and 1.02 fall outside; the other three come
  // in the order they were added.
  const std::vector<TouchRecord*> due = hint->touchesInRange(1.0f, 1.016f);
  ASSERT_EQ(due.size(), 3u);
  EXPECT_EQ(due[0]->position().x, 5);
  EXPECT_EQ(due[1]->position().x, 6);
  EXPECT_EQ(due[2]->position().x, 8);
  EXPECT_TRUE(hint->touchesInRange(2, 3).empty());
  EXPECT_TRUE(hint->touchesInRange(1.016f, 1.0f).empty()) << "a reversed range";
  EXPECT_TRUE(hint->touchesInRange(1.0f, 1.0f).empty());
  // The end at 2 lies past all the touches, so the empty answer comes from the NaN start alone.
  EXPECT_TRUE(hint->touchesInRange(std::nanf(""), 2).empty());
}

TEST_F(LevelHintTest, GesturesAreBuiltOnce) {
  Ref<LevelHint> hint = hintOf({{B, 0, 1, 0, 0}, {E, 0, 1.1f, 0, 0}});
  // hintOf() has already run process(). These two would make a second tap at 2, but the second
  // process() leaves both the gestures and the touches handed out as they were.
  hint->addTouch(record({B, 0, 2, 0, 0}).get());
  hint->addTouch(record({E, 0, 2.1f, 0, 0}).get());
  hint->process();
  EXPECT_EQ(hint->events().size(), 1u);
  EXPECT_TRUE(hint->touchesInRange(1.5f, 3).empty());
}

// --- Files --------------------------------------------------------------------------------------

TEST_F(LevelHintTest, ARecordedFileIsReadBeforeTheShippedOne) {
  // Used just to ask for the file names; the hint under test is a separate object, loaded once the
  // files exist.
  LevelHint paths(4, 0);
  write(paths.hintFileName(), touchFile(2));
  write(paths.recordedHintFileName(), touchFile(1));
  LevelHint hint(4, 0);
  hint.loadHint();
  EXPECT_TRUE(hint.processed);
  ASSERT_EQ(hint.touches().size(), 1u);
  EXPECT_EQ(hint.touches().front()->time, 1);
  EXPECT_FALSE(hint.candyRecorded());
  EXPECT_FALSE(hint.lampRecorded());
}

TEST_F(LevelHintTest, ABrokenFileCountsAsMissing) {
  LevelHint paths(4, 0);
  // A broken recording falls back to the shipped hint.
  write(paths.recordedHintFileName(), "bplist00 broken");
  write(paths.hintFileName(), touchFile(2));
  {
    // The block ends this capture before the second half starts its own, so each count covers one
    // load.
    AssertionCapture reports;
    LevelHint hint(4, 0);
    hint.loadHint();
    ASSERT_EQ(hint.touches().size(), 1u);
    EXPECT_EQ(hint.touches().front()->time, 2);
    EXPECT_EQ(reports.count(), 1);
  }
  // Nothing readable at all: no hint, and the level goes on without one.
  write(paths.hintFileName(), HintArchive::archiveCandyRecords({{1, CandyRecord{}}}));
  // The broken recording is still in place, and the shipped touch file now holds a candy archive,
  // well formed but of the wrong kind. Both are refused, hence two reports.
  AssertionCapture reports;
  LevelHint hint(4, 0);
  hint.loadHint();
  EXPECT_FALSE(hint.processed);
  EXPECT_TRUE(hint.touches().empty());
  EXPECT_EQ(reports.count(), 2);
}

TEST_F(LevelHintTest, CandyOrLampFilesAloneGiveAHintWithoutGestures) {
  LevelHint paths(4, 0);
  // Candy records are keyed by frame number. One file that can be read is enough for `processed`,
  // so a caller may not take that flag to mean there are gestures; a frame without a record
  // answers null.
  write(paths.candyFileName(), HintArchive::archiveCandyRecords({{3, CandyRecord{}}}));
  LevelHint hint(4, 0);
  hint.loadHint();
  EXPECT_TRUE(hint.processed);
  EXPECT_TRUE(hint.candyRecorded());
  EXPECT_FALSE(hint.lampRecorded());
  EXPECT_TRUE(hint.events().empty());
  EXPECT_NE(hint.candyRecord(3), nullptr);
  EXPECT_EQ(hint.candyRecord(4), nullptr);
}

TEST_F(LevelHintTest, ASavedRecordingLoadsAsItWas) {
  Ref<LevelHint> recording = hintOf({{B, 0, 0.5f, 10, 10}, {E, 0, 0.6f, 90, 10}});
  recording->setCandyRecorded(true);
  // Stored under frame 7. The candy flag set above is what makes saveHint() write these records;
  // the lamp flag stays off, so no lamp file may appear.
  recording->addCandyRecordForFrame(CandyRecord{false, {1, 2}, {}, {}}, 7);
  ASSERT_TRUE(recording->saveHint());
  EXPECT_FALSE(std::filesystem::exists(recording->recordedLampFileName()));

  LevelHint hint(4, 0);
  hint.loadHint();
  ASSERT_EQ(hint.touches().size(), 2u);
  // The touch file holds touches, not gestures, so loading has to build them again, and the start
  // time must survive the file exactly to be found as a key.
  EXPECT_EQ(hint.eventsAtTime(0.5f).size(), 1u);
  EXPECT_TRUE(hint.candyRecorded());
  ASSERT_NE(hint.candyRecord(7), nullptr);
  EXPECT_EQ(hint.candyRecord(7)->candyPosition.y, 2);
}

TEST_F(LevelHintTest, ARecordingWithoutCandyWritesOnlyTheTouches) {
  Ref<LevelHint> recording = hintOf({{B, 0, 0.5f, 10, 10}, {E, 0, 0.6f, 10, 10}});
  // The candy and lamp positions of an earlier recording go with it.
  write(recording->recordedCandyFileName(), HintArchive::archiveCandyRecords({}));
  write(recording->recordedLampFileName(), HintArchive::archiveCandyRecords({}));
  // Removing the old files matters because loadHint() takes a candy file on its own as a
  // recording: left behind, it would pair the new touches with positions from another play.
  ASSERT_TRUE(recording->saveHint());
  EXPECT_TRUE(std::filesystem::exists(recording->recordedHintFileName()));
  EXPECT_FALSE(std::filesystem::exists(recording->recordedCandyFileName()));
  EXPECT_FALSE(std::filesystem::exists(recording->recordedLampFileName()));
}

TEST_F(LevelHintTest, AFailedSaveKeepsWhatWasThereAndSaysSo) {
  Ref<LevelHint> recording = hintOf({{B, 0, 0.5f, 10, 10}});
  // Without this flag saveHint() would have no candy file to write, and the test is about a write
  // that fails.
  recording->setCandyRecorded(true);
  // The candy file cannot be replaced (a folder stands at its path); the
  // touch file is still written.
  std::filesystem::create_directories(recording->recordedCandyFileName());
  AssertionCapture reports;
  // One failed file makes the whole save answer false, with a single report, but does not keep the
  // touch file from being written. A false answer therefore does not mean the disk is unchanged.
  EXPECT_FALSE(recording->saveHint());
  EXPECT_EQ(reports.messages(), std::vector<std::string>{"Assert"});
  EXPECT_TRUE(std::filesystem::is_directory(recording->recordedCandyFileName()));
  EXPECT_TRUE(std::filesystem::is_regular_file(recording->recordedHintFileName()));
}

}  // namespace
