/*
 * Opens an OpenAL Soft loopback device and pulls mixed sound from it. The extension's functions
 * are looked up at run time, so open can answer with a null device where they do not exist.
 */
#include "tillerkit/media/LoopbackAudio.h"

#include <AL/alext.h>

namespace {

LPALCLOOPBACKOPENDEVICESOFT openFunction() {
  return reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
}

LPALCRENDERSAMPLESSOFT renderFunction() {
  return reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
      alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
}

}  // namespace

AudioOutput LoopbackAudio::open() {
  AudioOutput output;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || openFunction() == nullptr) {
    return output;
  }
  output.device = openFunction()(nullptr);
  // render depends on this format: stereo floats are why it makes room for two values a frame. The
  // closing 0 ends the list.
  output.contextAttributes = {ALC_FORMAT_CHANNELS_SOFT,
                              ALC_STEREO_SOFT,
                              ALC_FORMAT_TYPE_SOFT,
                              ALC_FLOAT_SOFT,
                              ALC_FREQUENCY,
                              kRate,
                              0};
  return output;
}

std::vector<float> LoopbackAudio::render(ALCdevice* device, int frames) {
  // The buffer starts as zeros, so a null device yields silence.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2);
  if (device != nullptr && frames > 0) renderFunction()(device, out.data(), frames);
  return out;
}
