#include "tillerkit/media/MovieFileIndex.h"

#include <algorithm>
#include <cstring>

namespace {

// Limits that keep a broken file from taking much memory or time: the game's
// movies have a header of a few KiB and a few hundred samples.
constexpr std::uint64_t kMaxHeaderBytes = 16 << 20;
constexpr std::uint64_t kMaxSamples = 1 << 20;
constexpr std::uint32_t kMaxPictureBytes = 16 << 20;
constexpr int kMaxSide = 4096;

// A run of bytes of the header, read big-endian; a read past its end gives 0
// and marks it broken.
struct Bytes {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  mutable bool broken = false;

  std::uint64_t read(std::size_t at, int width) const {
    if (at > size || size - at < static_cast<std::size_t>(width)) {
      broken = true;
      return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | data[at + i];
    return value;
  }
  std::uint32_t u16(std::size_t at) const { return static_cast<std::uint32_t>(read(at, 2)); }
  std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(read(at, 4)); }
  std::uint64_t u64(std::size_t at) const { return read(at, 8); }
  std::string type(std::size_t at) const {
    return at <= size && size - at >= 4 ? std::string(reinterpret_cast<const char*>(data + at), 4)
                                        : std::string();
  }
  Bytes from(std::size_t at) const {
    return at <= size ? Bytes{data + at, size - at} : Bytes{data + size, 0, true};
  }
};

// The payload of the first box of `type` among the boxes of `in`; an empty,
// broken run when there is none or the boxes are broken.
Bytes findBox(const Bytes& in, const std::string& type) {
  std::size_t at = 0;
  while (in.size - at >= 8) {
    std::uint64_t size = in.u32(at);
    std::size_t header = 8;
    if (size == 1) {
      size = in.u64(at + 8);
      header = 16;
    } else if (size == 0) {
      size = in.size - at;
    }
    if (size < header || size > in.size - at) break;
    if (in.type(at + 4) == type) {
      return Bytes{in.data + at + header, static_cast<std::size_t>(size) - header};
    }
    at += static_cast<std::size_t>(size);
  }
  return Bytes{nullptr, 0, true};
}

Bytes findPath(Bytes in, std::initializer_list<const char*> path) {
  for (const char* type : path) {
    in = findBox(in, type);
    if (in.broken) break;
  }
  return in;
}

// The sample tables of one track.
struct Track {
  std::string handler;
  std::uint32_t timescale = 0;
  Bytes entry;  // the first sample description, from its size on
  std::vector<std::uint32_t> sampleSizes;
  std::vector<std::uint32_t> samplesPerChunk;  // for each chunk
  std::vector<std::uint64_t> chunkOffsets;
  std::vector<std::uint32_t> deltas;  // for each sample, in the timescale
};

// Each chunk's sample count from the "stsc" runs.
bool readChunkRuns(const Bytes& stsc, std::size_t chunks, std::vector<std::uint32_t>& out) {
  const std::uint32_t runs = stsc.u32(4);
  if (runs == 0 || runs > chunks) return false;
  out.assign(chunks, 0);
  for (std::uint32_t i = 0; i < runs; ++i) {
    const std::uint64_t first = stsc.u32(8 + 12 * std::size_t{i});
    const std::uint64_t next = i + 1 < runs ? stsc.u32(8 + 12 * std::size_t{i + 1}) : chunks + 1;
    const std::uint32_t samples = stsc.u32(8 + 12 * std::size_t{i} + 4);
    if (first < 1 || next <= first || next > chunks + 1 || samples > kMaxSamples) return false;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(first - 1),
              out.begin() + static_cast<std::ptrdiff_t>(next - 1), samples);
  }
  return !stsc.broken && out.front() != 0;
}

