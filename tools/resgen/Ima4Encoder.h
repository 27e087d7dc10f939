#pragma once

#include <cstdint>
#include <vector>

namespace resgen {

// Encodes 16-bit samples (interleaved by channel) as CAF IMA4 packets: per
// packet and channel 34 bytes holding 64 samples, the channels' blocks one
// after the other. The last packet is padded with silence. The encoder
// follows the decoder's arithmetic step by step, so decoding gives back the
// samples the encoder predicted.
std::vector<std::uint8_t> encodeIma4(const std::vector<std::int16_t>& samples, int channels);

}  // namespace resgen
