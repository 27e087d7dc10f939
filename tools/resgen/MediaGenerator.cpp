/*
 * Turns the sounds and movies of a manifest into finished file bytes, held in memory under their
 * file names. An entry is synthesised or encoded first, and its bytes then go through addFile, the
 * one way into the shared map. A failed entry adds a message and the loops go on, so one run
 * reports the mistakes of later entries too.
 */
#include "resgen/MediaGenerator.h"

#include "resgen/CafWriter.h"
#include "resgen/MovieEncoder.h"
#include "resgen/SoundSynth.h"

namespace resgen {

namespace {

std::vector<std::uint8_t> soundFile(const SoundEntry& sound) {
  const std::vector<std::int16_t> samples = synthesizeSound(sound);
  if (sound.encoding == SoundEncoding::Wav) return writeWav(samples, sound.channels, sound.rate);
  return writeCaf(samples, sound.channels, sound.rate, sound.encoding);
}

bool addFile(const std::string& name, std::vector<std::uint8_t> bytes, const std::string& where,
             GeneratedFiles& files, std::vector<std::string>& errors) {
  // Two dots are refused anywhere in the name, so "a..b.wav" fails as well as "../b.wav".
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
    errors.push_back(where + ": the file name \"" + name +
                     "\" must stay inside the resource folder");
  } else if (bytes.empty()) {
    errors.push_back(where + ": could not make " + name);
  } else if (!files.emplace(name, std::move(bytes)).second) {
    // emplace leaves an existing entry as it is, so the first resource to claim a name keeps it.
    errors.push_back(where + ": another resource already writes " + name);
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool generateMedia(const MediaManifest& media, GeneratedFiles& files,
                   std::vector<std::string>& errors) {
  bool made = true;
  for (const SoundEntry& sound : media.sounds) {
    const std::string where = sound.source + ":" + std::to_string(sound.line);
    // addFile stands left of && so that it still runs after an earlier failure.
    made = addFile(sound.file, soundFile(sound), where, files, errors) && made;
  }
  for (const MovieEntry& movie : media.movies) {
    const std::string where = movie.source + ":" + std::to_string(movie.line);
    std::string error;
    std::vector<std::uint8_t> bytes = encodeMovie(movie, error);
    if (bytes.empty() && !error.empty()) {
      errors.push_back(where + ": " + movie.file + ": " + error);
      made = false;
      continue;
    }
    // Empty bytes without an error text also come here, and addFile reports them.
    made = addFile(movie.file, std::move(bytes), where, files, errors) && made;
  }
  return made;
}

}  // namespace resgen