bool readTrack(const Bytes& trak, Track& track) {
  const Bytes mdia = findBox(trak, "mdia");
  const Bytes mdhd = findBox(mdia, "mdhd");
  track.timescale = mdhd.u32(mdhd.read(0, 1) == 1 ? 20 : 12);
  track.handler = findBox(mdia, "hdlr").type(8);
  const Bytes stbl = findPath(mdia, {"minf", "stbl"});
  const Bytes stsd = findBox(stbl, "stsd");
  track.entry = stsd.from(8);
  const Bytes stts = findBox(stbl, "stts");
  const Bytes stsz = findBox(stbl, "stsz");
  const Bytes stsc = findBox(stbl, "stsc");
  Bytes stco = findBox(stbl, "stco");
  const bool wide = stco.broken;
  if (wide) stco = findBox(stbl, "co64");
  const std::uint32_t chunks = stco.u32(4);
  if (chunks > kMaxSamples || mdhd.broken || stsd.broken || stts.broken || stsz.broken ||
      stsc.broken || stco.broken || stsd.u32(4) == 0) {
    return false;
  }
  for (std::uint32_t i = 0; i < chunks; ++i) {
    track.chunkOffsets.push_back(wide ? stco.u64(8 + 8 * std::size_t{i})
                                      : stco.u32(8 + 4 * std::size_t{i}));
  }
  const std::uint32_t uniformSize = stsz.u32(4);
  const std::uint32_t samples = stsz.u32(8);
  if (samples > kMaxSamples) return false;
  for (std::uint32_t i = 0; i < samples; ++i) {
    track.sampleSizes.push_back(uniformSize != 0 ? uniformSize : stsz.u32(12 + 4 * std::size_t{i}));
  }
  for (std::uint32_t i = 0, runs = stts.u32(4); i < runs && !stts.broken; ++i) {
    const std::uint32_t count = stts.u32(8 + 8 * std::size_t{i});
    if (count > kMaxSamples - track.deltas.size()) return false;
    track.deltas.insert(track.deltas.end(), count, stts.u32(12 + 8 * std::size_t{i}));
  }
  return chunks > 0 && readChunkRuns(stsc, chunks, track.samplesPerChunk) && !stco.broken &&
         !stsz.broken && !stts.broken && track.timescale > 0;
}

bool fail(std::string& error, const std::string& why) {
  error = why;
  return false;
}

// The pictures: one JPEG file a sample.
bool indexPictures(const Track& track, std::uint64_t fileSize, MovieFileIndex& index,
                   std::string& error) {
  const Bytes& entry = track.entry;
  index.width = static_cast<int>(entry.u16(32));
  index.height = static_cast<int>(entry.u16(34));
  if (entry.broken || index.width <= 0 || index.height <= 0 || index.width > kMaxSide ||
      index.height > kMaxSide) {
    return fail(error, "a picture size out of range");
  }
  const auto firstStep =
      std::find_if(track.deltas.begin(), track.deltas.end(), [](std::uint32_t d) { return d > 0; });
  if (firstStep == track.deltas.end()) return fail(error, "pictures without times");
  index.frameDuration = static_cast<double>(*firstStep) / track.timescale;
  std::size_t sample = 0;
  std::uint64_t time = 0;
  for (std::size_t chunk = 0; chunk < track.chunkOffsets.size(); ++chunk) {
    std::uint64_t offset = track.chunkOffsets[chunk];
    for (std::uint32_t i = 0; i < track.samplesPerChunk[chunk]; ++i, ++sample) {
      if (sample >= track.sampleSizes.size() || sample >= track.deltas.size()) {
        return fail(error, "more pictures in chunks than in the tables");
      }
      const std::uint32_t bytes = track.sampleSizes[sample];
      if (bytes == 0 || bytes > kMaxPictureBytes || offset > fileSize ||
          bytes > fileSize - offset) {
        return fail(error, "a picture outside the file");
      }
      index.pieces.push_back({offset, bytes, true, static_cast<double>(time) / track.timescale});
      offset += bytes;
      time += track.deltas[sample];
    }
  }
  index.duration = static_cast<double>(sample) * index.frameDuration;
  return true;
}

