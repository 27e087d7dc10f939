#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "tillerkit/media/MovieCodec.h"
#include "tillerkit/media/MovieFileIndex.h"

// Plays the movies the game ships without the movie plug-in: QuickTime or
// MP4 files whose pictures are JPEG files (decoded by the picture decoder
// the program already holds) and whose sound is 16-bit PCM. Each picture is
// read and decoded when it is asked for, so a movie holds one picture's
// bytes at a time. open() refuses any other file, which is then left to the
// plug-in; network movies are never opened here.
class JpegMovieCodec : public MovieCodec {
public:
  bool open(const std::string& url, const MovieNetworkPolicy& network,
            std::function<bool()> interrupt, std::string& error) override;
  Output next(MovieVideoFrame& video, MovieAudioChunk& audio) override;

  int width() const override { return index_.width; }
  int height() const override { return index_.height; }
  bool hasAudio() const override { return index_.audioChannels > 0; }
  int audioChannels() const override { return index_.audioChannels; }
  int audioRate() const override { return index_.audioRate; }
  double duration() const override { return index_.duration; }

private:
  bool readPiece(const MovieFileIndex::Piece& piece);

  std::ifstream file_;
  MovieFileIndex index_;
  std::size_t next_ = 0;
  std::vector<std::uint8_t> bytes_;
};
