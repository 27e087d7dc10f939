#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "classes/app/KVBApp.h"
#include "platform/LaunchOptions.h"
#include "tillerkit/app/ApplicationHost.h"

// The game over the generated resources, launched in this process as a
// player starts it on a device, every frame a fixed step; the process-wide
// device values are put back when it goes.
class GameRun {
public:
  // `options` name the device, the level to open, the data folder, the
  // resources (the benchmarks' own when empty); the run is always at the
  // fixed step.
  explicit GameRun(LaunchOptions options);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  bool launched() const { return launched_; }
  // One whole frame, finished (under the offscreen driver a swap alone
  // renders nothing).
  void frame();

private:
  Ref<KVBApp> app_;
  std::unique_ptr<ApplicationHost> host_;
  bool launched_ = false;
};

// Times `frame` (the game's whole frame, finished) against the anchor's on a
// screen of `device`'s size, in turns (compareWithReference's counters), and
// counts one more frame's draw calls ("draw_calls").
void timeFramesAgainstTheAnchor(benchmark::State& state, const DeviceProfile& device,
                                const std::function<void()>& frame);
