// A recorded hint played through the level: the recorded touches come back
// at their steps, a hint finger holds the level at each gesture until the
// player repeats it, and the replay wins the level at the step the recorded
// play won it.

#include <fstream>
#include <memory>

#include "../level/GameSceneFixture.h"
#include "classes/hints/HintReplayer.h"
#include "classes/hints/LevelHint.h"
#include "platform/Paths.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// The level controller's part while it records: the scene adds the candy's
// positions to the hint.
class RecordingOwner : public GameSceneOwner {
public:
  bool playHint() const override { return false; }
  bool recordHint() const override { return true; }
  LevelHintRecords* levelHint() const override { return hint.get(); }
  Ref<LevelHint> hint;
};

class HintReplayTest : public GameSceneTest {
protected:
  void SetUp() override {
    launchScene();
    Paths::setDataDir(data.path());
  }
  void TearDown() override {
    Paths::setDataDir("");
    GameSceneTest::TearDown();
  }

  void start(GameSceneOwner* owner) {
    delegate = RecordingSceneDelegate{};
    build(kPlainLevel);
    scene->gameController = owner;
  }

  // The player's touch, recorded as the level controller records it.
  void touch(int type, Vector at) {
    recorder.hint->addTouch(TouchRecord::make(type, 0, scene->levelTime, 11, at).get());
    if (type == TOUCH_RECORD_BEGAN) scene->touchDown(at.x, at.y, 0);
    if (type == TOUCH_RECORD_MOVED) scene->touchMove(at.x, at.y, 0);
    if (type == TOUCH_RECORD_ENDED) scene->touchUp(at.x, at.y, 0);
  }

  // The step at which the win is reported (within 10 s of level time), or -1.
  template <class Frame>
  int stepUntilWon(Frame frame) {
    while (delegate.won == 0 && scene->levelTime < 10) frame();
    return delegate.won == 1 ? scene->frameNumber : -1;
  }

  // Records a play that cuts the rope with one stroke across it, half a
  // second in, and saves it; the step it was won at.
  int recordWinningPlay(bool withCandy) {
    recorder.hint = create<LevelHint>(root.level, root.pack);
    recorder.hint->setCandyRecorded(withCandy);
    start(&recorder);
    const Vector stroke[] = {{110, 90}, {140, 90}, {170, 92}, {200, 94}};
    int next = 0;
    const int won = stepUntilWon([&] {
      if (scene->levelTime >= 0.5f && next < 4) {
        touch(next == 0 ? TOUCH_RECORD_BEGAN : TOUCH_RECORD_MOVED, stroke[next]);
        ++next;
      } else if (scene->levelTime >= 0.5f && next == 4) {
        touch(TOUCH_RECORD_ENDED, stroke[3]);
        ++next;
      }
      scene->update(0);
    });
    recorder.hint->process();
    EXPECT_TRUE(recorder.hint->saveHint());
    return won;
  }

  // A scene playing the level's saved hint.
  void startReplay() {
    hint = create<LevelHint>(root.level, root.pack);
    hint->loadHint();
    start(nullptr);
    replayer = std::make_unique<HintReplayer>(scene.get(), hint.get());
    scene->gameController = replayer.get();
  }

  Vector candyAt() const { return scene->candy->matPoint->pos; }

  TempDir data;
  RecordingOwner recorder;
  Ref<LevelHint> hint;
  std::unique_ptr<HintReplayer> replayer;
};

TEST_F(HintReplayTest, ASavedWinningPlayReplaysToTheSameWin) {
  for (bool withCandy : {true, false}) {
    const int recorded = recordWinningPlay(withCandy);
    ASSERT_GT(recorded, 0) << "the recorded play wins";
    ASSERT_EQ(recorder.hint->events().size(), 1u);
    startReplay();
    EXPECT_EQ(hint->candyRecorded(), withCandy);
    const int replayed = stepUntilWon([&] { replayer->frame(); });
    EXPECT_EQ(replayed, recorded) << "with candy records: " << withCandy;
    EXPECT_EQ(replayer->gesturesRepeated(), 1) << "the stroke is shown once and then repeated";
    EXPECT_EQ(replayer->touchesReplayed(), 5);
    EXPECT_FALSE(scene->pauseReplay);
    EXPECT_FALSE(scene->hintFinger1);
  }
}

