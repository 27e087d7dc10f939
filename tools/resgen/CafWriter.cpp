/*
 * Encodes interleaved 16-bit samples as a CAF or WAV file held in memory. The CAF chunks are laid
 * out by hand: describe() supplies the packet figures and audioBytes() the payload, and the two
 * must agree on byte order and sample width for each encoding, since a reader decodes the data by
 * the description. For WAV, libsndfile does the formatting and writes through the memory callbacks
 * into a MemoryFile.
 */
#include "resgen/CafWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "resgen/Ima4Encoder.h"

namespace resgen {

namespace {

constexpr std::uint32_t kFlagIsLittleEndian = 2;
constexpr std::uint32_t kIma4BlockBytes = 34;
constexpr std::uint32_t kIma4FramesPerPacket = 64;

class BigEndianWriter {
public:
  void fourCC(const char* text) { bytes.insert(bytes.end(), text, text + 4); }
  void u16(std::uint16_t v) { number(v, 2); }
  void u32(std::uint32_t v) { number(v, 4); }
  void u64(std::uint64_t v) { number(v, 8); }
  // Writes the header only; the caller must follow it with exactly `size` bytes.
  void chunk(const char* type, std::uint64_t size) {
    fourCC(type);
    u64(size);
  }

  std::vector<std::uint8_t> bytes;

private:
  void number(std::uint64_t v, int count) {
    // The highest byte goes first whatever the host's order: 0x1234 as two bytes gives 12 34.
    for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

struct Description {
  const char* formatID;
  std::uint32_t flags;
  std::uint32_t bytesPerPacket;
  std::uint32_t framesPerPacket;
  std::uint32_t bitsPerChannel;
};

// Uncompressed sound has one frame per packet, so 16-bit stereo takes 2 * 2 = 4 bytes. IMA4 packs
// 64 frames into 34 bytes per channel, 68 for stereo, and gives 0 bits because it is compressed.
Description describe(SoundEncoding encoding, std::uint32_t channels) {
  switch (encoding) {
    case SoundEncoding::Pcm16Be:
      return {"lpcm", 0, 2 * channels, 1, 16};
    case SoundEncoding::Pcm8:
      return {"lpcm", 0, channels, 1, 8};
    case SoundEncoding::Ima4:
      return {"ima4", 0, kIma4BlockBytes * channels, kIma4FramesPerPacket, 0};
    case SoundEncoding::Pcm16:
    case SoundEncoding::Wav:
      break;
  }
  return {"lpcm", kFlagIsLittleEndian, 2 * channels, 1, 16};
}

std::vector<std::uint8_t> audioBytes(const std::vector<std::int16_t>& samples, int channels,
                                     SoundEncoding encoding) {
  std::vector<std::uint8_t> out;
  if (encoding == SoundEncoding::Ima4) return encodeIma4(samples, channels);
  for (const std::int16_t sample : samples) {
    const auto value = static_cast<std::uint16_t>(sample);
    if (encoding == SoundEncoding::Pcm8) {
      // Keeps the high byte, still signed: -256 is 0xFF00 and becomes 0xFF, which is -1.
      out.push_back(static_cast<std::uint8_t>(value >> 8));
    } else if (encoding == SoundEncoding::Pcm16Be) {
      out.push_back(static_cast<std::uint8_t>(value >> 8));
      out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    } else {
      out.push_back(static_cast<std::uint8_t>(value & 0xFF));
      out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
  }
  return out;
}

// libsndfile writing into memory.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t memoryLength(void* data) {
  return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
  auto* file = static_cast<MemoryFile*>(data);
  const sf_count_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? file->position
                                               : memoryLength(data);
  // Held at the start of the file but allowed past its end, where a later write fills the gap with
  // zeros.
  file->position = std::max<sf_count_t>(0, base + offset);
  return file->position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* data) {
  auto* file = static_cast<MemoryFile*>(data);
  const sf_count_t available = std::max<sf_count_t>(0, memoryLength(data) - file->position);
  const sf_count_t read = std::min(count, available);
  std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(read));
  file->position += read;
  return read;
}

// Overwrites what lies at the position and grows the buffer only past its end, so libsndfile can
// go back and rewrite the header without losing the samples after it.
sf_count_t memoryWrite(const void* in, sf_count_t count, void* data) {
  auto* file = static_cast<MemoryFile*>(data);
  const auto end = static_cast<std::size_t>(file->position + count);
  if (end > file->bytes.size()) file->bytes.resize(end);
  std::memcpy(file->bytes.data() + file->position, in, static_cast<std::size_t>(count));
  file->position += count;
  return count;
}

sf_count_t memoryTell(void* data) { return static_cast<MemoryFile*>(data)->position; }

}  // namespace

std::vector<std::uint8_t> writeCaf(const std::vector<std::int16_t>& samples, int channels, int rate,
                                   SoundEncoding encoding) {
  const Description d = describe(encoding, static_cast<std::uint32_t>(channels));
  const std::vector<std::uint8_t> audio = audioBytes(samples, channels, encoding);
  BigEndianWriter out;
  out.fourCC("caff");
  out.u16(1);
  out.u16(0);
  // The 32 bytes are the 8 of the sample rate and six fields of 4 bytes each.
  out.chunk("desc", 32);
  // The rate is stored as the bit pattern of a 64-bit double, highest byte first like the other
  // numbers.
  out.u64(std::bit_cast<std::uint64_t>(static_cast<double>(rate)));
  out.fourCC(d.formatID);
  out.u32(d.flags);
  out.u32(d.bytesPerPacket);
  out.u32(d.framesPerPacket);
  out.u32(static_cast<std::uint32_t>(channels));
  out.u32(d.bitsPerChannel);
  out.chunk("free", 8);
  out.u64(0);
  // The size includes the 4 bytes of the edit count that stands before the samples.
  out.chunk("data", 4 + audio.size());
  out.u32(0);  // edit count
  out.bytes.insert(out.bytes.end(), audio.begin(), audio.end());
  return out.bytes;
}

std::vector<std::uint8_t> writeWav(const std::vector<std::int16_t>& samples, int channels,
                                   int rate) {
  MemoryFile file;
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (sound == nullptr) return {};
  // Counts whole frames, so channels must not be 0; 7 stereo samples give 3 frames and the odd one
  // is left out.
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
  const bool written = sf_writef_short(sound, samples.data(), frames) == frames;
  // Closing lets libsndfile finish the header, so the bytes are taken only afterwards.
  sf_close(sound);
  return written ? file.bytes : std::vector<std::uint8_t>{};
}

}  // namespace resgen
