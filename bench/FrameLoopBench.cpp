// The root controller's frame loop: its own cost per frame with an empty view,
// and the time from launch to the first presented frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/Paths.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/app/RootController.h"
#include "tillerkit/app/ViewController.h"
#include "tillerkit/visual/View.h"

namespace {

// Shows an empty view from its activation on.
class EmptyScreen : public ViewController {
public:
  explicit EmptyScreen(ViewController* parent) : ViewController(parent) {
    addViewWithID(create<View>(), 0);
  }
  void activate() override {
    ViewController::activate();
    showView(0);
  }
};

// Activates the empty screen right after launch; without a canvas when asked,
// so frames are drawn but never presented.
class BenchApp : public Application {
public:
  explicit BenchApp(bool withCanvas) : withCanvas_(withCanvas) {}
  Ref<GLCanvas> createCanvas() override {
    return withCanvas_ ? Application::createCanvas() : nullptr;
  }
  void applicationDidFinishLaunching(ApplicationHost& host) override {
    Application::applicationDidFinishLaunching(host);
    if (RootController* root = sharedRootController()) {
      root->addChildWithID(create<EmptyScreen>(root), 0);
      root->activateChild(0);
    }
  }

private:
  bool withCanvas_;
};

// Headless unless a driver was chosen, with a data folder of its own.
void prepareProcess() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static const std::string dataDir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "gulpo-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
  }();
  Paths::setDataDir(dataDir);
}

LaunchOptions phone() {
  LaunchOptions options;
  options.device = DeviceProfile::find("phone");
  options.fixedStep = true;
  return options;
}

// Clock, update, drawing of an empty view, the matrix push and pop: one frame
// of the loop without presenting it.
void BM_FrameLoopOwnCostWithAnEmptyView(benchmark::State& state) {
  prepareProcess();
  ApplicationHost host(phone());
  Ref<BenchApp> app = create<BenchApp>(false);
  if (!host.launch(*app)) {
    state.SkipWithError(host.launchError().c_str());
    return;
  }
  RootController* root = Application::sharedRootController();
  for (auto _ : state) {
    host.clock().advance(ApplicationHost::kRefreshSeconds);
    root->operateCurrentMVC();
  }
}
BENCHMARK(BM_FrameLoopOwnCostWithAnEmptyView);

// Launch (settings, preferences, window, canvas, managers, root controller)
// and the first refresh, which draws and presents the empty view.
void BM_StartUpToTheFirstPresentedFrame(benchmark::State& state) {
  prepareProcess();
  for (auto _ : state) {
    ApplicationHost host(phone());
    Ref<BenchApp> app = create<BenchApp>(true);
    if (!host.launch(*app)) {
      state.SkipWithError(host.launchError().c_str());
      return;
    }
    host.runFrame();
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToTheFirstPresentedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
