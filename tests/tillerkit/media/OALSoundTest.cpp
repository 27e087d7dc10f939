// Reading sound files: the CAF flavours the generator writes, WAV through
// libsndfile, and damaged files.
#include "tillerkit/media/OALSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "MediaFixtures.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

// Nothing is added to LoopbackSoundTest. The derived name only gives these tests a suite of their
// own, while the fixture supplies the OpenAL context that the buffer query below needs.
class SoundFiles : public LoopbackSoundTest {};

TEST_F(SoundFiles, EveryFlavourBecomesNative16BitPCMInABuffer) {
  struct Case {
    const char* file;
    int format;
    int freq;
    int size;
  };
  // Sizes are bytes of decoded 16-bit PCM, not bytes in the file. The 8-bit file therefore expects
  // the same 3307 * 2 = 6614 bytes as the 16-bit ones. IMA4 comes in whole packets: 52 * 64 = 3328
  // frames, 21 more than the 3307 of the other taps, giving 6656 bytes. The stereo chime has 276 *
  // 64 = 17664 frames of two 2-byte samples, or 70656 bytes.
  const Case cases[] = {
      {"sample_tap.caf", AL_FORMAT_MONO16, 22050, 3307 * 2},
      {"sample_tap_be.caf", AL_FORMAT_MONO16, 22050, 3307 * 2},
      {"sample_tap_8bit.caf", AL_FORMAT_MONO16, 22050, 3307 * 2},
      // IMA4 packets hold 64 frames: 52 packets of 128 bytes
      {"sample_tap_ima4.caf", AL_FORMAT_MONO16, 22050, 52 * 128},
      {"sample_chime_stereo.caf", AL_FORMAT_STEREO16, 44100, 276 * 64 * 2 * 2},
      {"sample_pop.wav", AL_FORMAT_MONO16, 22050, 1764 * 2},
  };
  for (const Case& c : cases) {
    // Made anew for each file, before the sound is created, so the count covers this file's load
    // alone.
    AssertionCapture reports;
    Ref<OALSound> sound = create<OALSound>(generatedResource(c.file));
    EXPECT_EQ(sound->format(), c.format) << c.file;
    EXPECT_EQ(sound->freq(), c.freq) << c.file;
    EXPECT_EQ(sound->size(), c.size) << c.file;
    ALint bufferSize = 0;
    // Asks OpenAL itself, so that size() is checked against what was really uploaded and not only
    // against the table.
    alGetBufferi(sound->buffer(), AL_SIZE, &bufferSize);
    EXPECT_EQ(bufferSize, c.size) << c.file;
    EXPECT_EQ(reports.count(), 0) << c.file;
  }
}

// The same notes stored four ways decode to the same samples: exactly for
// big-endian PCM, to the top byte for 8-bit PCM, closely for IMA4 (so the
// generator's encoder and this decoder agree).
TEST_F(SoundFiles, TheFlavoursDecodeToTheSameSamples) {
  const std::vector<std::int16_t> reference =
      OALSound::decode(generatedResource("sample_tap.caf")).samples;
  // Stops here on a short or empty reference, which would otherwise make the comparison loops pass
  // over nothing and the average divide by zero.
  ASSERT_EQ(reference.size(), 3307u);
  struct Case {
    const char* file;
    int largestError;
    double averageError;
  };
  // Both limits are inclusive, so 0, 0 demands identical samples. Keeping only the top byte loses
  // at most 255 (0x12FF against 0x1200), and about half of that on average, hence 255 and 128.
  const Case cases[] = {
      {"sample_tap_be.caf", 0, 0},
      {"sample_tap_8bit.caf", 255, 128},
      {"sample_tap_ima4.caf", 2500, 300},
  };
  for (const Case& c : cases) {
    const std::vector<std::int16_t> samples = OALSound::decode(generatedResource(c.file)).samples;
    // At least as many, not equally many: the IMA4 file decodes to whole packets and so runs past
    // the reference. The loop below compares only the first 3307 samples, and this check keeps its
    // index in range.
    ASSERT_GE(samples.size(), reference.size()) << c.file;
    int largest = 0;
    double total = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
      // Both samples are promoted to int before the subtraction, so even 32767 - (-32768) = 65535
      // does not overflow.
      const int error = std::abs(samples[i] - reference[i]);
      largest = std::max(largest, error);
      total += error;
    }
    EXPECT_LE(largest, c.largestError) << c.file;
    EXPECT_LE(total / static_cast<double>(reference.size()), c.averageError) << c.file;
  }
}

