// The level screen's hints: a recording made through the level controller's
// calls is saved and is the hint the level loads next time.

#include "classes/play/LevelHintSeam.h"

#include <gtest/gtest.h>

#include "classes/hints/HintFolders.h"
#include "classes/level/TouchRecord.h"

namespace {

class LevelHintSeamTest : public ::testing::Test {
protected:
  HintFolders folders;
};

TEST_F(LevelHintSeamTest, ARecordedSwipeIsTheLevelsHintNextTime) {
  LevelHintSeam hints;
  hints.loadHint(0, 3);
  EXPECT_FALSE(hints.hasProcessedHintFor(0, 3)) << "no hint before one is recorded";

  hints.startRecording(0, 3, false, false);
  hints.addTouch({20, 200}, 0, TOUCH_RECORD_BEGAN, 0.5f);
  hints.addTouch({160, 200}, 0, TOUCH_RECORD_MOVED, 0.55f);
  hints.addTouch({300, 200}, 0, TOUCH_RECORD_ENDED, 0.6f);
  hints.finishRecording();

  LevelHintSeam next;
  next.loadHint(0, 3);
  EXPECT_TRUE(next.hasProcessedHintFor(0, 3));
  EXPECT_FALSE(next.hasProcessedHintFor(0, 4));
  ASSERT_NE(next.records(), nullptr);
  EXPECT_EQ(next.records()->eventsAtTime(0.5f).size(), 1u) << "the swipe is one gesture";
}

}  // namespace
