/*
 * Loads a whole audio file into one OpenAL buffer. The constructor makes the buffer, has decode()
 * collect the samples and passes them on through giveToOpenAL(); loadSound() does this for the
 * resource manager. Failures leave zeros instead of throwing: buffer_ is 0 without a buffer, size_
 * is 0 without samples.
 */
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
  // OpenAL keeps an error until it is read, so an older one is cleared before the check below.
  alGetError();
  alGenBuffers(1, &buffer_);
  if (alGetError() != AL_NO_ERROR) buffer_ = 0;
  const Decoded pcm = decode(path);
  format_ = pcm.format;
  freq_ = pcm.freq;
  // In bytes, as alBufferData() wants it: 22050 stereo frames are 44100 samples, or 88200 bytes.
  size_ = static_cast<int>(pcm.samples.size() * sizeof(std::int16_t));
  giveToOpenAL(pcm);
}

OALSound::~OALSound() {
  if (buffer_ != 0) {
    // Must come before the delete: OpenAL refuses to delete a buffer that is still attached to a
    // source.
    SoundMgr::detachBufferFromChannels(buffer_);
    alDeleteBuffers(1, &buffer_);
    alGetError();
  }
  if (size_ == 0) reportAssertion("Assert");
}

OALSound::Decoded OALSound::decode(const std::string& path) {
  Decoded pcm;
  AudioFileError error = AudioFileError::None;
  std::unique_ptr<AudioStream> stream = AudioStream::open(path, error);
  if (!stream) {
    reportOpenError(error, path);
    return pcm;
  }
  const int channels = stream->channels();
  pcm.format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  pcm.freq = stream->sampleRate();
  // The frame count only sizes the reservation; the loop reads until the stream gives no more.
  pcm.samples.reserve(static_cast<std::size_t>(stream->frameCount()) * channels);
  std::vector<std::int16_t> chunk(kReadFrames * channels);
  for (std::size_t read; (read = stream->readFrames(chunk.data(), kReadFrames)) > 0;) {
    // The last read may be short. Of 40000 stereo frames the third read gives 7232, so only 14464
    // samples of the chunk are copied.
    pcm.samples.insert(pcm.samples.end(), chunk.begin(),
                       chunk.begin() + static_cast<long>(read * channels));
  }
  return pcm;
}

// OpenAL copies the samples: nothing reads them from the sound afterwards,
// so the caller's decoded copy goes with the constructor.
void OALSound::giveToOpenAL(const Decoded& pcm) {
  if (buffer_ == 0 || pcm.samples.empty()) return;
  alBufferData(buffer_, format_, pcm.samples.data(), size_, freq_);
  alGetError();
}

void OALSound::registerResourceLoader() {
  ResourceMgr::registerLoader(RESOURCE_TYPE_SOUND, &OALSound::loadSound);
}

Ref<Object> OALSound::loadSound(ResourceMgr&, const std::string& path, XMLNode*) {
  const std::optional<std::string> full = ResourceMgr::fullPathFromRelativePath(path);
  if (!full) reportAssertion("Assert");
  // An unresolved path is still tried as given, so a sound object is made either way.
  Ref<OALSound> sound = create<OALSound>(full.value_or(path));
  // Without a sound output, sound is off (said once at start-up): the row
  // loads as a silent sound.
  if (sound->buffer() == 0 && SoundMgr::hasOutput()) {
    reportAssertion("No OpenAL buffer for the sound " + path);
    return nullptr;
  }
  return sound;
}
