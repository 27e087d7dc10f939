/*
 * Opens the default device and its context on another thread and hands them over through a future.
 */
#include "tillerkit/media/PendingAudioOutput.h"

#include "platform/SoundDevice.h"

namespace {

AudioOutput openDefaultWithContext() {
  AudioOutput output;
  output.device = SoundDevice::openDefaultSilenced();
  output.defaultMissing = output.device == nullptr;
  if (output.device != nullptr) output.context = SoundDevice::createContext(output.device);
  return output;
}

}  // namespace

PendingAudioOutput::PendingAudioOutput() {
  SoundDevice::silenceLibraries();
  opening_ = std::async(std::launch::async, openDefaultWithContext);
}

PendingAudioOutput::~PendingAudioOutput() {
  // Waits for an opening still under way. The context goes first, as a device with contexts cannot
  // be closed.
  const AudioOutput output = take();
  if (output.context != nullptr) alcDestroyContext(output.context);
  if (output.device != nullptr) alcCloseDevice(output.device);
}

// get() leaves the future invalid, so later calls return an empty output.
AudioOutput PendingAudioOutput::take() { return opening_.valid() ? opening_.get() : AudioOutput{}; }
