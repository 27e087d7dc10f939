#pragma once

#include <future>

#include "tillerkit/media/AudioOutput.h"

// The default sound output opened on a thread of its own: the device and a
// context on it. Making the context is where the sound library spends its
// set-up time (the mixer's buffers), so start-up opens it while the window
// opens and the first frame is drawn; the sound manager takes it when it is
// made, waiting for it if it is not ready yet. An output never taken is
// closed when this goes.
//
// Made and taken on the main thread.
class PendingAudioOutput {
public:
  // Silences the sound libraries here, then starts the opening.
  PendingAudioOutput();
  ~PendingAudioOutput();
  PendingAudioOutput(const PendingAudioOutput&) = delete;
  PendingAudioOutput& operator=(const PendingAudioOutput&) = delete;

  // The opened output (a null device with `defaultMissing` when there is
  // none); once. Later calls answer an empty output: the default device.
  AudioOutput take();

private:
  std::future<AudioOutput> opening_;
};
