/*
 * Turns a sound entry into 16-bit samples, computing one whole channel at a time and then
 * interleaving them. Within a channel the phase runs on from note to note, while the envelope
 * starts afresh with each note. Channels after the first play the same notes at a higher pitch.
 * They share one noise generator, so the order in which channels are made decides their noise.
 */
#include "resgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace resgen {

namespace {

constexpr double kAttackSeconds = 0.005;
constexpr double kReleaseShare = 0.25;  // of each note, fading out linearly
constexpr double kFifth = 1.5;          // the right channel's interval

// A small fixed generator, so noise is the same on every run.
class NoiseSource {
public:
  // Seeds that differ only in the lowest bit give the same noise.
  explicit NoiseSource(std::uint32_t seed) : state_(seed | 1u) {}
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits give 0 up to just under 2, so the result lies in -1 to just under 1.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

private:
  std::uint32_t state_;
};

std::uint32_t seedOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}

// One period of the waveform at phase 0..1.
double waveAt(Waveform wave, double phase, NoiseSource& noise) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(2 * std::numbers::pi * phase);
    case Waveform::Square:
      return phase < 0.5 ? 0.6 : -0.6;  // quieter: squares sound loud
    case Waveform::Triangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Waveform::Noise:
      return noise.next();
  }
  return 0;
}

double envelope(double t, double length) {
  const double attack = std::min(1.0, t / kAttackSeconds);
  const double releaseStart = length * (1 - kReleaseShare);
  // For a 0.4 s note the fade starts at 0.3 s and is at half at 0.35 s.
  const double release =
      t < releaseStart ? 1.0 : std::max(0.0, (length - t) / (length - releaseStart));
  return attack * release;
}

// One channel of the sound; `ratio` scales every pitch.
std::vector<double> synthesizeChannel(const SoundEntry& sound, double ratio, NoiseSource& noise) {
  const std::size_t frames = static_cast<std::size_t>(sound.rate) * sound.milliseconds / 1000;
  // At least 1, since the loop divides by it; the entry must have a note.
  const std::size_t noteFrames = std::max<std::size_t>(1, frames / sound.notes.size());
  std::vector<double> out(frames);
  double phase = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // Frames left over by the division stay with the last note: with 11 frames and 3 notes, frame
    // 10 is frame 4 of note 2, past its 3 frames, where the envelope is 0.
    const std::size_t note = std::min(i / noteFrames, sound.notes.size() - 1);
    const std::size_t inNote = i - note * noteFrames;
    const double progress = static_cast<double>(inNote) / static_cast<double>(noteFrames);
    const double start = sound.notes[note];
    const double pitch = sound.endPitch > 0 ? start + (sound.endPitch - start) * progress : start;
    out[i] =
        waveAt(sound.wave, phase, noise) * envelope(static_cast<double>(inNote) / sound.rate,
                                                    static_cast<double>(noteFrames) / sound.rate);
    // Adding up steps, instead of computing the phase from the time, keeps the wave from jumping
    // when the pitch changes.
    phase += pitch * ratio / sound.rate;
    phase -= std::floor(phase);
  }
  return out;
}

}  // namespace

std::vector<std::int16_t> synthesizeSound(const SoundEntry& sound) {
  NoiseSource noise(seedOf(sound.file));
  std::vector<std::vector<double>> channels;
  for (int c = 0; c < sound.channels; ++c) {
    channels.push_back(synthesizeChannel(sound, c == 0 ? 1.0 : kFifth, noise));
  }
  const double scale = 32767.0 * sound.volume / 100.0;
  std::vector<std::int16_t> samples;
  samples.reserve(channels[0].size() * channels.size());
  for (std::size_t i = 0; i < channels[0].size(); ++i) {
    for (const std::vector<double>& channel : channels) {
      samples.push_back(
          static_cast<std::int16_t>(std::lround(std::clamp(channel[i], -1.0, 1.0) * scale)));
    }
  }
  return samples;
}

}  // namespace resgen
