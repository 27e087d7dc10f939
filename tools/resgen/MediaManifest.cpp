/*
 * Reads the attributes of a <sound> or <movie> element into plain entries and checks their ranges.
 * The small parsers turn text into values, and readAttribute joins them to the caller's finder and
 * mistake reporter. A mistake is reported but does not stop the reading, so one pass can report
 * several for the same element. The entry is stored even then, which means a caller must look at
 * the reported mistakes before using it.
 */
#include "resgen/MediaManifest.h"

#include <array>
#include <filesystem>
#include <utility>

#include "resgen/ManifestValues.h"

namespace resgen {

namespace {

// Looks the text up by exact, case-sensitive comparison; an unknown name leaves `value` as it was.
template <typename T, std::size_t N>
bool parseName(const std::string& text, const std::array<std::pair<const char*, T>, N>& names,
               T& value) {
  for (const auto& [name, named] : names) {
    if (text == name) {
      value = named;
      return true;
    }
  }
  return false;
}

bool parseEncoding(const std::string& text, SoundEncoding& value) {
  static constexpr std::array<std::pair<const char*, SoundEncoding>, 5> names{{
      {"pcm16", SoundEncoding::Pcm16},
      {"pcm16be", SoundEncoding::Pcm16Be},
      {"pcm8", SoundEncoding::Pcm8},
      {"ima4", SoundEncoding::Ima4},
      {"wav", SoundEncoding::Wav},
  }};
  return parseName(text, names, value);
}

bool parseWave(const std::string& text, Waveform& value) {
  static constexpr std::array<std::pair<const char*, Waveform>, 4> names{{
      {"sine", Waveform::Sine},
      {"square", Waveform::Square},
      {"triangle", Waveform::Triangle},
      {"noise", Waveform::Noise},
  }};
  return parseName(text, names, value);
}

// Collects into a local list first, so a refused item leaves the old notes in place: "440, 0"
// changes nothing, because a frequency must be above 0.
bool parseNotes(const std::string& text, std::vector<int>& value) {
  std::vector<int> notes;
  for (const std::string& item : splitList(text)) {
    int note = 0;
    if (!parseValue(item, note) || note <= 0) return false;
    notes.push_back(note);
  }
  if (notes.empty()) return false;
  value = notes;
  return true;
}

// Goes through the general colour parser, so "#rrggbbaa" is accepted too and its alpha is dropped.
bool parseColour(const std::string& text, RgbColour& value) {
  Colour colour;
  if (!parseValue(text, colour)) return false;
  value = RgbColour{colour.r, colour.g, colour.b};
  return true;
}

// One item of a frame list: "#rrggbb" or "#rrggbb/#rrggbb", then "*count".
bool parseFrames(const std::string& item, MovieFrames& frames) {
  const std::size_t star = item.find('*');
  // Without a star, find gives npos and substr takes the whole item. "#ff0000/#0000ff*12" splits
  // into the colours "#ff0000/#0000ff" and a count of 12.
  const std::string colours = item.substr(0, star);
  if (star != std::string::npos &&
      (!parseValue(item.substr(star + 1), frames.count) || frames.count < 1)) {
    return false;
  }
  const std::size_t slash = colours.find('/');
  if (!parseColour(colours.substr(0, slash), frames.left)) return false;
  // A single colour fills both halves; the right one is replaced only when a slash follows.
  frames.right = frames.left;
  return slash == std::string::npos || parseColour(colours.substr(slash + 1), frames.right);
}

// One item of a frame list drawn from art: a picture id, then "*count".
bool parseArtFrames(const std::string& item, MovieFrames& frames) {
  const std::size_t star = item.find('*');
  frames.art = item.substr(0, star);
  // Without a star the count stays at its default of 1; a written count must be at least 1.
  if (star != std::string::npos &&
      (!parseValue(item.substr(star + 1), frames.count) || frames.count < 1)) {
    return false;
  }
  return !frames.art.empty();
}

// Applies `parseItem` to the items in order and keeps that order as the playing order. One refused
// item refuses the whole list before `value` is touched; a list without items is refused too.
template <typename ParseItem>
bool parseRuns(const std::string& text, std::vector<MovieFrames>& value, ParseItem parseItem) {
  std::vector<MovieFrames> runs;
  for (const std::string& item : splitList(text)) {
    MovieFrames frames;
    if (!parseItem(item, frames)) return false;
    runs.push_back(frames);
  }
  value = runs;
  return !runs.empty();
}

bool parseFrameList(const std::string& text, std::vector<MovieFrames>& value) {
  return parseRuns(text, value, parseFrames);
}

bool parseArtFrameList(const std::string& text, std::vector<MovieFrames>& value) {
  return parseRuns(text, value, parseArtFrames);
}

// Reads attribute `name` with `parse`, reporting a value it refuses.
template <typename T, typename Parse>
void readAttribute(const AttributeFinder& find, const MistakeReporter& fail, const char* name,
                   T& value, Parse parse) {
  // An absent attribute is no mistake: the value keeps what the caller put there, so defaults must
  // be set before this call.
  const std::string* text = find(name);
  if (text != nullptr && !parse(*text, value)) {
    fail(std::string("bad value \"") + *text + "\" for " + name);
  }
}

bool parseInt(const std::string& text, int& value) { return parseValue(text, value); }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string readFile(const AttributeFinder& find, const MistakeReporter& fail,
                     const std::string& element) {
  const std::string* file = find("file");
  if (file == nullptr || file->empty()) {
    // Reports the missing name but lets the caller carry on with an empty one, so the element's
    // other attributes are still checked.
    fail("<" + element + "> needs a file name");
    return "";
  }
  return *file;
}

void readSound(const AttributeFinder& find, MediaManifest& into, const MistakeReporter& fail) {
  SoundEntry sound;
  sound.file = readFile(find, fail, "sound");
  // The name only sets the default, so this must come before the encoding attribute is read:
  // "a.wav" with encoding "ima4" ends up as Ima4.
  sound.encoding = endsWith(sound.file, ".wav") ? SoundEncoding::Wav : SoundEncoding::Pcm16;
  readAttribute(find, fail, "encoding", sound.encoding, parseEncoding);
  readAttribute(find, fail, "rate", sound.rate, parseInt);
  readAttribute(find, fail, "channels", sound.channels, parseInt);
  readAttribute(find, fail, "ms", sound.milliseconds, parseInt);
  readAttribute(find, fail, "wave", sound.wave, parseWave);
  readAttribute(find, fail, "notes", sound.notes, parseNotes);
  readAttribute(find, fail, "endPitch", sound.endPitch, parseInt);
  readAttribute(find, fail, "volume", sound.volume, parseInt);
  // The range checks see the final values, defaults included. Text that is not a number leaves the
  // default standing, so rate "fast" is reported once as a bad value and not again as out of
  // range.
  if (sound.channels < 1 || sound.channels > 2) fail("a sound has 1 or 2 channels");
  if (sound.rate < 8000 || sound.rate > 96000) fail("a sound's rate is 8000 to 96000 Hz");
  if (sound.milliseconds < 1 || sound.milliseconds > 60000) fail("a sound lasts 1 ms to 60 s");
  if (sound.volume < 0 || sound.volume > 100) fail("a sound's volume is 0 to 100 percent");
  // Stored even after a mistake, because readMediaElement then writes the source and line into the
  // last entry.
  into.sounds.push_back(sound);
}

void readMovie(const AttributeFinder& find, const std::string& source, MediaManifest& into,
               const MistakeReporter& fail) {
  MovieEntry movie;
  movie.file = readFile(find, fail, "movie");
  readAttribute(find, fail, "width", movie.width, parseInt);
  readAttribute(find, fail, "height", movie.height, parseInt);
  readAttribute(find, fail, "fps", movie.fps, parseInt);
  readAttribute(find, fail, "tone", movie.tone, parseInt);
  readAttribute(find, fail, "notes", movie.notes, parseNotes);
  readAttribute(find, fail, "wave", movie.wave, parseWave);
  // The art attribute decides how the frame list is read: as picture ids when it is there, as
  // colours when not. With the manifest "res/media.xml", the art "../art/a.svg" becomes
  // "art/a.svg"; this works on the path text alone, without looking at the disk.
  if (const std::string* art = find("art")) {
    // Art files are named from the manifest's own folder.
    movie.art = (std::filesystem::path(source).parent_path() / *art).lexically_normal().string();
    readAttribute(find, fail, "frames", movie.frames, parseArtFrameList);
  } else {
    readAttribute(find, fail, "frames", movie.frames, parseFrameList);
  }
  // MPEG-4 video wants even sizes; the halves of a split frame then meet on a
  // chroma boundary.
  if (movie.width < 16 || movie.height < 16 || movie.width > 1920 || movie.height > 1080 ||
      movie.width % 4 != 0 || movie.height % 2 != 0) {
    fail("a movie is 16 to 1920 x 16 to 1080 pixels, its width a multiple of 4, its height even");
  }
  if (movie.fps < 1 || movie.fps > 60) fail("a movie has 1 to 60 frames a second");
  if (movie.tone < 0 || movie.tone > 10000) fail("a movie's tone is 0 to 10000 Hz");
  // readAttribute says nothing about an absent attribute, and frames have no usable default, so
  // their absence is checked here. A list that is present but bad has already been reported.
  if (find("frames") == nullptr) fail("<movie> needs its frames");
  into.movies.push_back(movie);
}

}  // namespace

bool isMediaElement(const std::string& name) { return name == "sound" || name == "movie"; }

void readMediaElement(const std::string& name, const AttributeFinder& find,
                      const std::string& source, int line, MediaManifest& into,
                      const MistakeReporter& fail) {
  if (name == "sound") {
    readSound(find, into, fail);
    // back() is the entry just read, since readSound adds one on every path; an early return there
    // would mark the wrong entry or find an empty list.
    into.sounds.back().source = source;
    into.sounds.back().line = line;
  } else if (name == "movie") {
    readMovie(find, source, into, fail);
    into.movies.back().source = source;
    into.movies.back().line = line;
  }
}

}  // namespace resgen
