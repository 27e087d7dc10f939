/*
 * Expands IMA4 packets to 16-bit samples, carrying a predictor and a step index from code to code.
 * Each channel's block reloads both from its own header, so blocks decode independently.
 */
#include "tillerkit/media/IMA4Decoder.h"

#include <algorithm>

#include "tillerkit/media/IMA4Tables.h"

std::int16_t ima4::decodeNibble(ChannelState& state, int nibble) {
  // The index is kept in range where it is used, as the format's encoders do.
  state.index = std::clamp(state.index, 0, 88);
  const int step = kStepTable[state.index];
  // The low three bits scale the step and bit 8 gives the sign: with step 16, code 5 adds 2 + 16 +
  // 4 = 22 and code 13 subtracts 22.
  int difference = step >> 3;
  if (nibble & 4) difference += step;
  if (nibble & 2) difference += step >> 1;
  if (nibble & 1) difference += step >> 2;
  if (nibble & 8) difference = -difference;
  state.predictor = std::clamp(state.predictor + difference, -32768, 32767);
  state.index += kIndexTable[nibble];
  return static_cast<std::int16_t>(state.predictor);
}

void decodeIMA4Packet(const std::uint8_t* packet, std::int16_t* out, int stride) {
  const int header = (packet[0] << 8) | packet[1];
  // Header 0x1234 gives predictor 0x1200 and index 52.
  ima4::ChannelState state{static_cast<std::int16_t>(header & 0xFF80), header & 0x7F};
  for (int i = 0; i < 32; ++i) {
    const std::uint8_t codes = packet[2 + i];
    out[(2 * i) * stride] = ima4::decodeNibble(state, codes & 0x0F);
    out[(2 * i + 1) * stride] = ima4::decodeNibble(state, codes >> 4);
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
