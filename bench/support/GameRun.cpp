/*
 * Runs the game inside the benchmark process and times its frames against a plain full-screen
 * picture. GameRun makes the app with a chosen resource folder, launches it through a host and
 * steps it one frame at a time. The resource folder and device flags are process-wide, so the
 * destructor sets them again for the next run.
 */
#include "bench/support/GameRun.h"

#include <utility>

#include "bench/support/BenchFolders.h"
#include "bench/support/FullScreenFill.h"
#include "bench/support/PairedTiming.h"
#include "platform/Window.h"
#include "platform/gl/GLBackend.h"
#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/ResourceMgr.h"

namespace {

// The game, its resources read from `folder`.
class BenchGame : public KVBApp {
public:
  explicit BenchGame(std::string folder) : folder_(std::move(folder)) {}
  Ref<ResourceMgr> createResourceMgr() override {
    // Set before the base class makes the manager, so that the folder is in place from the start.
    ResourceMgr::setResourceFolder(folder_);
    return KVBApp::createResourceMgr();
  }

private:
  std::string folder_;
};

}  // namespace

GameRun::GameRun(LaunchOptions options)
    : app_(create<BenchGame>(options.resources.empty() ? BenchFolders::resources()
                                                       : options.resources)) {
  // The options must be complete here, as the next line moves them into the host.
  options.fixedStep = true;
  host_ = std::make_unique<ApplicationHost>(std::move(options));
  launched_ = host_->launch(*app_);
}

GameRun::~GameRun() {
  // Members are destroyed in reverse order of declaration, which would take the host first; the
  // explicit resets release the game before it.
  app_.reset();
  host_.reset();
  ResourceMgr::setResourceFolder("");
  IS_IPAD = IS_RETINA = IS_TALL_SCREEN = false;
}

void GameRun::frame() {
  app_->window()->makeCurrent();  // another program's context may be current
  host_->runFrame();
  gl().finish();
}

void timeFramesAgainstTheAnchor(benchmark::State& state, const DeviceProfile& device,
                                const std::function<void()>& frame) {
  FullScreenFill anchor(device.width, device.height);
  if (!anchor.ready()) {
    state.SkipWithError(anchor.error().c_str());
    return;
  }
  timeAgainstReference(state, frame, [&] { anchor.frame(); });
  // The draw calls are counted on an extra frame after the timing, so recording adds nothing to
  // the measured times.
  GLRecorder recorder;
  {
    ScopedGL recording(recorder);
    frame();
  }
  state.counters["draw_calls"] = recorder.drawCalls();
}
