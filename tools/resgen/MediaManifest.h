#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sounds and movies a manifest asks the generator to synthesise, as
// plain data.

namespace resgen {

// How a sound file is stored.
enum class SoundEncoding {
  Pcm16,    // CAF, 16-bit little-endian PCM
  Pcm16Be,  // CAF, 16-bit big-endian PCM
  Pcm8,     // CAF, 8-bit signed PCM
  Ima4,     // CAF, IMA4 ADPCM
  Wav,      // RIFF WAVE, 16-bit PCM (written by libsndfile)
};

enum class Waveform { Sine, Square, Triangle, Noise };

// A <sound>: notes of one waveform, each with a short attack and release.
// A stereo sound plays the same notes a fifth higher on the right.
struct SoundEntry {
  std::string file;
  SoundEncoding encoding = SoundEncoding::Pcm16;
  int rate = 22050;
  int channels = 1;
  int milliseconds = 250;  // the whole sound
  Waveform wave = Waveform::Sine;
  std::vector<int> notes{440};  // frequencies in Hz, equal lengths, in order
  int endPitch = 0;             // > 0: each note slides to this frequency
  int volume = 80;              // percent of full scale
  std::string source;
  int line = 0;
};

struct RgbColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const RgbColour&) const = default;
};

// A run of identical movie frames: one colour, or one colour on the left
// half and another on the right; or, in a movie drawn from art, the picture
// with that id in the movie's art file.
struct MovieFrames {
  RgbColour left;
  RgbColour right;
  std::string art;
  int count = 1;
};

// A <movie>: JPEG pictures in a QuickTime file, with a mono 16-bit PCM sound
// track: a tone (none when the tone is 0), or a tune of notes.
struct MovieEntry {
  std::string file;
  int width = 96;
  int height = 64;
  int fps = 10;
  int tone = 440;  // Hz
  // The tune played instead of the tone: frequencies in Hz, equal lengths
  // over the whole movie, in this waveform.
  std::vector<int> notes;
  Waveform wave = Waveform::Sine;
  // The SVG file (SvgArt) whose pictures are the frames, as a path; empty
  // for frames of colours. Each frame is its picture drawn at the movie's
  // size, one unit a pixel.
  std::string art;
  std::vector<MovieFrames> frames;
  std::string source;
  int line = 0;
};

struct MediaManifest {
  std::vector<SoundEntry> sounds;
  std::vector<MovieEntry> movies;
};

using AttributeFinder = std::function<const std::string*(const std::string&)>;
using MistakeReporter = std::function<void(const std::string&)>;

// Whether the element is one of these readers'.
bool isMediaElement(const std::string& name);
// Reads a <sound> or <movie> element's attributes through `find` (null for
// an absent attribute) into `into`; mistakes go to `fail`. `source` and
// `line` say where the element is, for later messages.
void readMediaElement(const std::string& name, const AttributeFinder& find,
                      const std::string& source, int line, MediaManifest& into,
                      const MistakeReporter& fail);

}  // namespace resgen
