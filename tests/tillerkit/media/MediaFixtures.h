#pragma once

#include <gtest/gtest.h>

#include <AL/al.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/GeneratedFolders.h"
#include "support/LoopbackServer.h"
#include "tillerkit/base/Object.h"
#include "tillerkit/core/ResEntry.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/media/LoopbackAudio.h"
#include "tillerkit/media/OALSound.h"
#include "tillerkit/media/SoundMgr.h"

// A sample sound or movie of content/samples/media.xml, which the build
// generates into the build folder's "test-resources".
inline std::string generatedResource(const std::string& name) {
  const std::string path = generatedSampleFolder() + "/" + name;
  EXPECT_TRUE(std::filesystem::exists(path)) << path << " is made by the full build";
  return path;
}

// A file's bytes.
inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample movie with 2 MiB of free space before its index, which follows
// its pictures: the reader skips ahead to the index, past what is read
// ahead, then goes back for the pictures, each time with a new request.
inline std::string sampleMovieWithFreeSpace() {
  const std::string movie = fileBytes(generatedResource("sample_movie.mov"));
  const size_t index = movie.rfind("moov") - 4;
  const std::uint32_t size = 8 + (2 << 20);
  std::string free = {static_cast<char>(size >> 24), static_cast<char>(size >> 16 & 0xff),
                      static_cast<char>(size >> 8 & 0xff), static_cast<char>(size & 0xff)};
  free += "free" + std::string(size - 8, '\0');
  return movie.substr(0, index) + free + movie.substr(index);
}

// Serves that movie at the path, except that the request going back for its
// pictures (from byte 36 on) gets a few of them before the connection
// closes: the stream fails after the movie has opened.
inline void serveMovieCutOffAfterItsOpening(LoopbackServer& server, const std::string& path) {
  server.on(path, [whole = sampleMovieWithFreeSpace()](const LoopbackRequest& request) {
    if (request.header("range") != "bytes=36-") return LoopbackReply::with(200, whole);
    LoopbackReply cut = LoopbackReply::cutOff(whole.substr(0, 36 + 2000));
    cut.ignoresRanges = true;
    return cut;
  });
}

// Builds CAF files byte by byte, for files the generator would never write.
class CafBytes {
 public:
  CafBytes& header(int version = 1) {
    text("caff");
    number(static_cast<std::uint64_t>(version), 2);
    number(0, 2);
    return *this;
  }
  CafBytes& desc(double rate, const char* format, std::uint32_t flags, std::uint32_t bytesPerPacket,
                 std::uint32_t framesPerPacket, std::uint32_t channels, std::uint32_t bits) {
    chunk("desc", 32);
    std::uint64_t rateBits = 0;
    static_assert(sizeof rateBits == sizeof rate);
    std::memcpy(&rateBits, &rate, sizeof rate);
    number(rateBits, 8);
    text(format);
    for (std::uint32_t v : {flags, bytesPerPacket, framesPerPacket, channels, bits}) number(v, 4);
    return *this;
  }
  CafBytes& monoIma4(double rate = 22050) { return desc(rate, "ima4", 0, 34, 64, 1, 0); }
  CafBytes& monoPcm16(double rate = 22050) { return desc(rate, "lpcm", 2, 2, 1, 1, 16); }
  // A "data" chunk holding the edit count and `audio`; `declared` overrides
  // its size field (-1: to the end of the file).
  CafBytes& data(const std::vector<std::uint8_t>& audio, std::int64_t declared = -2) {
    chunk("data", declared == -2 ? static_cast<std::int64_t>(audio.size() + 4) : declared);
    number(0, 4);
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    return *this;
  }
  CafBytes& chunk(const char* type, std::int64_t size) {
    text(type);
    number(static_cast<std::uint64_t>(size), 8);
    return *this;
  }
  std::string writeTo(const std::string& path) const {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  std::vector<std::uint8_t> bytes;

 private:
  void text(const char* four) { bytes.insert(bytes.end(), four, four + 4); }
  void number(std::uint64_t v, int count) {
    for (int i = count - 1; i >= 0; --i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// The root mean square of a stretch of mixed samples.
inline double loudness(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// A sound manager mixing into a loopback device (time passes only when the
// test renders) with a resource table of generated sounds.
class LoopbackSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OALSound::registerResourceLoader();
    ResourceMgr::setResourceFolder(generatedSampleFolder());
    AudioOutput output = LoopbackAudio::open();
    ASSERT_NE(output.device, nullptr) << "OpenAL has no loopback device";
    sounds = create<SoundMgr>(&resources, std::move(output));
  }

  void TearDown() override {
    for (int id = 0; id < static_cast<int>(table.size()); ++id) resources.freeResource(id);
    sounds = nullptr;
    ResourceMgr::setResourceFolder("");
  }

  // Rows of the table, all loaded at once.
  void loadSounds(const std::vector<const char*>& files) {
    for (const char* file : files) table.push_back({file, RESOURCE_TYPE_SOUND, nullptr});
    resources.setResList(table.data(), static_cast<int>(table.size()));
    resources.initLoading();
    for (int id = 0; id < static_cast<int>(table.size()); ++id)
      resources.addResourceToLoadQueue(id);
    resources.loadImmediately();
  }

  Ref<OALSound> sound(int id) { return refCast<OALSound>(resources.getResource(id)); }

  std::vector<float> render(double seconds) {
    return LoopbackAudio::render(sounds->device(),
                                 static_cast<int>(seconds * LoopbackAudio::kRate));
  }

  ALint sourceInt(int channel, ALenum what) {
    ALint value = 0;
    alGetSourcei(sounds->channelAt(channel).source, what, &value);
    return value;
  }

  ResourceMgr resources;
  std::vector<ResEntry> table;
  Ref<SoundMgr> sounds;
};
