// A recorded hint played through the level: the recorded touches come back
// at their steps, a hint finger holds the level at each gesture until the
// player repeats it, and the replay wins the level at the step the recorded
// play won it.

#include "../level/GameSceneFixture.h"
#include "classes/hints/LevelHint.h"
#include "classes/hints/ReplayTouches.h"
#include "platform/Paths.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"

namespace {

// The level controller's part: records the player's touches while it
// records, hands a played hint's touches back to the scene.
class HintOwner : public GameSceneOwner {
public:
  bool playHint() const override { return playing; }
  bool recordHint() const override { return recording; }
  LevelHintRecords* levelHint() const override { return hint.get(); }
  void processTouchesBegan(DynamicArray* touches) override { replay(touches); }
  void processTouchesMoved(DynamicArray* touches) override { replay(touches); }
  void processTouchesEnded(DynamicArray* touches) override { replay(touches); }
  void processTouchesCanceled(DynamicArray* touches) override { replay(touches); }

  void replay(DynamicArray* touches) {
    replayed += touches->count();
    passTouchRecordsToScene(scene, touches);
  }

  GameScene* scene = nullptr;
  bool playing = false;
  bool recording = false;
  Ref<LevelHint> hint;
  int replayed = 0;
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

  void start() {
    delegate = RecordingSceneDelegate{};
    build(kPlainLevel);
    scene->gameController = &owner;
    owner.scene = scene.get();
  }

  // The player's touch, recorded while recording.
  void touch(int type, Vector at) {
    if (owner.recording) {
      owner.hint->addTouch(TouchRecord::make(type, 0, scene->levelTime, 11, at).get());
    }
    if (type == TOUCH_RECORD_BEGAN) scene->touchDown(at.x, at.y, 0);
    if (type == TOUCH_RECORD_MOVED) scene->touchMove(at.x, at.y, 0);
    if (type == TOUCH_RECORD_ENDED) scene->touchUp(at.x, at.y, 0);
  }

  // Steps until the win is reported (at most 10 s of level time); the step
  // of the win, or -1. `atStep` acts before each update.
  template <class Act>
  int stepUntilWon(Act atStep) {
    while (delegate.won == 0 && scene->levelTime < 10) {
      atStep();
      scene->update(0);
    }
    return delegate.won == 1 ? scene->frameNumber : -1;
  }

  // Records a play that cuts the rope with one stroke across it, half a
  // second in; saves it. The step it was won at.
  int recordWinningPlay(bool withCandy) {
    owner.recording = true;
    owner.playing = false;
    owner.hint = create<LevelHint>(root.level, root.pack);
    owner.hint->setCandyRecorded(withCandy);
    start();
    const Vector stroke[] = {{110, 90}, {140, 90}, {170, 92}, {200, 94}};
    int next = 0;
    const int won = stepUntilWon([&] {
      if (scene->levelTime < 0.5f || next > 4) return;
      if (next < 4) touch(next == 0 ? TOUCH_RECORD_BEGAN : TOUCH_RECORD_MOVED, stroke[next]);
      if (next == 4) touch(TOUCH_RECORD_ENDED, stroke[3]);
      ++next;
    });
    owner.recording = false;
    owner.hint->process();
    EXPECT_TRUE(owner.hint->saveHint());
    return won;
  }

  // Plays the level's saved hint; the player repeats each shown gesture.
  int replayHint() {
    owner.hint = create<LevelHint>(root.level, root.pack);
    owner.hint->loadHint();
    owner.playing = true;
    start();
    return stepUntilWon([&] {
      if (!scene->pauseReplay) return;
      ++pauses;
      repeatShownGesture();
    });
  }

  // A swipe is repeated by a finger that comes to the hint finger and leaves
  // it; a tap by a touch on it.
  void repeatShownGesture() {
    TouchableHint* finger = scene->hintFinger1.get();
    ASSERT_NE(finger, nullptr);
    const Vector at{finger->x, finger->y};
    if (finger->event->type == REPLAY_EVENT_TAP) {
      EXPECT_TRUE(scene->touchDown(at.x, at.y, 0));
      return;
    }
    scene->touchDown(at.x - 200, at.y, 0);
    scene->touchMove(at.x, at.y, 0);
    scene->touchMove(at.x + 200, at.y, 0);
  }

  Vector candyAt() const { return scene->candy->matPoint->pos; }

  TempDir data;
  HintOwner owner;
  int pauses = 0;
};

TEST_F(HintReplayTest, ASavedWinningPlayReplaysToTheSameWin) {
  for (bool withCandy : {true, false}) {
    pauses = 0;
    const int recorded = recordWinningPlay(withCandy);
    ASSERT_GT(recorded, 0) << "the recorded play wins";
    ASSERT_EQ(owner.hint->events().size(), 1u);
    const int replayed = replayHint();
    EXPECT_EQ(replayed, recorded) << "with candy records: " << withCandy;
    EXPECT_EQ(pauses, 1) << "the stroke is shown once and then repeated";
    EXPECT_EQ(owner.replayed, 5 * (withCandy ? 1 : 2));
    EXPECT_FALSE(scene->pauseReplay);
    EXPECT_FALSE(scene->hintFinger1);
    EXPECT_EQ(owner.hint->candyRecorded(), withCandy);
  }
}

TEST_F(HintReplayTest, TheShownGestureHoldsTheLevelUntilItIsRepeated) {
  recordWinningPlay(false);
  owner.hint = create<LevelHint>(root.level, root.pack);
  owner.hint->loadHint();
  owner.playing = true;
  start();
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
  repeatShownGesture();
  EXPECT_FALSE(scene->pauseReplay);
  scene->update(0);
  EXPECT_EQ(scene->frameNumber, frame + 1);
}

TEST_F(HintReplayTest, ABrokenHintFileIsNoHint) {
  LevelHint paths(root.level, root.pack);
  std::ofstream(paths.recordedHintFileName()) << "bplist00 not a hint";
  AssertionCapture reports;
  owner.hint = create<LevelHint>(root.level, root.pack);
  owner.hint->loadHint();
  EXPECT_FALSE(owner.hint->processed);
  EXPECT_EQ(reports.count(), 1);
  owner.playing = true;
  start();
  for (int i = 0; i < 300; ++i) scene->update(0);
  EXPECT_FALSE(scene->pauseReplay);
  EXPECT_EQ(delegate.won, 0);
  EXPECT_EQ(owner.replayed, 0);
}

}  // namespace
