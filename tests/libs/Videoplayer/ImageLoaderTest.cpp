// Tile pictures from a loopback server into the cache, and back from it.
#include "Videoplayer/ImageLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Videoplayer/ThumbnailPicture.h"
#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/visual/Image.h"

namespace {

// A tile that wants 20 x 10 pictures.
class Tile : public ImageLoaderDelegate {
public:
  Ref<PlatformImage> processData(const std::string& bytes) override {
    return thumbnailPicture(bytes, 20, 10);
  }
  void loaderFinishedWith(Image* image) override {
    ++answers;
    picture = image;
  }
  int answers = 0;
  Ref<Image> picture;
};

std::string pngOf(int width, int height) {
  RgbaImage image(width, height);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = 200;
    image.pixels[i + 3] = 255;
  }
  return *encodePng(image);
}

class ImageLoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    MainThreadQueue::shared().drain();
    server.serve("/good.png", LoopbackReply::with(200, pngOf(40, 20)));
    server.serve("/bad.png", LoopbackReply::with(200, "<html>not a picture</html>"));
  }
  void TearDown() override { Paths::setDataDir(""); }

  Ref<ImageLoader> load(const std::string& path, const std::string& file, Tile& tile) {
    Ref<ImageLoader> loader = create<ImageLoader>(server.url(path), file, &tile);
    loader->load();
    return loader;
  }

  bool answered(const Tile& tile) {
    return drainMainThreadUntil([&] { return tile.answers > 0; });
  }

  std::string cached(const std::string& file) { return data.file("caches/" + file); }

  TempDir data;
  LoopbackServer server;
};

// The picture comes processed to the tile's size and is cached; the next
// load reads the cache without asking the server.
TEST_F(ImageLoaderTest, APictureArrivesAndIsCached) {
  Tile first;
  Ref<ImageLoader> loader = load("/good.png", "videoepisode_image42", first);
  ASSERT_TRUE(answered(first));
  ASSERT_NE(first.picture, nullptr);
  EXPECT_EQ(first.picture->width, 20);
  EXPECT_EQ(first.picture->height, 10);
  const std::optional<RgbaImage> file = readPng(cached("videoepisode_image42"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->width, 20);

  Tile second;
  Ref<ImageLoader> again = load("/good.png", "videoepisode_image42", second);
  ASSERT_TRUE(answered(second));
  EXPECT_NE(second.picture, nullptr);
  EXPECT_EQ(server.requests().size(), 1u);
}

// Bytes that are not a picture, a failed transfer and a corrupt cache file
// give the tile nothing and leave nothing in the cache.
TEST_F(ImageLoaderTest, ABadPictureIsNotCached) {
  AssertionCapture reports;
  Tile bad;
  Ref<ImageLoader> a = load("/bad.png", "bad", bad);
  Tile missing;
  Ref<ImageLoader> b = load("/missing.png", "missing", missing);
  ASSERT_TRUE(answered(bad) && answered(missing));
  EXPECT_EQ(bad.picture, nullptr);
  EXPECT_EQ(missing.picture, nullptr);
  EXPECT_FALSE(std::filesystem::exists(cached("bad")));
  EXPECT_FALSE(std::filesystem::exists(cached("missing")));

  std::filesystem::create_directories(data.file("caches"));
  std::ofstream(cached("corrupt")) << "garbage";
  Tile corrupt;
  Ref<ImageLoader> c = load("/good.png", "corrupt", corrupt);
  ASSERT_TRUE(answered(corrupt));
  EXPECT_EQ(corrupt.picture, nullptr);
  EXPECT_FALSE(std::filesystem::exists(cached("corrupt")));
}

// A tile that goes away while its download waits hears nothing and its
// download is dropped; the downloads of the other tiles still come.
TEST_F(ImageLoaderTest, ATileThatGoesAwayCancelsOnlyItsOwnDownload) {
  server.serve("/slow.png", LoopbackReply::stalled());
  Tile busy;
  Ref<ImageLoader> first = load("/slow.png", "slow", busy);
  ASSERT_TRUE(drainMainThreadUntil([&] { return server.requests().size() == 1; }));
  Tile gone;
  Ref<ImageLoader> dropped = load("/good.png", "gone", gone);
  Tile kept;
  Ref<ImageLoader> other = load("/good.png", "kept", kept);
  dropped->cancel();
  server.releaseStalled();
  ASSERT_TRUE(answered(busy) && answered(kept));
  EXPECT_NE(kept.picture, nullptr);
  EXPECT_EQ(gone.answers, 0);
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(cached("gone")));
}

// Names that would leave the cache folder are not used; the picture still
// comes.
TEST_F(ImageLoaderTest, UnsafeNamesAreNotCached) {
  AssertionCapture reports;
  Tile tile;
  Ref<ImageLoader> loader = load("/good.png", "../escape", tile);
  EXPECT_EQ(loader->filename(), "");
  ASSERT_TRUE(answered(tile));
  EXPECT_NE(tile.picture, nullptr);
  EXPECT_FALSE(std::filesystem::exists(data.file("escape")));
  EXPECT_EQ(reports.count(), 1);
}

}  // namespace
