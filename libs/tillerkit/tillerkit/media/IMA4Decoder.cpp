#include "tillerkit/media/IMA4Decoder.h"

#include <algorithm>

namespace {

// The published IMA ADPCM tables.
constexpr std::int16_t kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct DecoderState {
  int predictor;
  int index;
};

std::int16_t decodeNibble(DecoderState& state, int nibble) {
  // The index is kept in range where it is used, as the format's encoders do.
  state.index = std::clamp(state.index, 0, 88);
  const int step = kStepTable[state.index];
  int difference = step >> 3;
  if (nibble & 4) difference += step;
  if (nibble & 2) difference += step >> 1;
  if (nibble & 1) difference += step >> 2;
  if (nibble & 8) difference = -difference;
  state.predictor = std::clamp(state.predictor + difference, -32768, 32767);
  state.index += kIndexTable[nibble];
  return static_cast<std::int16_t>(state.predictor);
}

}  // namespace

void decodeIMA4Packet(const std::uint8_t* packet, std::int16_t* out, int stride) {
  const int header = (packet[0] << 8) | packet[1];
  DecoderState state{static_cast<std::int16_t>(header & 0xFF80), header & 0x7F};
  for (int i = 0; i < 32; ++i) {
    const std::uint8_t codes = packet[2 + i];
    out[(2 * i) * stride] = decodeNibble(state, codes & 0x0F);
    out[(2 * i + 1) * stride] = decodeNibble(state, codes >> 4);
  }
}

void decodeIMA4Packets(const std::uint8_t* data, std::size_t packets, int channels,
                       std::int16_t* out) {
  for (std::size_t p = 0; p < packets; ++p) {
    std::int16_t* packetOut = out + p * kIMA4SamplesPerPacket * channels;
    for (int c = 0; c < channels; ++c) {
      decodeIMA4Packet(data, packetOut + c, channels);
      data += kIMA4PacketBytes;
    }
  }
}
