#include "tillerkit/media/MovieAudio.h"

namespace {

// About 1.5 s of sound in the usual pieces of 1024 samples at 44.1 kHz.
constexpr std::size_t kMaxBuffers = 64;

}  // namespace

MovieAudio::MovieAudio(int channels, int rate) {
  source_.open(channels, rate, 0, kMaxBuffers);
}

void MovieAudio::queue(const std::vector<std::int16_t>& samples) {
  if (!source_.valid() || samples.empty()) return;
  source_.reclaimPlayed();
  if (!source_.queue(samples.data(), samples.size())) return;
  keepPlaying();
  alGetError();
}

void MovieAudio::play() {
  playing_ = true;
  source_.play();
}

void MovieAudio::pause() {
  playing_ = false;
  source_.pause();
}

void MovieAudio::keepPlaying() {
  if (playing_) source_.playIfStopped();
}
