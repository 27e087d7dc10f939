#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// An OpenAL source, heard where the listener is, that plays a queue of
// buffers filled one piece of 16-bit sound at a time. Buffers OpenAL has
// played are taken back for new pieces; the pool starts with a given number
// of buffers and grows on demand up to a cap. Until open() succeeds (no
// current OpenAL context, or OpenAL refused a source) it is invalid and
// every call does nothing. Not thread-safe: its owner locks around it.
class StreamingSource {
 public:
  StreamingSource() = default;
  ~StreamingSource();
  StreamingSource(const StreamingSource&) = delete;
  StreamingSource& operator=(const StreamingSource&) = delete;

  // Makes the source for pieces of `channels` (1 or 2) at `rate` Hz, with
  // `initialBuffers` made at once and at most `maxBuffers` in all. Called
  // once; false when there is no source.
  bool open(int channels, int rate, std::size_t initialBuffers, std::size_t maxBuffers);
  bool valid() const { return source_ != 0; }
  ALuint source() const { return source_; }

  // Takes back the buffers OpenAL has finished playing.
  void reclaimPlayed();
  // A buffer is free, or another may still be made.
  bool hasRoom() const;
  // Fills a buffer with `count` samples and queues it; false (the piece is
  // not queued) when there is no room.
  bool queue(const std::int16_t* samples, std::size_t count);
  ALint queuedCount() const;

  void play();
  void pause();
  // Starts the source when it is not playing: the first start, or after the
  // queue ran dry.
  void playIfStopped();
  // Stops the source and takes every buffer off it: all are free again.
  void detachAll();

 private:
  ALuint source_ = 0;
  ALenum format_ = 0;
  ALsizei rate_ = 0;
  std::size_t maxBuffers_ = 0;
  std::vector<ALuint> buffers_;
  std::vector<ALuint> free_;
};
