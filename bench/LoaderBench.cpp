#include <benchmark/benchmark.h>

#include <string>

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

// One GET of a 50 KB feed over loopback, from the call to load() until the
// delegate has been told on the main thread: the worker thread's transfer
// and the hand-over through the main thread's queue. Requests run one after
// another on one loader, as a screen loads its feeds.
void BM_LoaderSequentialGet(benchmark::State& state) {
  LoopbackServer server;
  server.serve("/feed.xml", LoopbackReply::with(200, std::string(CountingDelegate::kFeedBytes, 'f')));
  const std::string url = server.url("/feed.xml");
  CountingDelegate delegate;
  Ref<Loader> loader = create<Loader>();
  loader->setLoaderDelegate(&delegate);
  for (auto _ : state) {
    const int before = delegate.finished;
    loader->load(url);
    if (!drainMainThreadUntil([&] { return delegate.finished > before; })) {
      state.SkipWithError("no answer within 5 s");
      break;
    }
  }
  if (!delegate.ok) state.SkipWithError("a load failed");
}
BENCHMARK(BM_LoaderSequentialGet)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
