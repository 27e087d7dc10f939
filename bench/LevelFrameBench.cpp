// A whole frame of the game in a level, as a player's machine runs it: the
// clock, the level screen's step (the scene and its heads-up display), its
// drawing and the presentation, through Mesa's software renderer on two
// threads (BenchMain), each frame finished (under the offscreen driver a
// swap alone renders nothing). The levels are the busiest the game ships,
// its busiest night level among them.
//
// Each frame is measured against the anchor in the same run, in turns: the
// least program's frame on a screen of the same size, which draws one
// picture over the whole window (FullScreenFill). "ratio" is the median of
// the game's frame over the anchor's, the frame in screens filled;
// "subject_s" and "reference_s" are the median times, "subject_p95_s" the
// game's 95th percentile. "draw_calls" counts one frame's draw calls,
// recorded through the GL recorder at the end of the run.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameRun.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Pump.h"
#include "classes/play/GameController.h"
#include "classes/root/KVBRootController.h"
#include "platform/DeviceProfile.h"

namespace {

struct ShippedLevel {
  int box;    // counted from 1, as --level takes it
  int level;  // counted from 1
  const char* device;
  const char* label;  // what the level holds
};
constexpr ShippedLevel LEVELS[] = {
    {17, 24, "retina",
     "17_24 retina: four ropes, a candy in two halves, a gravity switch, two socks"},
    {14, 20, "retina", "14_20 retina: three ropes, a belt, a ghost, three lanterns"},
    {15, 12, "retina", "15_12 retina: two ropes, a rocket"},
    {17, 23, "retina", "17_23 retina: three ropes, a spider, a helicopter hook, a pump"},
    {17, 24, "retina-tablet",
     "17_24 retina tablet: four ropes, a candy in two halves, a gravity switch, two socks"},
    {14, 20, "retina-tablet", "14_20 retina tablet: three ropes, a belt, a ghost, three lanterns"},
    {1, 23, "retina", "1_23 retina: two ropes"},
    {5, 25, "retina", "5_25 retina: three ropes, a candy in two halves"},
    {7, 11, "retina", "7_11 retina: two ropes, two spiders, a bouncer, a hidden drawing"},
    {14, 19, "retina",
     "night 14_19 retina: four ropes, a spider, three lanterns (one gliding), a light bulb on a "
     "rope"},
    {14, 19, "retina-tablet",
     "night 14_19 retina tablet: four ropes, a spider, three lanterns (one gliding), a light "
     "bulb on a rope"},
};

// Frames for the menu to open the level and the level's opening to settle.
constexpr int FRAMES_TO_THE_LEVEL = 600;
constexpr int SETTLING_FRAMES = 120;

// The game launched into a level on the level's device.
class LevelRun {
public:
  explicit LevelRun(const ShippedLevel& level) : run_(options(level)) {}

  // The level's scene once the level screen is active, or null.
  GameScene* openLevel() {
    if (!run_.launched() || KVBRootController::sharedRootController() == nullptr) return nullptr;
    KVBRootController& root = *KVBRootController::sharedRootController();
    for (int i = 0; i < FRAMES_TO_THE_LEVEL; ++i) {
      auto* screen = dynamic_cast<GameController*>(root.getChild(ROOT_CHILD_GAME));
      if (root.activeChildID() == ROOT_CHILD_GAME && screen != nullptr &&
          screen->controllerState() == CONTROLLER_ACTIVE && screen->scene() != nullptr) {
        for (int k = 0; k < SETTLING_FRAMES; ++k) frame(screen->scene());
        return screen->scene();
      }
      run_.frame();
    }
    return nullptr;
  }

  // One whole frame; the pumps blow now and then, as a player taps them.
  void frame(GameScene* scene) {
    if (++frames_ % 30 == 0 && scene->pumps) {
      for (Object* object : *scene->pumps) static_cast<Pump*>(object)->pumpTouchTimer = 0.05f;
    }
    run_.frame();
  }

private:
  static LaunchOptions options(const ShippedLevel& level) {
    LaunchOptions options;
    options.device = DeviceProfile::find(level.device);
    options.levelPack = level.box;
    options.levelNumber = level.level;
    return options;
  }

  GameRun run_;
  int frames_ = 0;
};

void BM_LevelFrame(benchmark::State& state) {
  const ShippedLevel& level = LEVELS[state.range(0)];
  state.SetLabel(level.label);
  LevelRun run(level);
  GameScene* scene = run.openLevel();
  if (scene == nullptr) {
    state.SkipWithError("the level screen did not open");
    return;
  }
  timeFramesAgainstTheAnchor(state, *DeviceProfile::find(level.device), [&] { run.frame(scene); });
}
BENCHMARK(BM_LevelFrame)
    ->DenseRange(0, static_cast<int>(std::size(LEVELS)) - 1)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
