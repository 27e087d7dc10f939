// The story movies the menu plays, as the generator makes them: landscape
// like every movie, six seconds with a tune, each frame at its time, and
// ending on the picture the game goes on from (Gulpo under the hanging candy
// before the first level, Gulpo on the stack of boxes after the last).
#include <gtest/gtest.h>

#include <string>

#include "support/GeneratedFolders.h"
#include "tillerkit/media/MovieDecoder.h"

namespace {

struct Pixel {
  int r, g, b;
};

Pixel pixelOf(const MovieVideoFrame& frame, int x, int y) {
  const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool isGreen(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 40; }
bool isCardboard(Pixel p) { return p.r > p.b + 40 && p.r >= p.g; }

TEST(StoryMovies, EachIsASixSecondMovieWithSoundEndingOnGulpo) {
  const struct {
    const char* file;
    int gulpoX, gulpoY;  // the creature's belly in the last frame
    int boxX, boxY;      // cardboard in the last frame (floor or boxes)
  } movies[] = {
      {"intro.mp4", 164, 154, 30, 220},
      {"outro.mp4", 160, 110, 46, 170},
  };
  for (const auto& m : movies) {
    SCOPED_TRACE(m.file);
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(generatedResourceFolder() + "/" + m.file, nullptr, error)) << error;
    EXPECT_EQ(decoder.width(), 360);
    EXPECT_EQ(decoder.height(), 240);
    EXPECT_GT(decoder.audioRate(), 0);

    MovieVideoFrame frame;
    MovieVideoFrame last;
    MovieAudioChunk audio;
    int frames = 0;
    for (MovieDecoder::Output out;
         (out = decoder.next(frame, audio)) != MovieDecoder::Output::End;) {
      if (out != MovieDecoder::Output::Video) continue;
      EXPECT_NEAR(frame.time, frames / 12.0, 1e-6) << "frame " << frames << " in its place";
      ++frames;
      last = frame;
    }
    EXPECT_EQ(frames, 72);  // 6 s at 12 frames a second
    EXPECT_NEAR(decoder.duration(), 6, 1e-6);
    const Pixel gulpo = pixelOf(last, m.gulpoX, m.gulpoY);
    const Pixel box = pixelOf(last, m.boxX, m.boxY);
    EXPECT_TRUE(isGreen(gulpo)) << gulpo.r << "," << gulpo.g << "," << gulpo.b;
    EXPECT_TRUE(isCardboard(box)) << box.r << "," << box.g << "," << box.b;
  }
}

}  // namespace
