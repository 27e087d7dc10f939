#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// Where the pictures and the sound of a QuickTime or MP4 file lie, read from
// its sample tables, for the movies the game ships: pictures that are JPEG
// files of their own ("jpeg" samples) and uncompressed 16-bit little-endian
// sound ("sowt"). A file of any other kind is not indexed, and is left to
// the movie plug-in.
struct MovieFileIndex {
  // A picture, or a run of sound samples, at its place in the file.
  struct Piece {
    std::uint64_t offset = 0;
    std::uint32_t bytes = 0;
    bool video = false;
    double time = 0;  // seconds from the movie's start
  };

  int width = 0;
  int height = 0;
  double frameDuration = 0;  // seconds a picture shows
  int audioChannels = 0;     // 0: no sound
  int audioRate = 0;
  double duration = 0;  // seconds, the longer track's
  // In file order, as the file is read.
  std::vector<Piece> pieces;
};

// The index of the file `in` of `size` bytes, or nothing (with `error` set)
// when it is not such a movie or its tables are broken.
std::optional<MovieFileIndex> readMovieFileIndex(std::istream& in, std::uint64_t size,
                                                 std::string& error);