// A stroke made before the first step is replayed before it too, not a step late.
TEST_F(HintReplayTest, AStrokeBeforeTheFirstStepReplaysToTheSameWin) {
  recorder.hint = create<LevelHint>(root.level, root.pack);
  start(&recorder);
  touch(TOUCH_RECORD_BEGAN, {110, 100});
  touch(TOUCH_RECORD_MOVED, {160, 102});
  touch(TOUCH_RECORD_MOVED, {210, 104});
  touch(TOUCH_RECORD_ENDED, {210, 104});
  const int recorded = stepUntilWon([&] { scene->update(0); });
  ASSERT_GT(recorded, 0) << "the recorded play wins";
  recorder.hint->process();
  ASSERT_TRUE(recorder.hint->saveHint());
  startReplay();
  EXPECT_EQ(stepUntilWon([&] { replayer->frame(); }), recorded);
  EXPECT_EQ(replayer->gesturesRepeated(), 1);
  EXPECT_EQ(replayer->touchesReplayed(), 4);
}

TEST_F(HintReplayTest, TheShownGestureHoldsTheLevelUntilItIsRepeated) {
  recordWinningPlay(false);
  startReplay();
  while (!scene->pauseReplay && scene->levelTime < 2) scene->update(0);
  ASSERT_TRUE(scene->pauseReplay);
  ASSERT_TRUE(scene->hintFinger1);
  EXPECT_FALSE(scene->hintFinger2) << "a one-finger stroke";
  const int frame = scene->frameNumber;
  const Vector candy = candyAt();
  for (int i = 0; i < 120; ++i) scene->update(0);
  EXPECT_EQ(scene->frameNumber, frame);
  EXPECT_EQ(candyAt().x, candy.x);
  EXPECT_EQ(candyAt().y, candy.y);
  // A touch that does not follow the finger is taken and does nothing.
  EXPECT_TRUE(scene->touchDown(10, 470, 0));
  EXPECT_TRUE(scene->touchUp(10, 470, 0));
  EXPECT_TRUE(scene->pauseReplay);
  EXPECT_TRUE(replayer->frame());
  EXPECT_FALSE(scene->pauseReplay);
  EXPECT_EQ(scene->frameNumber, frame + 1);
}

TEST_F(HintReplayTest, AReloadTakesBothFingersAway) {
  writeLevelFile("1_1.xml", kPlainLevel);
  start(nullptr);
  Ref<ReplayEventRecord> pinch = create<ReplayEventRecord>();
  pinch->type = REPLAY_EVENT_SWIPE;
  pinch->multitouch = true;
  pinch->pointsFinger1 = {TouchRecord::make(0, 0, 1, 0, {100, 100}),
                          TouchRecord::make(1, 0, 1, 0, {60, 100})};
  pinch->pointsFinger2 = {TouchRecord::make(0, 1, 1, 0, {200, 100}),
                          TouchRecord::make(1, 1, 1, 0, {240, 100})};
  scene->hintFinger1 = create<TouchableHint>(pinch.get(), true);
  scene->hintFinger2 = create<TouchableHint>(pinch.get(), false);
  scene->pauseReplay = true;
  scene->reload();
  EXPECT_FALSE(scene->pauseReplay);
  EXPECT_FALSE(scene->hintFinger1);
  EXPECT_FALSE(scene->hintFinger2);
}

TEST_F(HintReplayTest, ABrokenHintFileIsNoHint) {
  LevelHint paths(root.level, root.pack);
  std::ofstream(paths.recordedHintFileName()) << "bplist00 not a hint";
  AssertionCapture reports;
  startReplay();
  EXPECT_FALSE(hint->processed);
  EXPECT_EQ(reports.count(), 1);
  for (int i = 0; i < 300; ++i) replayer->frame();
  EXPECT_FALSE(scene->pauseReplay);
  EXPECT_EQ(delegate.won, 0);
  EXPECT_EQ(replayer->touchesReplayed(), 0);
}

}  // namespace
