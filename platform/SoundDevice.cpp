/*
 * Opens the default OpenAL output and makes contexts on it, quieting ALSA and OpenAL Soft
 * beforehand unless debug logging is on. A device that fails to open is logged and returned as
 * null, so callers must test for it.
 */
#include "platform/SoundDevice.h"

#include <AL/alext.h>

#include <alsa/asoundlib.h>

#include <cstdlib>

#include "platform/Log.h"

namespace SoundDevice {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceLibraries() {
  if (!Log::debugEnabled()) {
    // The final 0 keeps a value the user has already set.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    snd_lib_error_set_handler(ignoreAlsaError);
  }
}

ALCdevice* openDefault() {
  silenceLibraries();
  return openDefaultSilenced();
}

ALCdevice* openDefaultSilenced() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    Log::info("no sound device could be opened; sound is off");
  }
  return device;
}

ALCcontext* createContext(ALCdevice* device) {
  // Name and value pairs, ended by a zero.
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  return alcCreateContext(device, attributes);
}

}  // namespace SoundDevice
