/*
 * Plays a local movie by stepping through the pieces listed in its file index. open builds the
 * index once; each call of next then reads one piece into bytes_ and returns it as sound or as a
 * decoded picture. When open refuses a file, MovieDecoder turns to the plug-in instead.
 */
#include "tillerkit/media/JpegMovieCodec.h"

#include <cstring>
#include <optional>

#include "tillerkit/support/ImageDecoder.h"

bool JpegMovieCodec::open(const std::string& url, const MovieNetworkPolicy&, std::function<bool()>,
                          std::string& error) {
  if (isNetworkMovieURL(url)) {
    error = "a network movie";
    return false;
  }
  file_.open(url, std::ios::binary);
  file_.seekg(0, std::ios::end);
  const std::streamoff size = file_.tellg();
  // tellg answers -1 on a failed stream, so this covers a missing file as well as an empty one.
  if (!file_ || size <= 0) {
    error = "cannot read " + url;
    return false;
  }
  std::optional<MovieFileIndex> index =
      readMovieFileIndex(file_, static_cast<std::uint64_t>(size), error);
  if (!index) return false;
  index_ = std::move(*index);
  return true;
}

bool JpegMovieCodec::readPiece(const MovieFileIndex::Piece& piece) {
  bytes_.resize(piece.bytes);
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(piece.offset));
  return static_cast<bool>(file_.read(reinterpret_cast<char*>(bytes_.data()),
                                      static_cast<std::streamsize>(piece.bytes)));
}

// A picture or a run of sound that cannot be read or decoded ends the movie,
// as a read error ends one the plug-in plays.
MovieCodec::Output JpegMovieCodec::next(MovieVideoFrame& video, MovieAudioChunk& audio) {
  if (next_ >= index_.pieces.size()) return Output::End;
  const MovieFileIndex::Piece& piece = index_.pieces[next_++];
  if (!readPiece(piece)) {
    // Moving next_ past the last piece makes the end final: later calls answer End too.
    next_ = index_.pieces.size();
    return Output::End;
  }
  if (!piece.video) {
    audio.time = piece.time;
    audio.samples.resize(bytes_.size() / 2);
    for (std::size_t i = 0; i < audio.samples.size(); ++i) {
      // Samples are stored low byte first: 0x34, 0x12 gives 0x1234.
      audio.samples[i] = static_cast<std::int16_t>(bytes_[2 * i] | bytes_[2 * i + 1] << 8);
    }
    return Output::Audio;
  }
  Ref<PlatformImage> picture = decodeImageData(bytes_, std::max(index_.width, index_.height));
  // width() and height() report the index's size, so a picture of another size is not passed on.
  if (!picture || picture->width() != index_.width || picture->height() != index_.height) {
    next_ = index_.pieces.size();
    return Output::End;
  }
  video.time = piece.time;
  video.duration = index_.frameDuration;
  video.width = index_.width;
  video.height = index_.height;
  video.rgba = picture->takeBitmap().pixels;
  return Output::Video;
}
