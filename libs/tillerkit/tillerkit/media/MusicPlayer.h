#pragma once

#include <AL/al.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tillerkit/media/StreamingSource.h"

class AudioStream;

// The music player: plays one audio file through an OpenAL source of its
// own, streaming it from the file a piece at a time into a small queue of
// OpenAL buffers. By default a worker thread keeps the queue filled; a
// player made with Streaming::Manual is filled only by service() (tests drive
// it together with a loopback device, so nothing depends on timing).
//
// Like the platform's audio player, stop() halts playing and keeps the
// position; play() goes on from there, or from the start once the file has
// played to its end.
class MusicPlayer {
 public:
  enum class Streaming { Worker, Manual };

  // numberOfLoops: -1 loops for ever, 0 plays once, n plays n more times.
  // ready() is false when the file cannot be played or OpenAL has no context.
  MusicPlayer(const std::string& path, int numberOfLoops, Streaming streaming = Streaming::Worker);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  bool ready() const { return source_.valid(); }
  // Fills the buffer queue so that play() starts at once.
  void prepareToPlay();
  void play();
  void stop();
  // Playing and not yet at the end of its last loop.
  bool isPlaying() const;

  // One streaming step: refills the buffers OpenAL has played, restarts the
  // source after an underrun, and notices the end of the last loop.
  void service();

  ALuint source() const { return source_.source(); }

 private:
  void serviceLocked();
  void fillFreeBuffers();
  // Reads up to one buffer of frames, looping as allowed; 0 at the end.
  std::size_t readChunk();
  void restartFromBeginning();
  void runWorker();

  std::unique_ptr<AudioStream> stream_;
  StreamingSource source_;
  std::vector<std::int16_t> chunk_;
  int loopsLeft_ = 0;
  const int numberOfLoops_;
  bool wantsToPlay_ = false;
  bool ended_ = false;  // the last frame of the last loop has been queued

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::thread worker_;
};
