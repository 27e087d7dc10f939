#pragma once

#include <cstddef>
#include <cstdint>

// IMA4 ADPCM as stored in CAF files: packets of 34 bytes that decode to 64
// samples of one channel. A packet starts with a big-endian 16-bit header:
// its top 9 bits (a signed value with the low 7 bits cleared) are the initial
// predictor and its low 7 bits the step index; then come 32 bytes of 4-bit
// codes, low nibble first.

constexpr int kIMA4PacketBytes = 34;
constexpr int kIMA4SamplesPerPacket = 64;

namespace ima4 {

// One channel's state between two codes.
struct ChannelState {
  int predictor = 0;
  int index = 0;
};

// Applies one 4-bit code to the state and gives the sample it decodes to. The
// resource generator's encoder applies its codes with it too, so decoding
// gives back exactly the samples the encoder predicted.
std::int16_t decodeNibble(ChannelState& state, int nibble);

}  // namespace ima4

// Decodes one packet into 64 samples written `stride` samples apart (1 for
// mono, 2 for one channel of interleaved stereo).
void decodeIMA4Packet(const std::uint8_t* packet, std::int16_t* out, int stride);

// Decodes `packets` CAF packets of IMA4 audio, each 34 bytes per channel:
// for mono, block after block; for stereo, pairs of blocks (left, then right)
// into interleaved samples. `out` has room for packets x 64 x channels samples.
void decodeIMA4Packets(const std::uint8_t* data, std::size_t packets, int channels,
                       std::int16_t* out);
