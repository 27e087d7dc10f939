// Sounds and movies of the generator: the CAF files it writes and the
// mistakes its manifest reader catches. (That the same manifest gives the
// same bytes is checked for every file by ResourceGeneratorTest; that the
// files play is checked by the media tests of the framework.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resgen/CafWriter.h"
#include "resgen/ManifestReader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes `count` bytes, at most 8, most significant first: 0x00 0x01 gives 1. Nothing checks the
// range, so the bytes from `at` on must exist.
std::uint64_t bigEndian(const Bytes& bytes, size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + i];
  return value;
}

// Chunk types and format names are four characters without a terminator; the four bytes from `at`
// must exist.
std::string fourCC(const Bytes& bytes, size_t at) {
  return std::string(bytes.begin() + at, bytes.begin() + at + 4);
}

// The offsets follow from the chunk sizes: 8 bytes of file header, then "desc" with a 12-byte
// chunk header and 32 bytes of body up to 52, "free" with 12 + 8 bytes up to 72, and "data" with a
// 12-byte header and a 4-byte edit count, so the audio starts at 88.
TEST(CafWriter, HeaderDescriptionAndDataOfEveryEncoding) {
  struct Case {
    resgen::SoundEncoding encoding;
    int channels;
    const char* format;
    std::uint32_t flags, bytesPerPacket, framesPerPacket, bits;
    std::uint64_t dataBytes;  // of 100 frames
  };
  // Plain samples are packets of one frame, so 100 stereo frames of 16 bits take 100 * 4 = 400
  // bytes. An ima4 packet always covers 64 frames: 100 frames need two, the second only partly
  // used, and its 68 bytes are 34 for each of the two channels.
  const Case cases[] = {
      {resgen::SoundEncoding::Pcm16, 1, "lpcm", 2, 2, 1, 16, 200},
      {resgen::SoundEncoding::Pcm16Be, 2, "lpcm", 0, 4, 1, 16, 400},
      {resgen::SoundEncoding::Pcm8, 1, "lpcm", 0, 1, 1, 8, 100},
      {resgen::SoundEncoding::Ima4, 2, "ima4", 0, 68, 64, 0, 2 * 68},  // two packets
  };
  for (const Case& c : cases) {
    // The vector holds a value for each channel of each frame, so 200 values for the stereo cases.
    const std::vector<std::int16_t> samples(100 * static_cast<size_t>(c.channels), 1000);
    const Bytes file = resgen::writeCaf(samples, c.channels, 22050, c.encoding);
    ASSERT_GE(file.size(), 68u) << c.format;
    EXPECT_EQ(fourCC(file, 0), "caff");
    EXPECT_EQ(bigEndian(file, 4, 2), 1u);
    EXPECT_EQ(fourCC(file, 8), "desc");
    EXPECT_EQ(bigEndian(file, 12, 8), 32u);
    // The sample rate is stored as a 64-bit floating point number, compared here by its bits.
    EXPECT_EQ(bigEndian(file, 20, 8), 0x40D5888000000000u);  // 22050.0
    EXPECT_EQ(fourCC(file, 28), c.format);
    EXPECT_EQ(bigEndian(file, 32, 4), c.flags) << c.format;
    EXPECT_EQ(bigEndian(file, 36, 4), c.bytesPerPacket) << c.format;
    EXPECT_EQ(bigEndian(file, 40, 4), c.framesPerPacket) << c.format;
    EXPECT_EQ(bigEndian(file, 44, 4), static_cast<std::uint64_t>(c.channels)) << c.format;
    EXPECT_EQ(bigEndian(file, 48, 4), c.bits) << c.format;
    // a "free" chunk of 8 bytes, then "data": edit count and the audio
    EXPECT_EQ(fourCC(file, 52), "free");
    EXPECT_EQ(fourCC(file, 72), "data");
    // The chunk's size counts the edit count as well as the audio: 4 + 200 = 204 for the first
    // case, in a file of 88 + 200 = 288 bytes.
    EXPECT_EQ(bigEndian(file, 76, 8), 4 + c.dataBytes) << c.format;
    EXPECT_EQ(file.size(), 88 + c.dataBytes) << c.format;
  }
  // 16-bit samples of 1000 (0x03E8) in either byte order, and their top byte
  EXPECT_EQ(resgen::writeCaf({1000}, 1, 8000, resgen::SoundEncoding::Pcm16)[88], 0xE8);
  EXPECT_EQ(resgen::writeCaf({1000}, 1, 8000, resgen::SoundEncoding::Pcm16Be)[88], 0x03);
  EXPECT_EQ(resgen::writeCaf({1000}, 1, 8000, resgen::SoundEncoding::Pcm8)[88], 0x03);
}

