// The IMA4 decoder, packet by packet.
#include "tillerkit/media/IMA4Decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Packet = std::array<std::uint8_t, kIMA4PacketBytes>;

Packet packet(std::uint16_t header, std::uint8_t firstCodes) {
  Packet p{};
  p[0] = static_cast<std::uint8_t>(header >> 8);
  p[1] = static_cast<std::uint8_t>(header & 0xFF);
  p[2] = firstCodes;
  return p;
}

TEST(IMA4Decoder, FirstSamplesOfAPacket) {
  struct Case {
    const char* what;
    std::uint16_t header;  // predictor in the top 9 bits, index in the low 7
    std::uint8_t codes;    // low nibble first
    std::int16_t first;
    std::int16_t second;
  };
  const Case cases[] = {
      // step 7: a zero code adds 7 >> 3 = 0
      {"predictor -128, index 0, zero codes", 0xFF80, 0x00, -128, -128},
      // 7 >> 3 + 7 + 3 + 1 = 11, then index 8 (step 16): 16 >> 3 = 2
      {"code 7 then 0", 0x0000, 0x07, 11, 13},
      {"the sign bit", 0x0000, 0x0F, -11, -9},
      // the low 7 bits of the header are the index, not the predictor
      {"index 88 from the header", 0x0058, 0x00, 4095, 4095 + (29794 >> 3)},
      {"clamped at the top", 0x7FD8, 0x07, 32767, 32767},
      {"clamped at the bottom", 0x80D8, 0xFF, -32768, -32768},
  };
  for (const Case& c : cases) {
    std::vector<std::int16_t> out(kIMA4SamplesPerPacket);
    const Packet p = packet(c.header, c.codes);
    decodeIMA4Packet(p.data(), out.data(), 1);
    EXPECT_EQ(out[0], c.first) << c.what;
    EXPECT_EQ(out[1], c.second) << c.what;
  }
}

// Stereo packets come in pairs, left then right, and interleave.
TEST(IMA4Decoder, StereoPairsInterleave) {
  std::vector<std::uint8_t> data;
  const Packet left = packet(0x0100, 0x00);   // predictor 256
  const Packet right = packet(0xFF00, 0x00);  // predictor -256
  for (int i = 0; i < 2; ++i) {
    data.insert(data.end(), left.begin(), left.end());
    data.insert(data.end(), right.begin(), right.end());
  }
  std::vector<std::int16_t> out(2 * 2 * kIMA4SamplesPerPacket);
  decodeIMA4Packets(data.data(), 2, 2, out.data());
  for (std::size_t frame = 0; frame < out.size() / 2; frame += 37) {
    EXPECT_EQ(out[2 * frame], 256) << frame;
    EXPECT_EQ(out[2 * frame + 1], -256) << frame;
  }
}

}  // namespace
