// A whole frame of the game in a level, as a player's machine runs it: the
// clock, the level screen's step (the scene and its heads-up display), its
// drawing and the presentation, through Mesa's software renderer on two
// threads (BenchMain), each frame finished (under the offscreen driver a
// swap alone renders nothing). The levels are the busiest the game ships:
// the night levels, and a day level with four ropes.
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

#include "bench/support/BenchFolders.h"
#include "bench/support/FullScreenFill.h"
#include "bench/support/PairedTiming.h"
#include "classes/app/KVBApp.h"
#include "classes/level/GameScene.h"
#include "classes/level/objects/Pump.h"
#include "classes/play/GameController.h"
#include "classes/root/KVBRootController.h"
#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/Window.h"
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
  const char* device;
  const char* label;
};
constexpr ShippedLevel LEVELS[] = {
    {17, 24, "retina", "17_24 retina: night, light bulbs"},
    {14, 20, "retina", "14_20 retina: night, lanterns"},
    {15, 12, "retina", "15_12 retina: night, rockets"},
    {17, 23, "retina", "17_23 retina: night"},
    {17, 24, "retina-tablet", "17_24 retina tablet: night, light bulbs"},
    {14, 20, "retina-tablet", "14_20 retina tablet: night, lanterns"},
    {1, 23, "retina", "1_23 retina: day, four ropes and a grab"},
    {5, 25, "retina", "5_25 retina: four ropes on two halves"},
    {7, 11, "retina", "7_11 retina: pumps blowing, bouncers"},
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

// The game launched into a level on the level's device, every frame a fixed
// step; the process-wide device values are put back when it goes.
class LevelRun {
public:
  explicit LevelRun(const ShippedLevel& level) : app_(create<BenchGame>()) {
    LaunchOptions options;
    options.device = DeviceProfile::find(level.device);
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
    app_->window()->makeCurrent();  // the anchor's context was current
    host_->runFrame();
    gl().finish();
  }

private:
  Ref<BenchGame> app_;
  std::unique_ptr<ApplicationHost> host_;
  bool launched_ = false;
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
  const DeviceProfile* device = DeviceProfile::find(level.device);
  FullScreenFill anchor(device->width, device->height);
  if (!anchor.ready()) {
    state.SkipWithError(anchor.error().c_str());
    return;
  }
  timeAgainstReference(
      state, [&] { run.frame(scene); }, [&] { anchor.frame(); });
  GLRecorder recorder;
  {
    ScopedGL recording(recorder);
    run.frame(scene);
  }
  state.counters["draw_calls"] = recorder.drawCalls();
}
BENCHMARK(BM_LevelFrame)
    ->DenseRange(0, static_cast<int>(std::size(LEVELS)) - 1)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
