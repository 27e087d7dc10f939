#pragma once

#include <AL/al.h>

#include <cstdint>
#include <vector>

#include "tillerkit/media/StreamingSource.h"

// A movie's sound on an OpenAL source of its own: pieces are queued as they
// are decoded and played in order. Without a current OpenAL context it is
// silent and takes every piece. Used by one thread at a time (the movie
// player locks around it).
class MovieAudio {
 public:
  // channels 1 or 2, rate in Hz.
  MovieAudio(int channels, int rate);
  MovieAudio(const MovieAudio&) = delete;
  MovieAudio& operator=(const MovieAudio&) = delete;

  // Queues a piece; a piece that finds the queue full (the picture ran far
  // ahead of the sound) is dropped rather than holding the picture up.
  void queue(const std::vector<std::int16_t>& samples);
  void play();
  void pause();
  // Starts the source again after the queue ran dry while playing.
  void keepPlaying();
  ALuint source() const { return source_.source(); }

 private:
  StreamingSource source_;
  bool playing_ = false;
};
