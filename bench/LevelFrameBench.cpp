// A whole frame of the game in a level, as a player's machine runs it: the
// clock, the level screen's step (the scene and its heads-up display), its
// drawing and the presentation, on the retina phone, through Mesa's software
// renderer on two threads (BenchMain), each frame finished (under the offscreen driver a
// swap alone renders nothing). The levels are the busiest the game ships.
// "cpu_ms_all_threads" is a frame's CPU time in every thread of the process
// (on two cores, a frame takes at least half of it). "draw_calls" counts one frame's draw calls,
// recorded through the GL recorder at the end of the run.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "bench/support/BenchFolders.h"
#include "classes/app/KVBApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Pump.h"
#include "classes/play/GameController.h"
#include "classes/root/KVBRootController.h"
#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/gl/GLBackend.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

struct ShippedLevel {
  int box;    // counted from 1, as --level takes it
  int level;  // counted from 1
  const char* label;
};
constexpr ShippedLevel LEVELS[] = {
    {5, 25, "5_25: four ropes on two halves, spikes, stars"},
    {1, 23, "1_23: four ropes and a grab, spikes, stars"},
    {7, 11, "7_11: three ropes, pumps blowing, bouncers, stars"},
};

// Frames for the menu to open the level and the level's opening to settle.
constexpr int FRAMES_TO_THE_LEVEL = 600;
constexpr int SETTLING_FRAMES = 120;

// The game over the generated resources.
class BenchGame : public KVBApp {
public:
  Ref<ResourceMgr> createResourceMgr() override {
    ResourceMgr::setResourceFolder(BenchFolders::resources());
    return KVBApp::createResourceMgr();
  }
};

// The game launched into a level on the retina phone, every frame a fixed
// step; the process-wide device values are put back when it goes.
class LevelRun {
public:
  explicit LevelRun(const ShippedLevel& level) : app_(create<BenchGame>()) {
    LaunchOptions options;
    options.device = DeviceProfile::find("retina");
    options.fixedStep = true;
    options.levelPack = level.box;
    options.levelNumber = level.level;
    host_ = std::make_unique<ApplicationHost>(options);
    launched_ = host_->launch(*app_);
  }
  ~LevelRun() {
    app_.reset();
    host_.reset();
    ResourceMgr::setResourceFolder("");
    IS_IPAD = IS_RETINA = IS_TALL_SCREEN = false;
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  // The level's scene once the level screen is active, or null.
  GameScene* openLevel() {
    if (!launched_ || KVBRootController::sharedRootController() == nullptr) return nullptr;
    KVBRootController& root = *KVBRootController::sharedRootController();
    for (int i = 0; i < FRAMES_TO_THE_LEVEL; ++i) {
      auto* screen = dynamic_cast<GameController*>(root.getChild(ROOT_CHILD_GAME));
      if (root.activeChildID() == ROOT_CHILD_GAME && screen != nullptr &&
          screen->controllerState() == CONTROLLER_ACTIVE && screen->scene() != nullptr) {
        for (int k = 0; k < SETTLING_FRAMES; ++k) frame(screen->scene());
        return screen->scene();
      }
      host_->runFrame();
    }
    return nullptr;
  }

  // One whole frame, finished; the pumps blow now and then, as a player
  // taps them.
  void frame(GameScene* scene) {
    if (++frames_ % 30 == 0 && scene->pumps) {
      for (Object* object : *scene->pumps) static_cast<Pump*>(object)->pumpTouchTimer = 0.05f;
    }
    host_->runFrame();
    gl().finish();
  }

private:
  Ref<BenchGame> app_;
  std::unique_ptr<ApplicationHost> host_;
  bool launched_ = false;
  int frames_ = 0;
};

// CPU time of the whole process, the renderer's threads included: less
// swayed by other work on the machine than the wall clock.
double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_LevelFrameRetina(benchmark::State& state) {
  const ShippedLevel& level = LEVELS[state.range(0)];
  state.SetLabel(level.label);
  LevelRun run(level);
  GameScene* scene = run.openLevel();
  if (scene == nullptr) {
    state.SkipWithError("the level screen did not open");
    return;
  }
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) run.frame(scene);
  state.counters["cpu_ms_all_threads"] = benchmark::Counter(
      (processCpuSeconds() - cpuBefore) * 1000, benchmark::Counter::kAvgIterations);
  GLRecorder recorder;
  {
    ScopedGL recording(recorder);
    run.frame(scene);
  }
  state.counters["draw_calls"] = recorder.drawCalls();
}
BENCHMARK(BM_LevelFrameRetina)
    ->DenseRange(0, static_cast<int>(std::size(LEVELS)) - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
