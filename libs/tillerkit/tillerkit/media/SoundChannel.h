#pragma once

#include <AL/al.h>

// One of the sound manager's channels: an OpenAL source and the buffer last
// bound to it.
struct SoundChannel {
  ALuint source = 0;
  ALuint buffer = 0;  // 0: nothing bound yet
  float volume = 0;   // the last volume set
  float unused = 0;
  bool playing = false;  // set when the manager starts the channel, cleared when it stops it
};
