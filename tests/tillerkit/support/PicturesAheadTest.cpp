#include "tillerkit/support/PicturesAhead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <future>
#include <string>

#include "platform/PngWriter.h"
#include "support/TempDir.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

// Two small pictures of different pixels and a file that is no picture.
class PicturesAheadTest : public testing::Test {
protected:
  void SetUp() override {
    RgbaImage picture(3, 2);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      picture.pixels[i] = static_cast<std::uint8_t>(i * 11);
    }
    ASSERT_TRUE(writePng(first, picture));
    picture.pixels[0] = 99;
    ASSERT_TRUE(writePng(second, picture));
    std::ofstream(broken) << "not a picture";
  }

  TempDir dir;
  const std::string first = dir.file("first.png");
  const std::string second = dir.file("second.png");
  const std::string broken = dir.file("broken.png");
};

TEST_F(PicturesAheadTest, EachFileIsTakenOnceAsItsDecoderGivesIt) {
  const PicturesAhead ahead({first, second});
  // The resource thread takes one, the main thread the other.
  Ref<PlatformImage> fromThread =
      std::async(std::launch::async, [&] { return PicturesAhead::take(second); }).get();
  Ref<PlatformImage> fromMain = PicturesAhead::take(first);
  ASSERT_TRUE(fromMain && fromThread);
  EXPECT_EQ(fromMain->bitmap().pixels, decodeImageFile(first)->bitmap().pixels);
  EXPECT_EQ(fromThread->bitmap().pixels, decodeImageFile(second)->bitmap().pixels);
  EXPECT_EQ(fromMain->alpha(), ImageAlpha::Last);
  EXPECT_FALSE(PicturesAhead::take(first));
  EXPECT_FALSE(PicturesAhead::take(dir.file("never-asked.png")));
}

TEST_F(PicturesAheadTest, NothingIsGivenOnceDroppedOrGoneOrUndecodable) {
  AssertionCapture reports;
  {
    const PicturesAhead ahead({broken, first, second});
    EXPECT_FALSE(PicturesAhead::take(broken));  // its loader decodes it and reports
    EXPECT_TRUE(PicturesAhead::take(second));
    PicturesAhead::dropUntaken();
    EXPECT_FALSE(PicturesAhead::take(first));
  }
  EXPECT_EQ(reports.count(), 1);  // the undecodable file, once
  { const PicturesAhead ahead({first}); }
  EXPECT_FALSE(PicturesAhead::take(first));
}

// A loader waits for its own file only: the file after it here is a pipe
// that nobody writes until the first picture has been taken.
TEST_F(PicturesAheadTest, AFileIsTakenWithoutWaitingForTheFilesAfterIt) {
  const std::string pipe = dir.file("pipe.png");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  AssertionCapture reports;  // what comes through the pipe is no picture
  const PicturesAhead ahead({first, pipe});
  std::future<Ref<PlatformImage>> taken =
      std::async(std::launch::async, [this] { return PicturesAhead::take(first); });
  const bool inTime = taken.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // The loader may give up on the pipe before the words are all written:
  // the write then fails quietly instead of ending the test with SIGPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  std::ofstream(pipe) << "not a picture";  // lets the decoding go on
  std::signal(SIGPIPE, previous);
  EXPECT_TRUE(inTime);
  EXPECT_TRUE(taken.get());
}

}  // namespace
