/*
 * Checks that a stream is a CAF file the sound code can play and finds where its packets lie.
 * readCAFLayout walks the chunks from the start of the stream, keeping its own position beside the
 * stream's and testing declared sizes against fileSize before moving on. The description is parsed
 * and accepted first, since the data chunk's packet count is worked out from its packet size.
 * Numbers are assembled byte by byte, so the host's byte order does not matter.
 */
#include "tillerkit/media/CAFReader.h"

#include <array>
#include <bit>
#include <cstring>

#include "tillerkit/media/IMA4Decoder.h"

namespace {

constexpr std::uint32_t kFileType = fourCharCode("caff");
constexpr std::uint32_t kDescChunk = fourCharCode("desc");
constexpr std::uint32_t kDataChunk = fourCharCode("data");
constexpr std::uint32_t kFormatPCM = fourCharCode("lpcm");
constexpr std::uint32_t kFormatIMA4 = fourCharCode("ima4");
constexpr std::uint32_t kFlagIsFloat = 1;
constexpr std::uint32_t kFlagIsLittleEndian = 2;
constexpr std::uint64_t kDescSize = 32;
constexpr std::uint64_t kEditCountSize = 4;
constexpr double kMaxSampleRate = 384000;

template <std::size_t N>
bool readBytes(std::istream& in, std::array<std::uint8_t, N>& bytes) {
  in.read(reinterpret_cast<char*>(bytes.data()), N);
  // A short read is a failure, even when some of the bytes arrived.
  return static_cast<std::size_t>(in.gcount()) == N;
}

std::uint64_t bigEndian(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

CAFDescription parseDescription(const std::array<std::uint8_t, kDescSize>& bytes) {
  CAFDescription d;
  // The eight bytes are the bit pattern of a double, so they are reinterpreted, not converted as
  // an integer.
  d.sampleRate = std::bit_cast<double>(bigEndian(bytes.data(), 8));
  d.formatID = static_cast<std::uint32_t>(bigEndian(&bytes[8], 4));
  d.formatFlags = static_cast<std::uint32_t>(bigEndian(&bytes[12], 4));
  d.bytesPerPacket = static_cast<std::uint32_t>(bigEndian(&bytes[16], 4));
  d.framesPerPacket = static_cast<std::uint32_t>(bigEndian(&bytes[20], 4));
  d.channelsPerFrame = static_cast<std::uint32_t>(bigEndian(&bytes[24], 4));
  d.bitsPerChannel = static_cast<std::uint32_t>(bigEndian(&bytes[28], 4));
  return d;
}

bool isPlayablePCM(const CAFDescription& d) {
  const bool integer = (d.formatFlags & kFlagIsFloat) == 0;
  const bool bits = d.bitsPerChannel == 8 || d.bitsPerChannel == 16;
  // For 16-bit stereo this asks for 2 * 16 / 8 = 4 bytes. acceptDescription has already limited
  // the channels to 1 or 2, so the product cannot overflow and the packet size is never zero.
  return integer && bits && d.framesPerPacket == 1 &&
         d.bytesPerPacket == d.channelsPerFrame * d.bitsPerChannel / 8;
}

bool isPlayableIMA4(const CAFDescription& d) {
  return d.framesPerPacket == kIMA4SamplesPerPacket &&
         d.bytesPerPacket == d.channelsPerFrame * kIMA4PacketBytes;
}

// Fills the encoding of a description the sound code can play.
bool acceptDescription(const CAFDescription& d, CAFLayout& layout) {
  // The comparison also refuses a rate that is not a number.
  if (!(d.sampleRate >= 1 && d.sampleRate <= kMaxSampleRate)) return false;
  if (d.channelsPerFrame < 1 || d.channelsPerFrame > 2) return false;
  // Stored before the format is judged, so a refused file also leaves its description in the
  // layout; use the layout only after None.
  layout.description = d;
  if (d.formatID == kFormatPCM && isPlayablePCM(d)) {
    layout.encoding = CAFEncoding::PCM;
    layout.bigEndian = (d.formatFlags & kFlagIsLittleEndian) == 0;
    return true;
  }
  if (d.formatID == kFormatIMA4 && isPlayableIMA4(d)) {
    layout.encoding = CAFEncoding::IMA4;
    return true;
  }
  return false;
}

}  // namespace

bool looksLikeCAF(std::istream& in) {
  std::array<std::uint8_t, 4> magic{};
  const bool read = readBytes(in, magic);
  // A file shorter than four bytes leaves the stream failed, which would make the seek fail too.
  in.clear();
  in.seekg(0);
  return read && bigEndian(magic.data(), 4) == kFileType;
}

AudioFileError readCAFLayout(std::istream& in, std::uint64_t fileSize, CAFLayout& layout) {
  std::array<std::uint8_t, 8> header{};
  if (!readBytes(in, header) || bigEndian(header.data(), 4) != kFileType ||
      bigEndian(&header[4], 2) != 1) {
    return AudioFileError::File;
  }
  bool haveDescription = false;
  std::uint64_t position = header.size();
  // Goes on only while a whole 12-byte chunk header fits, which also keeps the subtraction for
  // `left` from wrapping below zero.
  while (position + 12 <= fileSize) {
    std::array<std::uint8_t, 12> chunk{};
    if (!readBytes(in, chunk)) return AudioFileError::File;
    position += chunk.size();
    const std::uint32_t type = static_cast<std::uint32_t>(bigEndian(chunk.data(), 4));
    const std::int64_t declared = static_cast<std::int64_t>(bigEndian(&chunk[4], 8));
    const std::uint64_t left = fileSize - position;
    if (!haveDescription) {
      // The description must come first: nothing can be read without it.
      std::array<std::uint8_t, kDescSize> desc{};
      if (type != kDescChunk || declared != static_cast<std::int64_t>(kDescSize) ||
          !readBytes(in, desc)) {
        return AudioFileError::Format;
      }
      if (!acceptDescription(parseDescription(desc), layout)) return AudioFileError::Format;
      haveDescription = true;
      // No seek is needed here: reading the 32 bytes has already put the stream at the next chunk.
      position += kDescSize;
      continue;
    }
    if (type == kDataChunk) {
      const bool toEnd = declared == -1;
      if (!toEnd && (declared < 0 || static_cast<std::uint64_t>(declared) > left)) {
        return AudioFileError::File;
      }
      const std::uint64_t total = toEnd ? left : static_cast<std::uint64_t>(declared);
      if (total < kEditCountSize) return AudioFileError::File;
      // The edit count is not audio. A chunk of 1000 bytes leaves 996, which at 34 bytes a packet
      // gives 29 packets; the 10 bytes over are ignored.
      const std::uint64_t size = total - kEditCountSize;
      layout.dataOffset = position + kEditCountSize;
      layout.packetCount = size / layout.description.bytesPerPacket;
      return AudioFileError::None;
    }
    // Only the data chunk may have size -1. Bounding the size by `left` keeps position within the
    // file.
    if (declared < 0 || static_cast<std::uint64_t>(declared) > left) return AudioFileError::File;
    position += static_cast<std::uint64_t>(declared);
    in.seekg(static_cast<std::streamoff>(position));
  }
  // The chunks ran out before any data chunk; without even a description, the format is what is
  // reported.
  return haveDescription ? AudioFileError::ByteCount : AudioFileError::Format;
}
