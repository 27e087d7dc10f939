/*
 * Compresses interleaved 16-bit samples to IMA4 by running the decoder's step alongside: each
 * chosen nibble is decoded at once, so the next choice starts from what a player will have and
 * errors do not pile up. Each run of 64 frames gives one block per channel, in channel order, and
 * a channel's state carries over to its next block.
 */
#include "resgen/Ima4Encoder.h"

#include <algorithm>

#include "tillerkit/media/IMA4Decoder.h"
#include "tillerkit/media/IMA4Tables.h"

namespace resgen {

namespace {

constexpr int kSamplesPerPacket = 64;

using ima4::ChannelState;
using ima4::kStepTable;

// Bit 8 is the sign; 4, 2 and 1 stand for the step, its half and its quarter. With step 16 and
// difference -30, 16, 8 and 4 all fit, giving 15.
int chooseNibble(const ChannelState& state, int sample) {
  int difference = sample - state.predictor;
  int nibble = 0;
  if (difference < 0) {
    nibble = 8;
    difference = -difference;
  }
  int step = kStepTable[std::clamp(state.index, 0, 88)];
  for (int bit = 4; bit > 0; bit >>= 1, step >>= 1) {
    if (difference >= step) {
      nibble |= bit;
      difference -= step;
    }
  }
  return nibble;
}

// One 34-byte block of channel `channel` starting at frame `first`.
void encodeBlock(const std::vector<std::int16_t>& samples, int channels, int channel,
                 std::size_t first, ChannelState& state, std::vector<std::uint8_t>& out) {
  // The header keeps the top 9 bits of the predictor: start from exactly
  // what the decoder will start from.
  state.predictor = static_cast<std::int16_t>(state.predictor & 0xFF80);
  // At most 88, the index fits the 7 bits below the predictor's 9.
  state.index = std::clamp(state.index, 0, 88);
  const auto header = static_cast<std::uint16_t>((state.predictor & 0xFF80) | state.index);
  out.push_back(static_cast<std::uint8_t>(header >> 8));
  out.push_back(static_cast<std::uint8_t>(header & 0xFF));
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::uint8_t pair = 0;
  for (int i = 0; i < kSamplesPerPacket; ++i) {
    const std::size_t frame = first + static_cast<std::size_t>(i);
    // Frames past the end count as silence, so the last block is full length too.
    const int sample = frame < frames ? samples[frame * channels + channel] : 0;
    const int nibble = chooseNibble(state, sample);
    ima4::decodeNibble(state, nibble);
    if (i % 2 == 0) {
      pair = static_cast<std::uint8_t>(nibble);
    } else {
      // The earlier sample takes the low half: 3 then 10 give 0xA3.
      out.push_back(static_cast<std::uint8_t>(pair | nibble << 4));
    }
  }
}

}  // namespace

std::vector<std::uint8_t> encodeIma4(const std::vector<std::int16_t>& samples, int channels) {
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  std::vector<ChannelState> states(static_cast<std::size_t>(channels));
  // Starting at the first sample spares the first block a climb from 0.
  for (int c = 0; c < channels && frames > 0; ++c) states[c].predictor = samples[c];
  std::vector<std::uint8_t> out;
  for (std::size_t first = 0; first < frames; first += kSamplesPerPacket) {
    for (int c = 0; c < channels; ++c) encodeBlock(samples, channels, c, first, states[c], out);
  }
  return out;
}

}  // namespace resgen
