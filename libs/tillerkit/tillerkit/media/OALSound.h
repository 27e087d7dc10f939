#pragma once

#include <AL/al.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tillerkit/base/Object.h"

class ResourceMgr;
class XMLNode;

// A sound effect: the whole audio of a file decoded to 16-bit PCM and given
// to one OpenAL buffer, which keeps its own copy: the decoded samples are
// freed once the buffer has them. CAF files (integer PCM of 8 or 16 bits in either byte
// order, or IMA4 ADPCM) are read by our own reader and other containers by
// libsndfile; 8-bit and big-endian samples are converted to native 16-bit
// first, so the buffer is always mono or stereo 16-bit.
//
// Sound rows of the resource table (type 2) load into these. A sound may be
// made on the resource loading thread: OpenAL's context is process-wide.
class OALSound : public Object {
 public:
  // Reads the file at the full path `path`. A file that cannot be read is
  // reported and gives a sound without data that plays nothing.
  explicit OALSound(const std::string& path);
  // Takes the sound off every channel that holds its buffer, then deletes it.
  ~OALSound() override;

  // Makes sound rows of the resource table loadable.
  static void registerResourceLoader();
  // The loader of a sound row: `path` is relative to the resource folder. A
  // sound that got no OpenAL buffer (no context) fails the row, reported:
  // it would otherwise stay silent and count as loaded.
  static Ref<Object> loadSound(ResourceMgr& mgr, const std::string& path, XMLNode* info);

  // A file's audio as native 16-bit PCM, the way a sound reads it; empty
  // (format 0) when the file cannot be read, reported.
  struct Decoded {
    int format = 0;  // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16
    int freq = 0;
    std::vector<std::int16_t> samples;
  };
  static Decoded decode(const std::string& path);

  // AL_FORMAT_MONO16 or AL_FORMAT_STEREO16 (0 without data).
  int format() const { return format_; }
  // Bytes of PCM read from the file.
  int size() const { return size_; }
  int freq() const { return freq_; }
  // The OpenAL buffer; 0 when none could be made (no current OpenAL context).
  ALuint buffer() const { return buffer_; }

  // Set by the sound manager before each play.
  bool looped = false;
  // A replay of the sound restarts the channel it is bound to.
  bool stayOnChannel = true;

 private:
   void giveToOpenAL(const Decoded& pcm);

   int format_ = 0;
   int freq_ = 0;
   int size_ = 0;
   ALuint buffer_ = 0;
};
