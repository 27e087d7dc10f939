// The root controller's frame loop: the cost of a frame with an empty view.
// (The time from launch to the first presented frame is measured on whole
// processes, in WholeProcessBench.)

#include <benchmark/benchmark.h>

#include "platform/DeviceProfile.h"
#include "platform/LaunchOptions.h"
#include "platform/gl/GLBackend.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/app/ApplicationHost.h"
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

// Activates the empty screen right after launch.
class BenchApp : public Application {
public:
  void applicationDidFinishLaunching(ApplicationHost& host) override {
    Application::applicationDidFinishLaunching(host);
    if (RootController* root = sharedRootController()) {
      root->addChildWithID(create<EmptyScreen>(root), 0);
      root->activateChild(0);
    }
  }
};

constexpr const char* DEVICES[] = {"phone", "retina"};

LaunchOptions onDevice(const char* name) {
  LaunchOptions options;
  options.device = DeviceProfile::find(name);
  options.fixedStep = true;
  return options;
}

// Clock, update, drawing of an empty view, the matrix push and pop, and the
// presentation, finished (under the offscreen driver a swap alone renders
// nothing, so the frame is finished before the next one). On the retina
// phone it is the floor of a level's frame (LevelFrameBench).
void BM_FrameOfAnEmptyView(benchmark::State& state) {
  const char* device = DEVICES[state.range(0)];
  state.SetLabel(device);
  ApplicationHost host(onDevice(device));
  Ref<BenchApp> app = create<BenchApp>();
  if (!host.launch(*app)) {
    state.SkipWithError(host.launchError().c_str());
    return;
  }
  RootController* root = Application::sharedRootController();
  for (auto _ : state) {
    host.clock().advance(ApplicationHost::kRefreshSeconds);
    root->operateCurrentMVC();
    gl().finish();
  }
}
BENCHMARK(BM_FrameOfAnEmptyView)->DenseRange(0, 1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
