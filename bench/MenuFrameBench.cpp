// The main menu's steady frame, as a player's machine runs it: the game
// launched on a device for a later start (the first, with its intro movie,
// run before in the same data folder), its menu faded in (frame 31 on), then
// each whole frame (the wallpaper with its turning vignette, the logo, the
// buttons, the hand's hint now and then) against the anchor's frame on a
// screen of the same size (see LevelFrameBench for the counters).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/GameRun.h"
#include "platform/DeviceProfile.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* DEVICES[] = {"retina", "retina-tablet", "phone", "tall", "tablet"};
// The menu has faded in by frame 30 (at the fixed step).
constexpr int FRAMES_TO_THE_MENU = 31;
// A first start runs a few frames: enough to count the session.
constexpr int FIRST_START_FRAMES = 10;

void BM_MenuFrame(benchmark::State& state) {
  const char* name = DEVICES[state.range(0)];
  state.SetLabel(name);
  const TempDir data;
  LaunchOptions options;
  options.device = DeviceProfile::find(name);
  options.dataDir = data.path();
  {
    GameRun first(options);
    for (int i = 0; i < FIRST_START_FRAMES; ++i) first.frame();
  }
  GameRun run(options);
  if (!run.launched()) {
    state.SkipWithError("the game did not launch");
    return;
  }
  for (int i = 0; i < FRAMES_TO_THE_MENU; ++i) run.frame();
  timeFramesAgainstTheAnchor(state, *options.device, [&] { run.frame(); });
}
BENCHMARK(BM_MenuFrame)
    ->DenseRange(0, static_cast<int>(std::size(DEVICES)) - 1)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