TEST(SoundFile, TenIMA4PacketsRunningToTheEndGive1280Bytes) {
  TempDir dir;
  // Ten packets and a stray half packet; the data chunk's size says "to the end".
  const std::vector<std::uint8_t> packets(10 * 34 + 17, 0);
  const std::string path =
      CafBytes().header().monoIma4().data(packets, -1).writeTo(dir.file("ten.caf"));
  AssertionCapture reports;
  Ref<OALSound> sound = create<OALSound>(path);
  // Ten packets of 64 frames at 2 bytes each. The half packet adds nothing and, as the next check
  // shows, is not reported either.
  EXPECT_EQ(sound->size(), 1280);
  EXPECT_EQ(reports.count(), 0);
}

TEST(SoundFile, DamagedFilesAreReportedAndGiveSilentSounds) {
  TempDir dir;
  const std::vector<std::uint8_t> audio(64, 1);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;  // followed by the path where the text has it
  };
  // The arguments of desc follow the CAF description chunk: rate, format, flags, bytes per packet,
  // frames per packet, channels, bits. For lpcm, flags 3 means little-endian float and 2
  // little-endian integer. The message tells how far reading got: "format" for a description that
  // is absent when needed or unsupported, "file" for a broken container.
  const Case cases[] = {
      {"empty file", {}, "cannot openf file: "},
      {"not audio", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "cannot openf file: "},
      {"version 2", CafBytes().header(2).monoPcm16().data(audio).bytes, "cannot openf file: "},
      {"data before desc", CafBytes().header().data(audio).monoPcm16().bytes,
       "cannot openf format: "},
      {"float samples", CafBytes().header().desc(22050, "lpcm", 3, 4, 1, 1, 32).data(audio).bytes,
       "cannot openf format: "},
      {"24-bit samples", CafBytes().header().desc(22050, "lpcm", 2, 3, 1, 1, 24).data(audio).bytes,
       "cannot openf format: "},
      {"three channels", CafBytes().header().desc(22050, "lpcm", 2, 6, 1, 3, 16).data(audio).bytes,
       "cannot openf format: "},
      {"AAC", CafBytes().header().desc(44100, "aac ", 0, 0, 1024, 2, 0).data(audio).bytes,
       "cannot openf format: "},
      {"IMA4 packets of the wrong size",
       CafBytes().header().desc(22050, "ima4", 0, 36, 64, 1, 0).data(audio).bytes,
       "cannot openf format: "},
      {"no sample rate", CafBytes().header().monoPcm16(0).data(audio).bytes,
       "cannot openf format: "},
      {"no data chunk", CafBytes().header().monoPcm16().chunk("free", 0).bytes,
       "cannot openf file"},
      {"data larger than the file", CafBytes().header().monoPcm16().data(audio, 5000).bytes,
       "cannot openf file: "},
      {"data without its edit count", CafBytes().header().monoPcm16().chunk("data", 2).bytes,
       "cannot openf file: "},
      {"a chunk of negative size",
       CafBytes().header().monoPcm16().chunk("free", -8).data(audio).bytes, "cannot openf file: "},
  };
  for (const Case& c : cases) {
    const std::string path = CafBytes{c.bytes}.writeTo(dir.file("damaged.caf"));
    AssertionCapture reports;
    Ref<OALSound> sound = create<OALSound>(path);
    EXPECT_EQ(sound->size(), 0) << c.what;
    // More than one report is allowed, but the first must be the one expected. The assertion also
    // guards the index into messages() below.
    ASSERT_GE(reports.count(), 1) << c.what;
    // A message ending in a space gets the path appended. The one for a file with no data chunk
    // has no such ending and is compared as it stands.
    const std::string expected =
        std::string(c.message) + (std::string(c.message).back() == ' ' ? path : "");
    EXPECT_EQ(reports.messages()[0], expected) << c.what;
  }
}

}  // namespace
