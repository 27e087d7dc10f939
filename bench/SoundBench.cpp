// Sound work measured as a fraction of real time: the time decoding or
// streaming a stretch of sound takes over the stretch's own length (counter
// "of_real_time"; 0.01 means a hundredth of the sound's length).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolders.h"
#include "tillerkit/media/AudioStream.h"
#include "tillerkit/media/LoopbackAudio.h"
#include "tillerkit/media/MusicPlayer.h"
#include "tillerkit/media/SoundMgr.h"

namespace {

// A sample file the build generates for the tests.
std::string generatedResource(const std::string& name) {
  return BenchFolders::testResources() + "/" + name;
}

// Times each run of `work` (which handles `secondsPerIteration` of sound)
// and reports the time taken over the sound's length.
template <typename Work>
void measureAgainstRealTime(benchmark::State& state, double secondsPerIteration, Work work) {
  std::chrono::duration<double> spent{0};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    spent += std::chrono::steady_clock::now() - start;
  }
  const double sound = secondsPerIteration * static_cast<double>(state.iterations());
  state.counters["of_real_time"] = sound > 0 ? spent.count() / sound : 0;
}

// Decodes a whole IMA4 effect (2 s of stereo at 22050 Hz) from its file.
void BM_DecodeIMA4Effect(benchmark::State& state) {
  const std::string path = generatedResource("sample_music.caf");
  AudioFileError error = AudioFileError::None;
  std::unique_ptr<AudioStream> probe = AudioStream::open(path, error);
  if (!probe) {
    state.SkipWithError("sample_music.caf is made by the full build");
    return;
  }
  const double seconds = static_cast<double>(probe->frameCount()) / probe->sampleRate();
  std::vector<std::int16_t> samples(probe->frameCount() * probe->channels());
  measureAgainstRealTime(state, seconds, [&] {
    std::unique_ptr<AudioStream> stream = AudioStream::open(path, error);
    benchmark::DoNotOptimize(stream->readFrames(samples.data(), probe->frameCount()));
  });
}
BENCHMARK(BM_DecodeIMA4Effect)->Unit(benchmark::kMicrosecond);

// Streams looped music into OpenAL and mixes it, 50 ms at a time, on a
// loopback device (so the mixing runs as fast as it can).
void BM_StreamMusic(benchmark::State& state) {
  constexpr double kStep = 0.05;
  AudioOutput output = LoopbackAudio::open();
  if (output.device == nullptr) {
    state.SkipWithError("OpenAL has no loopback device");
    return;
  }
  Ref<SoundMgr> sounds = create<SoundMgr>(nullptr, std::move(output));
  MusicPlayer player(generatedResource("sample_music.caf"), -1, MusicPlayer::Streaming::Manual);
  if (!player.ready()) {
    state.SkipWithError("sample_music.caf is made by the full build");
    return;
  }
  player.play();
  measureAgainstRealTime(state, kStep, [&] {
    player.service();
    benchmark::DoNotOptimize(
        LoopbackAudio::render(sounds->device(), static_cast<int>(kStep * LoopbackAudio::kRate)));
  });
}
BENCHMARK(BM_StreamMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
