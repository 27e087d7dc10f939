// Movies on real pixels: the generated sample movie (three frames red over
// blue, then four green, 0.7 s at 10 frames a second) played over a GLES
// canvas while the test moves the wall clock by hand.
#include "tillerkit/media/MovieMgr.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MediaFixtures.h"
#include "platform/Clock.h"
#include "platform/MainThreadQueue.h"
#include "platform/TimerQueue.h"
#include "support/GLTestContext.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 96;
const char* const kMovie = "sample_movie.mov";

class CountingDelegate : public MovieMgrDelegate {
 public:
   void moviePlaybackStarted(const std::string& url) override { starts.push_back(url); }
   void moviePlaybackFinished(const std::string& url) override { urls.push_back(url); }
   std::vector<std::string> starts;
   std::vector<std::string> urls;
};

bool isRed(Rgba p) { return p.r > 220 && p.g < 40 && p.b < 40; }
bool isBlue(Rgba p) { return p.r < 40 && p.g < 40 && p.b > 220; }
bool isGreen(Rgba p) { return p.r < 40 && p.g > 220 && p.b < 40; }
bool isWhite(Rgba p) { return p.r > 250 && p.g > 250 && p.b > 250; }
bool isBlack(Rgba p) { return p.r < 10 && p.g < 10 && p.b < 10; }

class Movies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.ready()) << context.error();
    REAL_SCREEN_WIDTH = SCREEN_WIDTH = kWidth;
    REAL_SCREEN_HEIGHT = SCREEN_HEIGHT = kHeight;
    TimerQueue::shared().setClock(&clock);
    ResourceMgr::setResourceFolder(generatedSampleFolder());
    MainThreadQueue::shared().drain();
    movies = create<MovieMgr>();
    movies->setDelegate(&delegate);
    movies->setWaitsForFrames(true);
  }

  void TearDown() override {
    movies = nullptr;
    MainThreadQueue::shared().drain();
    ResourceMgr::setResourceFolder("");
    TimerQueue::shared().setClock(nullptr);
    REAL_SCREEN_WIDTH = REAL_SCREEN_HEIGHT = SCREEN_WIDTH = SCREEN_HEIGHT = 0;
  }

  // Starts the sample movie, stretched over the view as the menu asks for
  // its movies, and delivers its "loaded" notification.
  void startMovie() {
    movies->playURLWithParameters(
        kMovie, PlistValue(PlistValue::Dictionary{
                    {"scalingMode", PlistValue(MoviePlayer::SCALING_MODE_FILL)}}));
    MainThreadQueue::shared().drain();
    ASSERT_NE(movies->moviePlayer(), nullptr);
    ASSERT_EQ(movies->moviePlayer()->playbackState(), MoviePlayer::PLAYBACK_STATE_PLAYING);
  }

  // One frame of the application: the canvas (white) with the movie over it.
  RgbaImage frame(double advance = 0) {
    clock.advance(advance);
    TimerQueue::shared().runDue();
    MainThreadQueue::shared().drain();
    context.clear(1, 1, 1, 1);
    movies->drawOverCanvas();
    return context.pixels();
  }

  GLTestContext context{kWidth, kHeight};
  ManualClock clock{100};
  CountingDelegate delegate;
  Ref<MovieMgr> movies;
};

// A window cannot be turned: the landscape movie (96 x 64) stands upright,
// whole and unstretched across the portrait window's width (64 x 42.7),
// with black above and below. Its left half is red, its right half blue.
TEST_F(Movies, FramesShowUprightLetterboxedToTheWindowsWidth) {
  // An OpenAL context for the movie's sound, on a device that needs no sound card.
  Ref<SoundMgr> sound = create<SoundMgr>(nullptr, LoopbackAudio::open());
  startMovie();
  RgbaImage pixels = frame();
  EXPECT_TRUE(isRed(pixelAt(pixels, 16, 48)));
  EXPECT_TRUE(isBlue(pixelAt(pixels, 48, 48)));
  const PixelBox red = boundingBox(pixels, isRed);
  EXPECT_EQ(red.left, 0);
  EXPECT_NEAR(red.right, 31, 1);
  EXPECT_NEAR(red.top, 27, 1);
  EXPECT_NEAR(red.bottom, 69, 1);
  for (int y : {5, 25, 71, 90}) EXPECT_TRUE(isBlack(pixelAt(pixels, 32, y))) << y;
  EXPECT_EQ(countPixels(pixels, isWhite), 0);  // the view covers the canvas
  // The canvas's drawing state is left as it was found.
  GLfloat colour[4] = {};
  gl().getFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(std::vector<GLfloat>(colour, colour + 4), (std::vector<GLfloat>{1, 1, 1, 1}));
  EXPECT_TRUE(gl().isEnabled(GL_TEXTURE_2D));
  GLint depth = 0;
  gl().getIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);

  pixels = frame(0.45);  // the green frames
  EXPECT_TRUE(isGreen(pixelAt(pixels, 16, 48)));
  EXPECT_TRUE(isGreen(pixelAt(pixels, 48, 48)));

  ALint state = 0;
  alGetSourcei(movies->moviePlayer()->audioSource(), AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  movies = nullptr;  // the movie's source goes before the sound manager
}

