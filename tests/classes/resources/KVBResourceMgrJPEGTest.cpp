#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>

#include "classes/progress/KVBPreferences.h"
#include "classes/resources/GameResourcesFixture.h"
#include "classes/resources/KVBResourceMgr.h"
#include "platform/PngWriter.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/Texture2D.h"

namespace {

// A JPEG with its alpha picture, 128 x 96, from the generated samples.
constexpr const char* kPicture = "sample_backdrop.jpeg";

class JPEGCacheTest : public ::testing::Test {
protected:
  Ref<Texture2D> load() { return mgr.loadJPEGWithAlpha(kPicture, PIXEL_FORMAT_RGBA8888); }
  std::string cacheFile() const { return KVBResourceMgr::processedCachePath(kPicture); }
  int cachedWidth() {
    mgr.finishCacheWrites();
    const std::optional<RgbaImage> image = readPng(cacheFile());
    return image ? image->width : -1;
  }
  void writeSmallCache() const { ASSERT_TRUE(writePng(cacheFile(), RgbaImage(4, 2))); }

  GeneratedResources resources{generatedSampleFolder()};
  DeviceScope device;
  KVBResourceMgr mgr;
};

TEST_F(JPEGCacheTest, TheCombinedPictureIsCachedInTheDataFolderAndReadBack) {
  EXPECT_EQ(cacheFile(), device.data.file("caches/sample_backdrop_processed.png"));
  Ref<Texture2D> first = load();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contentSize(), (TextureSize{128, 96}));
  mgr.finishCacheWrites();
  const std::optional<RgbaImage> cache = readPng(cacheFile());
  ASSERT_TRUE(cache && cache->width == 128);
  EXPECT_EQ(cache->at(0, 0)[3], 0) << "the corner is outside the drawing";
  EXPECT_EQ(cache->at(64, 48)[3], 255);

  writeSmallCache();
  Ref<Texture2D> cached = load();
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->width(), 4) << "a cache that decodes is used as it is";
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
