#include "tillerkit/media/OALSound.h"

#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/media/AudioStream.h"
#include "tillerkit/media/SoundMgr.h"

namespace {

constexpr std::size_t kReadFrames = 16384;

void reportOpenError(AudioFileError error, const std::string& path) {
  switch (error) {
    case AudioFileError::None:
      break;
    case AudioFileError::File:
      reportAssertion("cannot openf file: " + path);
      break;
    case AudioFileError::ByteCount:
      reportAssertion("cannot openf file");
      break;
    case AudioFileError::Format:
      reportAssertion("cannot openf format: " + path);
      break;
  }
}

}  // namespace

OALSound::OALSound(const std::string& path) {
  alGetError();
  alGenBuffers(1, &buffer_);
  if (alGetError() != AL_NO_ERROR) buffer_ = 0;
  if (readFile(path)) giveToOpenAL();
}

OALSound::~OALSound() {
  if (buffer_ != 0) {
    SoundMgr::detachBufferFromChannels(buffer_);
    alDeleteBuffers(1, &buffer_);
    alGetError();
  }
  if (samples_.empty()) reportAssertion("Assert");
}

bool OALSound::readFile(const std::string& path) {
  AudioFileError error = AudioFileError::None;
  std::unique_ptr<AudioStream> stream = AudioStream::open(path, error);
  if (!stream) {
    reportOpenError(error, path);
    return false;
  }
  const int channels = stream->channels();
  format_ = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  freq_ = stream->sampleRate();
  samples_.reserve(static_cast<std::size_t>(stream->frameCount()) * channels);
  std::vector<std::int16_t> chunk(kReadFrames * channels);
  for (std::size_t read; (read = stream->readFrames(chunk.data(), kReadFrames)) > 0;) {
    samples_.insert(samples_.end(), chunk.begin(),
                    chunk.begin() + static_cast<long>(read * channels));
  }
  return true;
}

// OpenAL copies the samples; the sound keeps its own for data().
void OALSound::giveToOpenAL() {
  if (buffer_ == 0 || samples_.empty()) return;
  alBufferData(buffer_, format_, samples_.data(), size(), freq_);
  alGetError();
}

void OALSound::registerResourceLoader() {
  ResourceMgr::registerLoader(RESOURCE_TYPE_SOUND, &OALSound::loadSound);
}

Ref<Object> OALSound::loadSound(ResourceMgr&, const std::string& path, XMLNode*) {
  const std::optional<std::string> full = ResourceMgr::fullPathFromRelativePath(path);
  if (!full) reportAssertion("Assert");
  Ref<OALSound> sound = create<OALSound>(full.value_or(path));
  // Without a sound output, sound is off (said once at start-up): the row
  // loads as a silent sound.
  if (sound->buffer() == 0 && SoundMgr::hasOutput()) {
    reportAssertion("No OpenAL buffer for the sound " + path);
    return nullptr;
  }
  return sound;
}
