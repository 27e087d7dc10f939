// The sample tables of the movies the game ships, read without the movie
// plug-in: where each picture and run of sound lies, and a broken or foreign
// file refused with its reason instead of read out of bounds.
#include "tillerkit/media/MovieFileIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "MediaFixtures.h"

namespace {

std::string sampleMovieBytes() {
  std::ifstream in(generatedResource("sample_movie.mov"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads from memory, so a test can damage a copy of the movie without writing a file.
std::optional<MovieFileIndex> indexOf(const std::string& bytes, std::string& error) {
  std::istringstream in(bytes);
  return readMovieFileIndex(in, bytes.size(), error);
}

// Writes a big-endian 32-bit number over the bytes at `at`.
void putU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  // Shifts by 24, 16, 8 and 0, highest byte first. The caller must leave four bytes from `at`,
  // since the index is unchecked.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

TEST(MovieFileIndex, TheSampleMovieIsIndexedInFileOrderWithItsPicturesAtTheirTimes) {
  const std::string bytes = sampleMovieBytes();
  std::string error;
  const std::optional<MovieFileIndex> index = indexOf(bytes, error);
  ASSERT_TRUE(index) << error;
  EXPECT_GT(index->width, 0);
  EXPECT_GT(index->height, 0);
  EXPECT_GT(index->audioChannels, 0);
  std::vector<double> pictureTimes;
  double soundEnd = 0;
  for (std::size_t i = 0; i < index->pieces.size(); ++i) {
    const MovieFileIndex::Piece& piece = index->pieces[i];
    // Equal offsets pass; only a step backwards breaks the file order.
    if (i > 0) {
      EXPECT_GE(piece.offset, index->pieces[i - 1].offset);
    }
    EXPECT_LE(piece.offset + piece.bytes, bytes.size());
    if (piece.video) {
      EXPECT_EQ(bytes.compare(piece.offset, 3, "\xFF\xD8\xFF"), 0) << "a JPEG file at " << i;
      pictureTimes.push_back(piece.time);
    } else {
      // Two bytes per sample and channel: 17640 bytes of stereo at 44100 Hz are 4410 frames, or
      // 0.1 s. Each sound piece overwrites the value, so the last one in the file decides where
      // the sound ends.
      soundEnd = piece.time + piece.bytes / (2.0 * index->audioChannels) / index->audioRate;
    }
  }
  // At least two pictures are needed for the loop below to test any spacing; the first must be at
  // time 0.
  ASSERT_GT(pictureTimes.size(), 1u);
  for (std::size_t i = 0; i < pictureTimes.size(); ++i) {
    EXPECT_NEAR(pictureTimes[i], i * index->frameDuration, 1e-9);
  }
  EXPECT_NEAR(index->duration, pictureTimes.size() * index->frameDuration, 1e-9);
  // Sound need not stop exactly with the last picture, so one frame of difference is allowed.
  EXPECT_NEAR(soundEnd, index->duration, index->frameDuration);
}

TEST(MovieFileIndex, ABrokenOrForeignFileIsRefusedWithItsReason) {
  const std::string good = sampleMovieBytes();
  // The search finds the box's type, which follows its four-byte size. The box therefore starts at
  // header - 4, where one case cuts the file and another overwrites the size.
  const std::size_t header = good.find("moov");
  // Counted from the type, version and flags are at +4, the number of entries at +8 and the first
  // chunk offset at +12. Setting that offset to the file's size puts the first chunk just past the
  // last byte.
  const std::size_t chunkTable = good.find("stco");
  ASSERT_NE(header, std::string::npos);
  ASSERT_NE(chunkTable, std::string::npos);
  const struct {
    const char* what;
    // Each edit cuts the end off or overwrites bytes in place, so the positions found in the
    // intact movie stay valid.
    std::function<void(std::string&)> breakIt;
    const char* reason;
  } cases[] = {
      {"no header", [&](std::string& b) { b.resize(header - 4); }, "no movie header"},
      {"a picture past the file's end",
       [&](std::string& b) { putU32(b, chunkTable + 12, static_cast<std::uint32_t>(b.size())); },
       "outside the file"},
      {"MPEG-4 pictures", [](std::string& b) { b.replace(b.find("jpeg"), 4, "mp4v"); },
       "\"mp4v\" samples"},
      {"AAC sound", [](std::string& b) { b.replace(b.find("sowt"), 4, "mp4a"); },
       "\"mp4a\" samples"},
      {"a chunk table longer than the file",
       [&](std::string& b) { putU32(b, chunkTable + 8, 0x7FFFFFFF); }, "broken sample tables"},
      {"a header longer than the file", [&](std::string& b) { putU32(b, header - 4, 0x7FFFFFFF); },
       "no movie header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps one case's damage from causing the next refusal.
    std::string bytes = good;
    c.breakIt(bytes);
    std::string error;
    EXPECT_FALSE(indexOf(bytes, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
