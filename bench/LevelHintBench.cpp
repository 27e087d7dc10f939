// A played hint's share of a frame: the touches due in one step of a long
// recording, and reading a recording's files (at the start of a level).

#include <benchmark/benchmark.h>

#include "classes/hints/HintArchive.h"
#include "classes/hints/LevelHint.h"

namespace {

constexpr float kStep = 0.016f;
// Five minutes of play with a finger moving in every step.
constexpr int kSteps = 5 * 60 * 60;

Ref<LevelHint> longRecording(int steps = kSteps) {
  Ref<LevelHint> hint = create<LevelHint>(0, 0);
  float time = 0;
  for (int i = 0; i < steps; ++i) {
    time += kStep;
    const int type = i % 30 == 0    ? TOUCH_RECORD_BEGAN
                     : i % 30 == 29 ? TOUCH_RECORD_ENDED
                                    : TOUCH_RECORD_MOVED;
    hint->addTouch(TouchRecord::make(type, 0, time, 1, {static_cast<float>(i % 300), 100}).get());
  }
  hint->process();
  return hint;
}

void BM_HintTouchesOfAStep(benchmark::State& state) {
  Ref<LevelHint> hint = longRecording();
  float time = 0;
  for (auto _ : state) {
    const float start = time;
    time = time > kSteps * kStep ? 0 : time + kStep;
    benchmark::DoNotOptimize(hint->touchesInRange(start, time));
  }
}
BENCHMARK(BM_HintTouchesOfAStep);

// A recording of state.range(0) steps.
void BM_ReadHintFiles(benchmark::State& state) {
  const auto steps = static_cast<int>(state.range(0));
  Ref<LevelHint> hint = longRecording(steps);
  const std::string touches = HintArchive::archiveTouches(hint->touches());
  std::map<int, CandyRecord> frames;
  for (int i = 0; i < steps; ++i) frames[i] = CandyRecord{false, {160, 100.0f + i}, {}, {}};
  const std::string candy = HintArchive::archiveCandyRecords(frames);
  if (!HintArchive::unarchiveTouches(touches)) {
    state.SkipWithError("the reader refuses a recording this long");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(HintArchive::unarchiveTouches(touches));
    benchmark::DoNotOptimize(HintArchive::unarchiveCandyRecords(candy));
  }
  state.counters["bytes"] = static_cast<double>(touches.size() + candy.size());
}
// Ten seconds and half a minute: a longer recording is over the size the
// reader accepts.
BENCHMARK(BM_ReadHintFiles)->Arg(10 * 60)->Arg(30 * 60)->Unit(benchmark::kMillisecond);

}  // namespace
