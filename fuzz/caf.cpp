// CAF sound files: the chunk layout, then, for a playable one, every frame
// decoded the way sounds and music read them (from a file).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tillerkit/media/AudioStream.h"
#include "tillerkit/media/CAFReader.h"

namespace {

// One file per process for the decoder, removed at exit.
struct ScratchFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("gulpo-fuzz-caf-" + std::to_string(getpid()) + ".caf");
  ~ScratchFile() { std::filesystem::remove(path); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  // Other containers go to libsndfile, which is not ours to fuzz.
  if (!looksLikeCAF(in)) return 0;
  CAFLayout layout;
  if (readCAFLayout(in, size, layout) != AudioFileError::None) return 0;

  static ScratchFile scratch;
  std::ofstream(scratch.path, std::ios::binary | std::ios::trunc) << bytes;
  AudioFileError error = AudioFileError::None;
  std::unique_ptr<AudioStream> stream = AudioStream::open(scratch.path.string(), error);
  if (!stream) return 0;
  std::vector<std::int16_t> frames(4096 * 2);
  for (int pass = 0; pass < 2; ++pass) {
    while (stream->readFrames(frames.data(), 4096) > 0) {
    }
    if (!stream->rewind()) break;
  }
  return 0;
}
