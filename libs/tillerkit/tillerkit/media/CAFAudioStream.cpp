/*
 * Turns the packets of an open CAF file into interleaved native samples as they are asked for.
 * Both read paths draw raw bytes through readPackets, which fills packetBytes_ and counts in
 * nextPacket_. PCM is converted straight into the caller's buffer, while IMA4 passes through
 * decoded_, because a caller may stop in the middle of a 64-frame packet. rewind resets the packet
 * count, the leftover samples and the file position together, so they stay in step.
 */
#include "tillerkit/media/CAFAudioStream.h"

#include <algorithm>

#include "tillerkit/media/IMA4Decoder.h"

namespace {

// CAF integer PCM is signed; 8-bit samples widen to the top byte of 16 bits.
void convertPCM(const std::uint8_t* in, std::size_t samples, int bytesPerSample, bool bigEndian,
                std::int16_t* out) {
  for (std::size_t i = 0; i < samples; ++i) {
    if (bytesPerSample == 1) {
      // The sign must be restored before widening: byte 0x80 becomes -128 and then -32768.
      out[i] = static_cast<std::int16_t>(static_cast<std::int8_t>(in[i]) * 256);
      continue;
    }
    const std::uint8_t* s = in + 2 * i;
    const unsigned value = bigEndian ? (s[0] << 8 | s[1]) : (s[1] << 8 | s[0]);
    out[i] = static_cast<std::int16_t>(value);
  }
}

}  // namespace

CAFAudioStream::CAFAudioStream(std::ifstream in, const CAFLayout& layout)
    : in_(std::move(in)), layout_(layout) {
  channels_ = layout.channels();
  sampleRate_ = static_cast<int>(layout.description.sampleRate);
  frameCount_ = layout.frameCount();
  rewind();
}

bool CAFAudioStream::rewind() {
  nextPacket_ = 0;
  decoded_.clear();
  decodedOffset_ = 0;
  // A read that ran short leaves the stream failed, and seekg does nothing on a failed stream.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(layout_.dataOffset));
  return static_cast<bool>(in_);
}

std::uint64_t CAFAudioStream::readPackets(std::uint64_t count) {
  // Stops at the last packet, so chunks after the audio data are never read as sound.
  count = std::min(count, layout_.packetCount - nextPacket_);
  const std::size_t bytesPerPacket = layout_.description.bytesPerPacket;
  packetBytes_.resize(count * bytesPerPacket);
  in_.read(reinterpret_cast<char*>(packetBytes_.data()),
           static_cast<std::streamsize>(packetBytes_.size()));
  const std::uint64_t read =
      static_cast<std::uint64_t>(std::max<std::streamsize>(in_.gcount(), 0)) / bytesPerPacket;
  nextPacket_ += read;
  return read;
}

std::size_t CAFAudioStream::readFrames(std::int16_t* out, std::size_t frames) {
  return layout_.encoding == CAFEncoding::IMA4 ? readIMA4(out, frames) : readPCM(out, frames);
}

std::size_t CAFAudioStream::readPCM(std::int16_t* out, std::size_t frames) {
  // A PCM packet is exactly one frame, so frames can be asked for as packets.
  const std::uint64_t read = readPackets(frames);
  const int bytesPerSample = static_cast<int>(layout_.description.bitsPerChannel / 8);
  convertPCM(packetBytes_.data(), read * channels_, bytesPerSample, layout_.bigEndian, out);
  return read;
}

std::size_t CAFAudioStream::readIMA4(std::int16_t* out, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    if (decodedOffset_ == decoded_.size()) {
      // Rounds up to whole packets: 100 frames need 2 packets, and the 28 frames left over wait in
      // decoded_.
      const std::uint64_t wanted =
          (frames - done + kIMA4SamplesPerPacket - 1) / kIMA4SamplesPerPacket;
      const std::uint64_t read = readPackets(wanted);
      if (read == 0) break;
      decoded_.resize(read * kIMA4SamplesPerPacket * channels_);
      decodeIMA4Packets(packetBytes_.data(), read, channels_, decoded_.data());
      decodedOffset_ = 0;
    }
    const std::size_t available = (decoded_.size() - decodedOffset_) / channels_;
    const std::size_t take = std::min(available, frames - done);
    std::copy_n(decoded_.begin() + static_cast<std::ptrdiff_t>(decodedOffset_), take * channels_,
                out + done * channels_);
    decodedOffset_ += take * channels_;
    done += take;
  }
  return done;
}
