/*
 * Opens a sound file with the reader that suits its content, not its name. Files recognised as CAF
 * go to the CAF reader on the stream already open, and the rest are opened again by path through
 * libsndfile. Failure gives null, with `error` telling an unreadable file from an unsupported
 * format.
 */
#include "tillerkit/media/AudioStream.h"

#include <filesystem>
#include <fstream>

#include "tillerkit/media/CAFAudioStream.h"
#include "tillerkit/media/SndfileAudioStream.h"

namespace {

constexpr int kMaxRate = 384000;

std::unique_ptr<AudioStream> openCAF(std::ifstream in, const std::string& path,
                                     AudioFileError& error) {
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  CAFLayout layout;
  error = failed ? AudioFileError::File : readCAFLayout(in, size, layout);
  if (error != AudioFileError::None) return nullptr;
  return std::make_unique<CAFAudioStream>(std::move(in), layout);
}

std::unique_ptr<AudioStream> openWithSndfile(const std::string& path, AudioFileError& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = AudioFileError::File;
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > kMaxRate) {
    // No stream object has taken the handle yet, so it has to be closed here.
    sf_close(file);
    error = AudioFileError::Format;
    return nullptr;
  }
  error = AudioFileError::None;
  return std::make_unique<SndfileAudioStream>(file, info);
}

}  // namespace

std::unique_ptr<AudioStream> AudioStream::open(const std::string& path, AudioFileError& error) {
  std::ifstream in(path, std::ios::binary);
  // Opening a directory as a stream can succeed on Linux, hence the separate check.
  if (!in || std::filesystem::is_directory(path)) {
    error = AudioFileError::File;
    return nullptr;
  }
  if (looksLikeCAF(in)) return openCAF(std::move(in), path, error);
  return openWithSndfile(path, error);
}
