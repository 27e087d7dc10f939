#pragma once

#include <fstream>
#include <vector>

#include "tillerkit/media/AudioStream.h"
#include "tillerkit/media/CAFReader.h"

// A CAF file's packets as native 16-bit samples: 8-bit and big-endian PCM are
// converted, IMA4 packets decoded.
class CAFAudioStream : public AudioStream {
 public:
  // `in` is open at any position and has been checked with readCAFLayout.
  CAFAudioStream(std::ifstream in, const CAFLayout& layout);

  std::size_t readFrames(std::int16_t* out, std::size_t frames) override;
  bool rewind() override;

 private:
  std::size_t readPCM(std::int16_t* out, std::size_t frames);
  std::size_t readIMA4(std::int16_t* out, std::size_t frames);
  // Reads whole packets into packetBytes_; answers how many were read.
  std::uint64_t readPackets(std::uint64_t count);

  std::ifstream in_;
  CAFLayout layout_;
  std::uint64_t nextPacket_ = 0;
  std::vector<std::uint8_t> packetBytes_;
  // Decoded IMA4 samples not handed out yet (a packet gives 64 frames).
  std::vector<std::int16_t> decoded_;
  std::size_t decodedOffset_ = 0;
};
