// The episode shipped with the game, as the generator makes it: a movie of
// the cartoon's stage with Gulpo and its sound, and the tile's still picture.
#include <gtest/gtest.h>

#include <string>

#include "Videoplayer/ShippedEpisodes.h"
#include "support/GeneratedFolders.h"
#include "tillerkit/media/MovieDecoder.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

struct Pixel {
  int r, g, b;
};

// A file the build generates among the game's resources.
std::string shipped(const std::string& name) { return generatedResourceFolder() + "/" + name; }

Pixel pixelOf(const MovieVideoFrame& frame, int x, int y) {
  const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
  return {p[0], p[1], p[2]};
}

TEST(ShippedEpisode, TheMovieShowsTheStageWithGulpoAndHasSound) {
  const ShippedEpisode& episode = ShippedEpisodes::seed();
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(shipped(episode.movie), nullptr, error)) << error;
  EXPECT_EQ(decoder.width(), 360);
  EXPECT_EQ(decoder.height(), 240);
  EXPECT_GT(decoder.audioRate(), 0);

  MovieVideoFrame frame;
  MovieAudioChunk audio;
  int frames = 0;
  MovieVideoFrame first;
  for (MovieDecoder::Output out; (out = decoder.next(frame, audio)) != MovieDecoder::Output::End;) {
    if (out != MovieDecoder::Output::Video) continue;
    if (frames++ == 0) first = frame;
  }
  EXPECT_EQ(frames, 48);  // 4 s at 12 frames a second
  const Pixel wall = pixelOf(first, 300, 60);
  EXPECT_GT(wall.b, 220);
  EXPECT_GT(wall.b, wall.r + 20);
  const Pixel gulpo = pixelOf(first, 196, 190);  // the creature's green belly
  EXPECT_GT(gulpo.g, gulpo.r + 40);
  EXPECT_GT(gulpo.g, gulpo.b + 40);
  const Pixel floor = pixelOf(first, 60, 225);  // the cardboard floor
  EXPECT_GT(floor.r, floor.b + 40);
}

TEST(ShippedEpisode, TheStillIsAPictureOfTheTilesShape) {
  Ref<PlatformImage> still = decodeImageFile(shipped(ShippedEpisodes::seed().still));
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->width(), 288);
  EXPECT_EQ(still->height(), 160);
}

}  // namespace
