#pragma once

#include <AL/alc.h>

// The default sound output, opened without the sound libraries' noise.
//
// On a machine without a sound card ALSA and OpenAL Soft print a screenful of
// errors at every start. Their messages are silenced (ALSA's error handler,
// OpenAL Soft's log level unless ALSOFT_LOGLEVEL says otherwise; both stay on
// with GULPO_LOG=debug), and a device that cannot be opened is told in one
// line: sound is off.
namespace SoundDevice {

// Silences the libraries. It sets an environment variable, so it runs on the
// main thread, before any other thread reads the environment; OpenAL Soft
// reads its log level once, at its first call.
void silenceLibraries();

// The device, or null when there is none (then the one line is printed).
// Silences the libraries first: call it before any other OpenAL call.
ALCdevice* openDefault();

// The same on any thread, once silenceLibraries() has run.
ALCdevice* openDefaultSilenced();

// A context on `device` for the game's sounds: without auxiliary effect
// sends, which nothing uses and which OpenAL Soft would otherwise keep room
// for in each of its 256 voices (0.75 MB). Null when it cannot be made.
ALCcontext* createContext(ALCdevice* device);

}  // namespace SoundDevice
