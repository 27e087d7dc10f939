#pragma once

#include <cstdint>
#include <istream>

// The chunk layout of a Core Audio Format file: its stream description and
// where its packets are. Only what the sound code plays is accepted: integer
// PCM of 8 or 16 bits (either byte order) and IMA4 ADPCM, mono or stereo.
//
// A CAF file is an 8-byte header ("caff", version 1, flags 0) followed by
// chunks, each a 4-character type and a signed 64-bit big-endian size; the
// "desc" chunk comes first, the "data" chunk holds a 4-byte edit count and
// then the packets, and its size may be -1 when it runs to the end of the file.

// What went wrong while opening an audio file, in the three kinds the sound
// code reports.
enum class AudioFileError {
  None,
  File,       // not readable, not an audio file, or its chunks are damaged
  ByteCount,  // no audio data to count
  Format,     // a stream format that cannot be played
};

// The "desc" chunk's fields.
struct CAFDescription {
  double sampleRate = 0;
  std::uint32_t formatID = 0;  // four characters, big-endian: 'lpcm', 'ima4', ...
  std::uint32_t formatFlags = 0;
  std::uint32_t bytesPerPacket = 0;
  std::uint32_t framesPerPacket = 0;
  std::uint32_t channelsPerFrame = 0;
  std::uint32_t bitsPerChannel = 0;
};

enum class CAFEncoding { PCM, IMA4 };

struct CAFLayout {
  CAFDescription description;
  CAFEncoding encoding = CAFEncoding::PCM;
  bool bigEndian = true;          // PCM byte order
  std::uint64_t dataOffset = 0;   // file offset of the first packet
  std::uint64_t packetCount = 0;  // whole packets only

  int channels() const { return static_cast<int>(description.channelsPerFrame); }
  std::uint64_t frameCount() const { return packetCount * description.framesPerPacket; }
};

// The four characters of a chunk or format type as a big-endian number.
constexpr std::uint32_t fourCharCode(const char (&text)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// Whether the stream starts like a CAF file; leaves it at its start.
bool looksLikeCAF(std::istream& in);

// Reads the layout of the CAF file `in` of `fileSize` bytes. Never reads
// past the end; answers None only for a file the sound code can play.
AudioFileError readCAFLayout(std::istream& in, std::uint64_t fileSize, CAFLayout& layout);
