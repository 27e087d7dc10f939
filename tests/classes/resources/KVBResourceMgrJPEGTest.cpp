#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <vector>

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "support/GLTestContext.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/RawTextureFile.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// A JPEG with its alpha picture, 128 x 96, from the generated samples.
constexpr const char* kPicture = "sample_backdrop.jpeg";

// The cache file's bytes.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class JPEGCacheTest : public ::testing::Test {
protected:
  Ref<Texture2D> load(int format = PIXEL_FORMAT_RGBA8888) {
    return mgr.loadJPEGWithAlpha(kPicture, format);
  }
  std::string cacheFile() const { return KVBResourceMgr::processedCachePath(kPicture); }
  // The cache file's header once the writes are done; none without one.
  std::optional<RawTextureFile> cached() {
    mgr.finishCacheWrites();
    std::error_code error;
    if (!std::filesystem::is_regular_file(cacheFile(), error)) return std::nullopt;
    return readRawTextureHeader(cacheFile());
  }
  int cachedWidth() {
    const std::optional<RawTextureFile> raw = cached();
    return raw ? raw->width : -1;
  }
  void writeSmallCache() const {
    const std::vector<std::uint8_t> bytes =
        makeRawTextureFile(4, 2, PIXEL_FORMAT_RGBA8888, std::vector<std::uint8_t>(4 * 2 * 4));
    std::ofstream(cacheFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  GeneratedResources resources{generatedSampleFolder()};
  DeviceScope device;
  KVBResourceMgr mgr;
};

// A later start's texture reads the cache at its upload, which waits for its
// first drawing: a picture loaded and never drawn keeps no pixels.
TEST_F(JPEGCacheTest, TheCombinedPictureIsCachedInTheDataFolderAndReadBackAtItsUpload) {
  EXPECT_EQ(cacheFile(), device.data.file("caches/sample_backdrop_processed.raw"));
  Ref<Texture2D> first = load();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contentSize(), (TextureSize{128, 96}));
  EXPECT_FALSE(first->readsPixelsAtUpload());
  mgr.finishCacheWrites();
  const std::vector<std::uint8_t> bytes = fileBytes(cacheFile());
  const std::optional<RawTextureFile> cache = parseRawTextureFile(bytes);
  ASSERT_TRUE(cache && cache->width == 128 && cache->pixelFormat == PIXEL_FORMAT_RGBA8888);
  EXPECT_EQ(cache->pixels[3], 0) << "the corner is outside the drawing";
  EXPECT_EQ(cache->pixels[(48 * 128 + 64) * 4 + 3], 255);

  Ref<Texture2D> later = load();
  ASSERT_TRUE(later);
  EXPECT_TRUE(later->readsPixelsAtUpload());
  EXPECT_EQ(later->contentSize(), (TextureSize{128, 96}));

  writeSmallCache();
  Ref<Texture2D> small = load();
  ASSERT_TRUE(small);
  EXPECT_EQ(small->width(), 4) << "a cache that reads is used as it is";
}

// What a later start draws is what the first drew, pixel for pixel, in
// each format the game keeps these pictures in.
TEST_F(JPEGCacheTest, ALaterStartDrawsThePictureAsTheFirstDid) {
  GLTestContext context{128, 96};
  ASSERT_TRUE(context.ready()) << context.error();
  const RgbaImage blank = context.pixels();
  for (const int format : {PIXEL_FORMAT_RGBA8888, PIXEL_FORMAT_RGBA4444, PIXEL_FORMAT_RGB565}) {
    std::filesystem::remove(cacheFile());
    std::vector<RgbaImage> drawn;
    for (int start = 0; start < 2; ++start) {
      Ref<Texture2D> texture = load(format);
      ASSERT_TRUE(texture);
      mgr.finishCacheWrites();
      context.clear(0, 0, 0, 1);
      texture->drawAtPoint(Vector{0, 0});
      drawn.push_back(context.pixels());
    }
    EXPECT_NE(drawn[0].pixels, blank.pixels) << "format " << format;
    EXPECT_EQ(drawn[0].pixels, drawn[1].pixels) << "format " << format;
  }
}