// The sound: each chunk one run of 16-bit samples, for every channel.
bool indexSound(const Track& track, std::uint64_t fileSize, MovieFileIndex& index,
                std::string& error) {
  const Bytes& entry = track.entry;
  const std::uint32_t version = entry.u16(16);
  index.audioChannels = static_cast<int>(entry.u16(24));
  const std::uint32_t bits = entry.u16(26);
  index.audioRate = static_cast<int>(entry.u32(32) >> 16);
  if (entry.broken || version > 1 || bits != 16 || index.audioChannels < 1 ||
      index.audioChannels > 2 || index.audioRate <= 0) {
    return fail(error, "sound that is not 16-bit mono or stereo");
  }
  const std::uint64_t frameBytes = 2 * static_cast<std::uint64_t>(index.audioChannels);
  std::uint64_t frames = 0;
  for (std::size_t chunk = 0; chunk < track.chunkOffsets.size(); ++chunk) {
    const std::uint64_t offset = track.chunkOffsets[chunk];
    const std::uint64_t bytes = track.samplesPerChunk[chunk] * frameBytes;
    if (offset > fileSize || bytes > fileSize - offset || bytes > kMaxPictureBytes) {
      return fail(error, "sound outside the file");
    }
    index.pieces.push_back({offset, static_cast<std::uint32_t>(bytes), false,
                            static_cast<double>(frames) / index.audioRate});
    frames += track.samplesPerChunk[chunk];
  }
  index.duration = std::max(index.duration, static_cast<double>(frames) / index.audioRate);
  return true;
}

// The "moov" box's payload, read whole.
bool readHeader(std::istream& in, std::uint64_t size, std::vector<std::uint8_t>& header) {
  std::uint64_t at = 0;
  while (size - at >= 8) {
    std::uint8_t head[16];
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) return false;
    const Bytes box{head, 16};
    std::uint64_t boxSize = box.u32(0);
    std::uint64_t headerSize = 8;
    if (boxSize == 1) {
      if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return false;
      boxSize = box.u64(8);
      headerSize = 16;
    } else if (boxSize == 0) {
      boxSize = size - at;
    }
    if (boxSize < headerSize || boxSize > size - at) return false;
    if (std::memcmp(head + 4, "moov", 4) == 0) {
      if (boxSize - headerSize > kMaxHeaderBytes) return false;
      header.resize(static_cast<std::size_t>(boxSize - headerSize));
      return static_cast<bool>(in.read(reinterpret_cast<char*>(header.data()),
                                       static_cast<std::streamsize>(header.size())));
    }
    at += boxSize;
  }
  return false;
}

}  // namespace

std::optional<MovieFileIndex> readMovieFileIndex(std::istream& in, std::uint64_t size,
                                                 std::string& error) {
  std::vector<std::uint8_t> header;
  if (!readHeader(in, size, header)) {
    error = "no movie header";
    return std::nullopt;
  }
  MovieFileIndex index;
  bool pictures = false;
  Bytes rest{header.data(), header.size()};
  while (true) {
    const Bytes trak = findBox(rest, "trak");
    if (trak.broken) break;
    rest = rest.from(static_cast<std::size_t>(trak.data + trak.size - rest.data));
    Track track;
    if (!readTrack(trak, track)) {
      error = "broken sample tables";
      return std::nullopt;
    }
    const std::string format = track.entry.type(4);
    bool indexed = true;
    if (track.handler == "vide" && !pictures) {
      indexed = format == "jpeg" && indexPictures(track, size, index, error);
      pictures = true;
    } else if (track.handler == "soun" && index.audioChannels == 0) {
      indexed = format == "sowt" && indexSound(track, size, index, error);
    }
    if (!indexed) {
      if (error.empty()) error = "\"" + format + "\" samples";
      return std::nullopt;
    }
  }
  if (!pictures) {
    error = "no pictures";
    return std::nullopt;
  }
  std::stable_sort(index.pieces.begin(), index.pieces.end(),
                   [](const MovieFileIndex::Piece& a, const MovieFileIndex::Piece& b) {
                     return a.offset < b.offset;
                   });
  return index;
}