TEST_F(Movies, AMoviePlayedToItsEndIsReportedOnce) {
  startMovie();
  EXPECT_EQ(delegate.starts, std::vector<std::string>{kMovie});
  for (int i = 0; i < 12; ++i) frame(0.1);
  EXPECT_EQ(delegate.urls, std::vector<std::string>{kMovie});
  EXPECT_EQ(movies->moviePlayer(), nullptr);
  EXPECT_EQ(countPixels(frame(0.1), isWhite), kWidth * kHeight);
}

TEST_F(Movies, ATouchFadesTheMovieOutThenTheDelegateHearsOnce) {
  startMovie();
  Touch touch;
  touch.phase = TOUCH_PHASE_BEGAN;
  EXPECT_TRUE(movies->interceptTouches({touch}));
  EXPECT_TRUE(movies->isDismissed);

  const Rgba halfway = pixelAt(frame(0.15), 16, 48);  // red at half opacity over white
  EXPECT_GT(halfway.r, 245);
  EXPECT_NEAR(halfway.g, 128, 12);
  EXPECT_TRUE(movies->interceptTouches({touch}));  // a second skip while fading does nothing
  EXPECT_TRUE(delegate.urls.empty());

  frame(0.16);
  EXPECT_EQ(delegate.urls, std::vector<std::string>{kMovie});
  EXPECT_EQ(countPixels(frame(0.5), isWhite), kWidth * kHeight);
  EXPECT_FALSE(movies->interceptTouches({touch}));
  EXPECT_EQ(delegate.urls.size(), 1u);
}

TEST_F(Movies, WithControlsShownNoOverlaySkipsTheMovie) {
  movies->setControlsHidden(false);
  startMovie();
  Touch touch;
  EXPECT_TRUE(movies->interceptTouches({touch}));  // the view still takes the touches
  EXPECT_FALSE(movies->hasOverlay());
  EXPECT_FALSE(movies->isDismissed);
}

TEST_F(Movies, AnEndInTheBackgroundIsToldOnReturnWithItsURL) {
  startMovie();
  movies->applicationWillResignActive();
  movies->setFadeOnDismiss(false);
  movies->dismiss();
  EXPECT_TRUE(delegate.urls.empty());
  movies->continuePlayback();
  EXPECT_EQ(delegate.urls, std::vector<std::string>{kMovie});
  movies->continuePlayback();
  EXPECT_EQ(delegate.urls.size(), 1u);
}

// Only https leaves the machine (plain http reaches this machine alone),
// and a playlist outside the bundle is not opened: neither reaches the
// server, and each movie ends.
TEST_F(Movies, NothingButSecureURLsOrBundleFilesIsOpened) {
  LoopbackServer server;
  server.serve("/movie.mov", LoopbackReply::with(200, "not a movie"));
  TempDir dir;
  std::ofstream(dir.file("list.m3u8")) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                                       << server.url("/movie.mov") << "\n#EXT-X-ENDLIST\n";
  for (const std::string& url :
       {std::string("http://192.0.2.1:9/movie.mov"), dir.file("list.m3u8")}) {
    delegate.urls.clear();
    movies->playURL(url);
    MainThreadQueue::shared().drain();
    EXPECT_EQ(delegate.urls, std::vector<std::string>{url});
  }
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(delegate.starts.empty());  // neither could be played
}

// A network movie whose stream fails after it opened ends, reported as any
// end, and the log says why (a warning, which shows by default).
TEST_F(Movies, AStreamThatFailsAfterTheOpeningEndsTheMovieAndSaysWhy) {
  LoopbackServer server;
  serveMovieCutOffAfterItsOpening(server, "/cut.mov");
  const std::string url = server.url("/cut.mov");
  testing::internal::CaptureStderr();
  movies->playURL(url);
  for (int i = 0; i < 100 && delegate.urls.empty(); ++i) frame(0.1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(delegate.urls, std::vector<std::string>{url});
  EXPECT_NE(log.find("gulpo: warning: the movie " + url +
                     " stopped: transfer closed with 1000 bytes remaining to read\n"),
            std::string::npos)
      << log;
}

// A movie outside the bundle is refused, even a playable one: it ends at
// once, reported, and never plays.
TEST_F(Movies, LocalFilesOutsideTheBundleAreNeverOpened) {
  TempDir dir;
  std::filesystem::copy_file(generatedSampleFolder() + "/" + kMovie, dir.file("copy.mov"));
  const std::string refused[] = {dir.file("copy.mov"), "file://" + dir.file("copy.mov"),
                                 "missing.mov", "../resources/sample_movie.mov"};
  for (const std::string& url : refused) {
    delegate.urls.clear();
    AssertionCapture reports;
    movies->playURL(url);
    MainThreadQueue::shared().drain();
    EXPECT_EQ(delegate.urls, std::vector<std::string>{url});
    EXPECT_GE(reports.count(), 1) << url;
  }
}

}  // namespace