TEST(MediaManifest, MistakesSayWhere) {
  struct Case {
    const char* element;
    const char* message;
  };
  // A misspelt attribute is a mistake rather than ignored. Frames are colours unless the movie has
  // art, when they are picture names: "#ff0000*0" fails for its count of zero, "f1,*2" for the
  // empty name before the second count.
  const Case cases[] = {
      {"<sound file=\"a.caf\" encoding=\"mp3\"/>", ":2: bad value \"mp3\" for encoding"},
      {"<sound file=\"a.caf\" pich=\"440\"/>", ":2: unknown attribute pich on <sound>"},
      {"<sound file=\"a.caf\" channels=\"3\"/>", ":2: a sound has 1 or 2 channels"},
      {"<sound notes=\"440\"/>", ":2: <sound> needs a file name"},
      {"<movie file=\"m.mov\" frames=\"#ff0000*0\"/>", ":2: bad value \"#ff0000*0\" for frames"},
      {"<movie file=\"m.mov\" width=\"30\" frames=\"#ff0000\"/>", ":2: a movie is 16 to 1920"},
      {"<movie file=\"m.mov\"/>", ":2: <movie> needs its frames"},
      {"<movie file=\"m.mov\" art=\"a.svg\" frames=\"f1,*2\"/>",
       ":2: bad value \"f1,*2\" for frames"},
  };
  for (const Case& c : cases) {
    resgen::ManifestReader reader;
    resgen::ResourceManifest manifest;
    EXPECT_FALSE(
        reader.readText(std::string("<manifest>\n") + c.element + "</manifest>", "m.xml", manifest))
        << c.element;
    // One mistake gives one message, with no others following from it. The size is asserted before
    // the first message is read.
    ASSERT_EQ(reader.errors().size(), 1u) << c.element;
    EXPECT_NE(reader.errors()[0].find(c.message), std::string::npos) << reader.errors()[0];
  }
}

TEST(MediaManifest, FrameRunsAndSoundDefaults) {
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  ASSERT_TRUE(
      reader.readText("<manifest><sound file=\"p.wav\"/><sound file=\"q.caf\" notes=\"220, 330\"/>"
                      "<movie file=\"m.mov\" frames=\"#ff0000/#0000ff*3,#00ff00\"/></manifest>",
                      "m.xml", manifest));
  ASSERT_EQ(manifest.media.sounds.size(), 2u);
  // Neither sound names an encoding, so it comes from the file's extension: Wav for .wav, and
  // 16-bit samples for .caf. The space in "220, 330" does no harm.
  EXPECT_EQ(manifest.media.sounds[0].encoding, resgen::SoundEncoding::Wav);
  EXPECT_EQ(manifest.media.sounds[1].encoding, resgen::SoundEncoding::Pcm16);
  EXPECT_EQ(manifest.media.sounds[1].notes, (std::vector<int>{220, 330}));
  ASSERT_EQ(manifest.media.movies.size(), 1u);
  const auto& frames = manifest.media.movies[0].frames;
  // Each entry is a run, not a single frame. "#ff0000/#0000ff*3" is three frames, red on the left
  // and blue on the right; "#00ff00" without a count is one frame with the same colour on both
  // sides.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].count, 3);
  EXPECT_EQ(frames[0].left, (resgen::RgbColour{255, 0, 0}));
  EXPECT_EQ(frames[0].right, (resgen::RgbColour{0, 0, 255}));
  EXPECT_EQ(frames[1].count, 1);
  EXPECT_EQ(frames[1].right, (resgen::RgbColour{0, 255, 0}));
}

// A movie drawn from art names its frames' pictures; its art file is found
// from the manifest's folder, and a tune replaces the tone.
TEST(MediaManifest, FramesOfArtAndATune) {
  resgen::ManifestReader reader;
  resgen::ResourceManifest manifest;
  ASSERT_TRUE(
      reader.readText("<manifest><movie file=\"m.mov\" art=\"../art/a.svg\" frames=\"f00*2,f01\" "
                      "notes=\"440,660\" wave=\"triangle\"/></manifest>",
                      "content/manifest/m.xml", manifest));
  const resgen::MovieEntry& movie = manifest.media.movies.at(0);
  // The path is joined to the manifest's folder and tidied: "content/manifest/" and "../art/a.svg"
  // become "content/art/a.svg". The name given to readText therefore matters here beyond its use
  // in messages.
  EXPECT_EQ(movie.art, "content/art/a.svg");
  ASSERT_EQ(movie.frames.size(), 2u);
  // With art, the part before "*" goes into the run's `art` name; the count is read as it is for
  // colours.
  EXPECT_EQ(movie.frames[0].art, "f00");
  EXPECT_EQ(movie.frames[0].count, 2);
  EXPECT_EQ(movie.frames[1].art, "f01");
  EXPECT_EQ(movie.notes, (std::vector<int>{440, 660}));
  EXPECT_EQ(movie.wave, resgen::Waveform::Triangle);
}

}  // namespace