TEST_F(JPEGCacheTest, ACacheOfAnotherFormatIsBuiltAgain) {
  load(PIXEL_FORMAT_RGBA8888);
  ASSERT_EQ(cached()->pixelFormat, PIXEL_FORMAT_RGBA8888);
  Ref<Texture2D> texture = load(PIXEL_FORMAT_RGBA4444);
  ASSERT_TRUE(texture);
  EXPECT_FALSE(texture->readsPixelsAtUpload());
  EXPECT_EQ(cached()->pixelFormat, PIXEL_FORMAT_RGBA4444);
}

TEST_F(JPEGCacheTest, TheFirstLaunchAfterAnUpdateBuildsTheCacheAgain) {
  load();
  mgr.finishCacheWrites();
  writeSmallCache();
  Ref<KVBPreferences> prefs = create<KVBPreferences>();
  prefs->firstLaunchAfterUpdate = true;
  Ref<Texture2D> texture = load();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 128);
  EXPECT_EQ(cachedWidth(), 128);
}

TEST_F(JPEGCacheTest, ACacheThatDoesNotDecodeIsBuiltAgain) {
  std::filesystem::create_directories(std::filesystem::path(cacheFile()).parent_path());
  std::ofstream(cacheFile()) << "not a picture";
  AssertionCapture reports;
  Ref<Texture2D> texture = load();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->contentSize(), (TextureSize{128, 96}));
  EXPECT_EQ(cachedWidth(), 128);
  EXPECT_EQ(reports.count(), 0);
}

// The cache's partial file is a named pipe that nobody reads until the
// texture is made: a load that wrote the cache itself would never return.
TEST_F(JPEGCacheTest, TheTextureIsMadeWithoutWaitingForTheCachesWrite) {
  std::filesystem::create_directories(std::filesystem::path(cacheFile()).parent_path());
  const std::string partial = cacheFile() + ".tmp";
  ASSERT_EQ(mkfifo(partial.c_str(), 0600), 0);
  std::future<Ref<Texture2D>> loading = std::async(std::launch::async, [this] { return load(); });
  const bool made = loading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // Read to its end either way, so that the write (and the load) can finish.
  std::ifstream(partial, std::ios::binary).ignore(std::numeric_limits<std::streamsize>::max());
  EXPECT_TRUE(made);
  EXPECT_TRUE(loading.get());
  mgr.finishCacheWrites();
}

TEST_F(JPEGCacheTest, AMissingPictureGivesNoTextureAndNoCache) {
  AssertionCapture reports;
  EXPECT_FALSE(mgr.loadJPEGWithAlpha("no_such_picture.jpeg", PIXEL_FORMAT_RGBA8888));
  EXPECT_GE(reports.count(), 1);
  EXPECT_FALSE(std::filesystem::exists(KVBResourceMgr::processedCachePath("no_such_picture.jpeg")));
}

// The picture's two files copied into a resource folder of the test's own,
// so that they can be damaged and changed.
class JPEGSourceTest : public JPEGCacheTest {
protected:
  JPEGSourceTest() {
    ResourceMgr::setResourceFolder(folder.path());
    useSource(generatedSampleFolder() + "/sample_backdrop");
  }
  // Copies <source>.jpeg and <source>_alpha.png over the picture's files.
  void useSource(const std::string& source) const {
    const auto options = std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(source + ".jpeg", folder.file("sample_backdrop.jpeg"), options);
    std::filesystem::copy_file(source + "_alpha.png", folder.file("sample_backdrop_alpha.png"),
                               options);
  }

  TempDir folder;
};

TEST_F(JPEGSourceTest, AChangedSourceBuildsTheCacheAgain) {
  ASSERT_TRUE(load());
  EXPECT_EQ(cachedWidth(), 128);
  useSource(generatedResourceFolder() + "/bgr_01_cover");
  Ref<Texture2D> texture = load();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->contentSize(), (TextureSize{178, 480}));
  EXPECT_EQ(cachedWidth(), 178);
}

TEST_F(JPEGSourceTest, ATruncatedSourceFailsAndItsRepairIsSeen) {
  const std::string colour = folder.file("sample_backdrop.jpeg");
  std::filesystem::resize_file(colour, std::filesystem::file_size(colour) / 2);
  AssertionCapture reports;
  EXPECT_FALSE(load()) << "libjpeg would fill the missing rows with grey";
  EXPECT_GE(reports.count(), 1);
  EXPECT_FALSE(std::filesystem::exists(cacheFile()));
  useSource(generatedSampleFolder() + "/sample_backdrop");
  Ref<Texture2D> texture = load();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->contentSize(), (TextureSize{128, 96}));
}

}  // namespace
