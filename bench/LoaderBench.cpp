#include <benchmark/benchmark.h>

#include <string>

#include "platform/FrameClock.h"
#include "platform/MainThreadQueue.h"
#include "tests/support/LoopbackServer.h"
#include "tillerkit/net/Loader.h"

namespace {

class CountingDelegate : public LoaderDelegate {
public:
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string&,
                                         bool success) override {
    ++finished;
    ok = ok && success && data != nullptr && data->size() == kFeedBytes;
  }
  static constexpr size_t kFeedBytes = 50 * 1024;
  int finished = 0;
  bool ok = true;
};

// Frames of 1/60 s, each draining the main thread's queue once, as the game's
// loop does, until `done` or 5 s have gone by; the number of frames, or -1.
template <typename Done>
int framesUntil(FrameClock& frames, Done done) {
  constexpr int kMostFrames = 300;
  for (int frame = 1; frame <= kMostFrames; ++frame) {
    frames.nextFrame();
    MainThreadQueue::shared().drain();
    if (done()) return frame;
  }
  return -1;
}

// One GET of a 50 KB feed over loopback, from the call to load() until the
// delegate has been told on the main thread: the worker thread's transfer
// and the hand-over, which the main thread picks up at its next frame.
// Requests run one after another on one loader, as a screen loads its feeds.
void BM_LoaderSequentialGet(benchmark::State& state) {
  LoopbackServer server;
  server.serve("/feed.xml",
               LoopbackReply::with(200, std::string(CountingDelegate::kFeedBytes, 'f')));
  const std::string url = server.url("/feed.xml");
  CountingDelegate delegate;
  Ref<Loader> loader = create<Loader>();
  loader->setLoaderDelegate(&delegate);
  FrameClock frames(false);
  double frameCount = 0;
  for (auto _ : state) {
    const int before = delegate.finished;
    loader->load(url);
    const int waited = framesUntil(frames, [&] { return delegate.finished > before; });
    if (waited < 0) {
      state.SkipWithError("no answer within 5 s");
      break;
    }
    frameCount += waited;
  }
  if (!delegate.ok) state.SkipWithError("a load failed");
  state.counters["frames"] = benchmark::Counter(frameCount, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoaderSequentialGet)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
