// The cartoon playlists from the video platform's media API (a loopback
// server), the play queue, and the player screen playing the shipped episode
// through a movie manager of the test's own: its close button and the
// pre-roll ads of an ad server (the loopback server too).
#include "Videoplayer/VideoPlayer.h"

#include <gtest/gtest.h>

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/VideoPlayerHost.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/TimerQueue.h"
#include "platform/UserDefaults.h"
#include "support/GLTestContext.h"
#include "support/LoopbackServer.h"
#include "support/RecordingOpener.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/media/MediaFixtures.h"
#include "tillerkit/media/MovieDecoder.h"
#include "tillerkit/media/MovieMgr.h"

namespace {

constexpr const char* kEpisode = "episode_gulpo_01.mov";
constexpr const char* kToken = "readtoken0123456789..";

Ref<Video> video(std::int64_t id, const std::string& name, const std::string& source = kEpisode) {
  return create<Video>(
      PlistValue::Dictionary{{"id", PlistValue(id)}, {"name", name}, {"FLVURL", source}});
}

std::vector<std::int64_t> idsOf(const std::vector<Ref<Video>>& videos) {
  std::vector<std::int64_t> ids;
  for (const Ref<Video>& v : videos) ids.push_back(v->videoId());
  return ids;
}

class Recorder : public VideoPlayerDelegate, public VideoStartedObserver, public VideoPlayerHost {
public:
  void onPlaylistsReceived(const std::vector<Ref<Playlist>>& lists) override {
    ++answers;
    playlists = lists;
  }
  void videoWachedNotification(std::int64_t videoId) override { started.push_back(videoId); }
  void playMenuMusic() override { ++music; }
  void logEvent(const std::string& name, const PlistValue::Dictionary& parameters) override {
    events.push_back(name + " " + parameters.at("cartoon_id").asString());
  }

  int answers = 0;
  std::vector<Ref<Playlist>> playlists;
  std::vector<std::int64_t> started;
  int music = 0;
  std::vector<std::string> events;  // "NAME cartoon_id"
};

// What a player screen tells its playback delegate.
struct PlaybackRecorder : PlaybackDelegate {
  void onViewOpened() override {}
  void onViewClosed() override { ++closed; }
  void onVideoStarted(std::int64_t) override { ++started; }
  void onVideoEndedWithProgress(std::int64_t id, float progress) override {
    ends.emplace_back(id, progress);
  }
  int closed = 0;
  int started = 0;
  std::vector<std::pair<std::int64_t, float>> ends;
};

class VideoPlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    REAL_SCREEN_WIDTH = SCREEN_WIDTH = kScreenWidth;
    REAL_SCREEN_HEIGHT = SCREEN_HEIGHT = kScreenHeight;
    URLOpener::install(&opener);
    Paths::setDataDir(data.path());
    UserDefaults::resetStandardUserDefaults();
    Config::reload();
    ResourceMgr::setResourceFolder(generatedResourceFolder());
    VideoPlayer::resetInstance();
    EpisodeListManager::resetSharedInstance();
    MainThreadQueue::shared().drain();
    VideoPlayerHost::install(&recorder);
    player().delegate = &recorder;
    player().movieMgr = movies.get();
    player().addVideoStartedObserver(&recorder);
  }

  void TearDown() override {
    VideoPlayer::resetInstance();
    EpisodeListManager::resetSharedInstance();
    movies = nullptr;
    MainThreadQueue::shared().drain();
    VideoPlayerHost::install(nullptr);
    ResourceMgr::setResourceFolder("");
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
    URLOpener::install(nullptr);
    REAL_SCREEN_WIDTH = REAL_SCREEN_HEIGHT = SCREEN_WIDTH = SCREEN_HEIGHT = 0;
  }

  VideoPlayer& player() { return *VideoPlayer::instance(); }

  void serveLibrary(LoopbackReply reply) {
    env.set(Config::environmentName("video_media_server"), server.url(""));
    env.set(Config::environmentName("video_read_token"), kToken);
    server.serve("/services/library", std::move(reply));
  }

  // Runs the main thread until the number of started videos reaches n.
  void untilStarted(std::size_t n) {
    ASSERT_TRUE(drainMainThreadUntil([&] { return recorder.started.size() >= n; }));
  }

  // The movie ends by itself.
  void endMovie() { movies->stop(); }
  // A finger down and up at a point of the screen (no retina doubling here:
  // points are drawing units).
  void tapAt(Vector point) {
    Touch touch;
    touch.location = point;
    ASSERT_TRUE(movies->interceptTouches({touch}));
    touch.phase = TOUCH_PHASE_ENDED;
    ASSERT_TRUE(movies->interceptTouches({touch}));
  }
  void tapClose() {
    ASSERT_NE(player().playerView(), nullptr);
    const Rectangle box = player().playerView()->closeButton().frame();
    ASSERT_GT(box.w, 0) << "the close button's picture";
    tapAt(Vector{box.x + box.w / 2, box.y + box.h / 2});
  }
  void tapMiddle() { tapAt(Vector{kScreenWidth / 2, kScreenHeight / 2}); }

  static constexpr float kScreenWidth = 160;
  static constexpr float kScreenHeight = 240;
  RecordingOpener opener;
  TempDir data;
  ScopedEnv env;
  LoopbackServer server;
  Recorder recorder;
  Ref<MovieMgr> movies = create<MovieMgr>();
};

const char* const kLibrary = R"({"items": [
  {"id": 1000000000001, "name": "Season one", "thumbnailURL": "https://img.example/s1.png",
   "videos": [
     {"id": 11, "name": "Candy rain", "customFields": {"title_en": "Candy rain"}},
     {"id": 12, "name": "_ad_properties_new_users", "customFields":
       {"ads_first_video": "3", "ads_serving_limit": "5 ads", "ads_show": "Preroll"}},
     {"id": 13, "name": "_ad_properties_old_users", "customFields": {"ads_first_video": "9"}},
     {"name": "no id"}]},
  "not a playlist",
  {"id": "1000000000002", "name": "Season two", "videos": []}]})";

// Two requests before the reply make one; the reply answers the delegate
// once, with the new user's ad properties; later requests answer from memory.
TEST_F(VideoPlayerTest, PlaylistsAreAskedForOnceAndKept) {
  serveLibrary(LoopbackReply::with(200, kLibrary));
  player().requestPlaylist();
  player().requestPlaylist();
  ASSERT_TRUE(drainMainThreadUntil([&] { return recorder.answers > 0; }));
  EXPECT_EQ(recorder.answers, 1);
  ASSERT_EQ(recorder.playlists.size(), 2u);
  EXPECT_EQ(recorder.playlists[0]->playlistId(), "1000000000001");
  EXPECT_EQ(recorder.playlists[1]->playlistId(), "1000000000002");
  EXPECT_EQ(idsOf(recorder.playlists[0]->videos()), (std::vector<std::int64_t>{11, 12, 13}));
  EXPECT_EQ(player().adProperties(), (VideoAdsConfig{3, 5, 0, true}));

  ASSERT_EQ(server.requests().size(), 1u);
  const std::string target = server.requests()[0].target;  // a copy: requests() answers a new list
  EXPECT_NE(target.find("command=find_all_playlists&"), std::string::npos);
  EXPECT_NE(target.find("page_size=5&"), std::string::npos);
  EXPECT_NE(target.find(std::string("token=") + kToken + "&"), std::string::npos);

  player().requestPlaylist();
  EXPECT_EQ(recorder.answers, 2);
  EXPECT_EQ(server.requests().size(), 1u);
}

// A failed request or a reply that is not JSON answers nobody; the next
// request asks again.
TEST_F(VideoPlayerTest, AFailedRequestIsMadeAgainNextTime) {
  for (const LoopbackReply& reply :
       {LoopbackReply::with(500, kLibrary), LoopbackReply::with(200, "{\"items\": [")}) {
    serveLibrary(reply);
    const std::size_t before = server.requests().size();
    player().requestPlaylist();
    ASSERT_TRUE(drainMainThreadUntil([&] { return !player().isLoading(); }));
    EXPECT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(recorder.answers, 0);
    EXPECT_TRUE(player().playlists().empty());
  }
}

// The read token is never sent over plain http to another machine.
TEST_F(VideoPlayerTest, TheTokenGoesOverHttpsOnly) {
  env.set(Config::environmentName("video_media_server"), "http://media.example");
  player().requestPlaylist();
  EXPECT_FALSE(player().isLoading());
}

// The queue starts at the chosen video, runs to the end and wraps round;
// control videos never play.
TEST(VideoPlayerQueue, StartsAtTheChosenVideoAndLeavesControlVideosOut) {
  const Ref<Playlist> playlist = create<Playlist>(
      PlistValue::Dictionary{{"id", "1"}},
      std::vector<Ref<Video>>{video(1, "a"), video(2, "_title"), video(3, "b"), video(4, "c")});
  struct Case {
    Ref<Video> chosen;
    std::vector<std::int64_t> queue;
  };
  const Case cases[] = {
      {video(1, "a"), {1, 3, 4}},         {video(4, "c"), {4, 1, 3}},
      {video(3, "b"), {3, 4, 1}},         {video(2, "_title"), {1, 3, 4}},
      {video(9, "elsewhere"), {1, 3, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(idsOf(VideoPlayer::queueFromVideo(c.chosen.get(), playlist.get())), c.queue)
        << c.chosen->videoId();
  }
}

TEST(VideoPlayerView, TheVideoIdOfASourceURL) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"https://m.example/v.mp4?videoId=123&x=1&videoId=5", 123},
      {"https://m.example/v.mp4?a=1&videoId=9007199254740993", 9007199254740993},
      {"https://m.example/v.mp4?videoId", 0},
      {"https://m.example/v.mp4?videoId=", 0},
      {"https://m.example/v.mp4", 0},
      {"episode_gulpo_01.mov", 0},
  };
  for (const auto& [url, id] : cases) EXPECT_EQ(VideoPlayerView::getVideoIdFromUrl(url), id) << url;
}

// The queue plays in turn and wraps; each start marks the video watched,
// makes the player an old user and is told to the observers. A tap on the
// movie does nothing; the close button closes the screen.
TEST_F(VideoPlayerTest, AQueuePlaysInTurnUntilThePlayerClosesIt) {
  player().play({video(1, "a"), video(2, "b"), video(3, "c")});
  untilStarted(1);
  for (std::size_t n = 2; n <= 4; ++n) {
    endMovie();
    untilStarted(n);
  }
  EXPECT_EQ(recorder.started, (std::vector<std::int64_t>{1, 2, 3, 1}));
  EXPECT_FALSE(player().isNewUser());
  EXPECT_TRUE(player().isVideoWatched(*video(2, "b")));
  EXPECT_FALSE(player().isVideoWatched(*video(7, "never")));
  EXPECT_EQ(player().videosPerSession(), 4);
  EXPECT_EQ(Preferences::sharedGetIntForKey(VideoPlayer::kWatchedWithoutAdsKey), 4);

  tapMiddle();
  ASSERT_NE(player().playerView(), nullptr);
  EXPECT_EQ(recorder.started.size(), 4u);
  tapClose();
  EXPECT_EQ(player().playerView(), nullptr);
  EXPECT_EQ(recorder.music, 1);
  EXPECT_EQ(movies->delegate(), nullptr);
  EXPECT_EQ(movies->controls(), nullptr);
}

// A single video closes the screen when it ends, and its end is told once.
TEST_F(VideoPlayerTest, AOneVideoQueueEndsOnce) {
  PlaybackRecorder delegate;
  Ref<VideoPlayerView> view = VideoPlayerView::createWithPlaybackDelegate(&delegate, movies.get());
  view->playLooped({video(42, "one")});
  ASSERT_TRUE(drainMainThreadUntil([&] { return delegate.started == 1; }));
  endMovie();
  ASSERT_EQ(delegate.ends.size(), 1u);
  EXPECT_EQ(delegate.ends[0].first, 42);  // its source has no video id
  EXPECT_FLOAT_EQ(delegate.ends[0].second, 1);  // watched to its end
  EXPECT_EQ(delegate.closed, 1);
  EXPECT_FALSE(view->isOpen());
}

// Videos whose movie cannot be played are passed over; a queue of them
// closes the screen without a start.
TEST_F(VideoPlayerTest, VideosThatCannotBePlayedArePassedOver) {
  player().play({video(1, "web", "http://media.example/a.mp4"), video(2, "file", "/etc/passwd"),
                 video(3, "missing", "https://127.0.0.1:1/none.mp4"), video(4, "shipped")});
  untilStarted(1);
  EXPECT_EQ(recorder.started, std::vector<std::int64_t>{4});
  tapClose();

  player().play({video(5, "none", ""), video(6, "file", "../episode_gulpo_01.mov")});
  EXPECT_EQ(player().playerView(), nullptr);
  EXPECT_EQ(recorder.started.size(), 1u);
}

// Without a video platform account the playlist is the local store: the
// shipped episode, with its still picture, after the control video that
// names the playlist; playing it marks it watched there.
TEST_F(VideoPlayerTest, OfflineTheShippedEpisodeIsTheWhatsNewPlaylist) {
  EpisodeListManager& store = *EpisodeListManager::sharedInstance();
  store.initLocalDB();
  store.resetWatchedStatusForAllEpisodes();
  ASSERT_TRUE(store.isThereUnwatchedEpisode());
  player().requestPlaylist();
  ASSERT_EQ(recorder.answers, 1);
  EXPECT_TRUE(player().hasOnlyShippedEpisodes());
  ASSERT_EQ(recorder.playlists.size(), 1u);
  const Ref<Playlist> playlist = recorder.playlists[0];
  EXPECT_EQ(playlist->playlistId(), "whats-new");
  ASSERT_EQ(playlist->videos().size(), 2u);
  EXPECT_TRUE(playlist->videos()[0]->isHidden());
  Video* episode = playlist->videos()[1].get();
  EXPECT_EQ(episode->sourceURL(), kEpisode);
  ASSERT_NE(episode->stillData, nullptr);
  EXPECT_EQ(episode->stillData->substr(1, 3), "PNG");
  EXPECT_FALSE(player().isVideoWatched(*episode));

  player().playVideoFromPlaylist(episode, playlist.get());
  untilStarted(1);
  EXPECT_EQ(recorder.started[0], episode->videoId());
  EXPECT_FALSE(store.isThereUnwatchedEpisode());
}

// The close button stands over the movie in the screen's top-right corner:
// the red of its picture there, the movie elsewhere.
TEST_F(VideoPlayerTest, TheCloseButtonShowsOverTheMovieInTheTopRightCorner) {
  GLTestContext context{static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight)};
  ASSERT_TRUE(context.ready()) << context.error();
  movies->setWaitsForFrames(true);
  player().play({video(1, "a")});
  untilStarted(1);
  const Rectangle box = player().playerView()->closeButton().frame();
  EXPECT_FLOAT_EQ(box.w, 44);  // half the picture's 88 pixels
  EXPECT_FLOAT_EQ(box.x + box.w, kScreenWidth);
  EXPECT_FLOAT_EQ(box.y, 0);
  movies->drawOverCanvas();
  const RgbaImage pixels = context.pixels();
  const Rgba button = pixelAt(pixels, static_cast<int>(box.x + box.w * 0.25f),
                              static_cast<int>(box.y + box.h * 0.45f));
  EXPECT_GT(button.r, 150);
  EXPECT_LT(button.g, 110);
  const Rgba cross = pixelAt(pixels, static_cast<int>(box.x + box.w * 0.5f),
                             static_cast<int>(box.y + box.h * 0.47f));
  EXPECT_GT(cross.g, 200) << "the white cross";
  EXPECT_GT(countPixels(pixels, [](Rgba p) { return p.r > 150 && p.g < 110; }), 300);
  tapClose();
}

// An ad server answers each cartoon's ad tag with a pre-roll: it plays
// first, without the close button; a tap opens the advertiser's page, pauses
// the ad and is counted; the next tap plays it on; then the cartoon plays and
// the close button is back. Starts and clicks are logged with the ad's id.
TEST_F(VideoPlayerTest, APrerollAdPlaysBeforeTheCartoonAndCountsItsStartAndClick) {
  LoopbackReply adMovie;
  adMovie.body = *AtomicFile::read(generatedSampleFolder() + "/sample_movie.mov");
  adMovie.contentType = "video/quicktime";
  server.serve("/ad.mov", adMovie);
  server.serve("/vmap", LoopbackReply::with(
                            200, R"(<vmap:VMAP xmlns:vmap="http://www.iab.net/videosuite/vmap">
  <vmap:AdBreak timeOffset="50%" breakType="linear"><vmap:AdSource><vmap:VASTAdData><VAST>
    <Ad id="mid"><InLine><Creatives><Creative><Linear><MediaFiles>
      <MediaFile>https://ads.example/mid.mp4</MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad>
  </VAST></vmap:VASTAdData></vmap:AdSource></vmap:AdBreak>
  <vmap:AdBreak timeOffset="start" breakType="linear"><vmap:AdSource><vmap:VASTAdData><VAST version="3.0">
    <Ad id="ad-7"><InLine><Creatives><Creative><Linear>
      <MediaFiles><MediaFile type="video/quicktime"><![CDATA[ )" +
                                     server.url("/ad.mov") + R"( ]]></MediaFile></MediaFiles>
      <VideoClicks><ClickThrough>https://advertiser.example/page</ClickThrough></VideoClicks>
    </Linear></Creative></Creatives></InLine></Ad>
  </VAST></vmap:VASTAdData></vmap:AdSource></vmap:AdBreak>
</vmap:VMAP>)"));
  env.set(Config::environmentName("video_ad_server"), server.url(""));
  Config::reload();

  player().play({video(1, "a")});
  ASSERT_TRUE(drainMainThreadUntil([&] { return player().adsPerSession() == 1; }));
  VideoPlayerView* view = player().playerView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isShowingAd());
  EXPECT_EQ(movies->urlString(), server.url("/ad.mov"));
  EXPECT_FALSE(view->closeButton().isVisible());
  EXPECT_EQ(server.requests().front().target, "/vmap?video_id=1&ppid=pqggoccbragfpmngw&hl=en");
  EXPECT_EQ(Preferences::sharedGetIntForKey(VideoPlayer::kWatchedWithoutAdsKey), 1);

  tapClose();  // hidden: the tap is the ad's
  ASSERT_NE(player().playerView(), nullptr);
  EXPECT_TRUE(view->adIsClicked);
  EXPECT_EQ(movies->moviePlayer()->playbackState(), MoviePlayer::PLAYBACK_STATE_PAUSED);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://advertiser.example/page"});
  EXPECT_EQ(Preferences::sharedGetIntForKey(VideoPlayerView::kBannersPressedKey), 1);
  tapMiddle();
  EXPECT_FALSE(view->adIsClicked);
  EXPECT_EQ(movies->moviePlayer()->playbackState(), MoviePlayer::PLAYBACK_STATE_PLAYING);
  EXPECT_TRUE(recorder.started.empty());

  endMovie();  // the ad ends: the cartoon plays
  untilStarted(1);
  EXPECT_EQ(movies->urlString(), kEpisode);
  EXPECT_TRUE(view->closeButton().isVisible());
  EXPECT_FALSE(view->adIsPlaying);
  EXPECT_EQ(Preferences::sharedGetIntForKey(VideoPlayer::kWatchedWithoutAdsKey), 2);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"CARTOONSEL_CARTOONLINK_SHOWN ad-7",
                                                       "CARTOONSEL_CARTOONLINK_PRESSED ad-7"}));
  tapClose();
  EXPECT_EQ(player().playerView(), nullptr);
}

// Without an ad server nothing is asked; an answer that is not a document or
// holds no pre-roll, or an ad movie that cannot be played, lets the cartoon
// play at once, with its close button.
TEST_F(VideoPlayerTest, WithoutAPrerollTheCartoonPlaysAtOnce) {
  const struct {
    const char* why;
    std::string answer;  // empty: no ad server
  } cases[] = {
      {"no ad server", ""},
      {"not a document", "<vmap:VMAP"},
      {"no pre-roll",
       R"(<VMAP><AdBreak timeOffset="00:05:00"><AdSource><VASTAdData><VAST><Ad><InLine>
         <Creatives><Creative><Linear><MediaFiles><MediaFile>https://ads.example/a.mp4</MediaFile>
         </MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST></VASTAdData></AdSource>
         </AdBreak></VMAP>)"},
      {"a movie that cannot be played", R"(<VMAP><AdBreak timeOffset="start"><AdSource><VASTAdData>
         <VAST><Ad id="x"><InLine><Creatives><Creative><Linear><MediaFiles>
         <MediaFile>https://127.0.0.1:1/none.mp4</MediaFile></MediaFiles></Linear></Creative>
         </Creatives></InLine></Ad></VAST></VASTAdData></AdSource></AdBreak></VMAP>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    recorder.started.clear();
    const std::size_t asked = server.requests().size();
    env.set(Config::environmentName("video_ad_server"), c.answer.empty() ? "" : server.url(""));
    Config::reload();
    server.serve("/vmap", LoopbackReply::with(200, c.answer));
    player().play({video(1, "a")});
    untilStarted(1);
    EXPECT_EQ(movies->urlString(), kEpisode);
    EXPECT_TRUE(player().playerView()->closeButton().isVisible());
    EXPECT_EQ(server.requests().size() - asked, c.answer.empty() ? 0u : 1u);
    tapClose();
  }
  EXPECT_EQ(player().adsPerSession(), 0);
  EXPECT_TRUE(recorder.events.empty());
}

// Closed mid-video, the fraction watched is the time played over the length
// the movie player gives.
TEST_F(VideoPlayerTest, ClosedMidVideoTheFractionWatchedIsOfTheMoviesLength) {
  ManualClock clock{100};
  TimerQueue::shared().setClock(&clock);
  PlaybackRecorder delegate;
  Ref<VideoPlayerView> view = VideoPlayerView::createWithPlaybackDelegate(&delegate, movies.get());
  view->playLooped({video(42, "one")});
  ASSERT_TRUE(drainMainThreadUntil([&] { return delegate.started == 1; }));
  clock.advance(1.5);
  view->close();
  TimerQueue::shared().setClock(nullptr);
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(generatedResourceFolder() + "/" + kEpisode, nullptr, error)) << error;
  const double length = decoder.duration();
  ASSERT_GT(length, 1.5);
  ASSERT_EQ(delegate.ends.size(), 1u);
  EXPECT_NEAR(delegate.ends[0].second, 1.5 / length, 1e-3);
}

// A cartoon's own ad tag is asked, with or without an ad server; the ad
// server answers for the cartoons without one; a tag that may not be asked
// (plain http to another machine) brings no ad.
TEST_F(VideoPlayerTest, EachCartoonAsksItsOwnAdTagAndTheAdServerAnswersForTheOthers) {
  server.serve("/own", LoopbackReply::with(200, "<VMAP/>"));
  server.serve("/vmap", LoopbackReply::with(200, "<VMAP/>"));
  const struct {
    const char* why;
    std::string ownTag;
    bool adServer;
    std::string asked;  // empty: nothing
  } cases[] = {
      {"its own tag", server.url("/own?v=1"), true, "/own?v=1"},
      {"its own tag, no ad server", server.url("/own?v=2"), false, "/own?v=2"},
      {"the ad server's", "", true, "/vmap?video_id=1&ppid=pqggoccbragfpmngw&hl=en"},
      {"neither", "", false, ""},
      {"a tag that may not be asked", "http://ads.example/vmap", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    recorder.started.clear();
    const std::size_t asked = server.requests().size();
    env.set(Config::environmentName("video_ad_server"), c.adServer ? server.url("") : "");
    Config::reload();
    PlistValue::Dictionary properties{{"id", PlistValue(1)}, {"name", "a"}, {"FLVURL", kEpisode}};
    if (!c.ownTag.empty()) {
      properties["customFields"] = PlistValue::Dictionary{{Video::kAdTagField, c.ownTag}};
    }
    player().play({create<Video>(properties)});
    untilStarted(1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size() - asked, c.asked.empty() ? 0u : 1u);
    if (!c.asked.empty()) {
      EXPECT_EQ(requests.back().target, c.asked);
    }
    tapClose();
  }
}

}  // namespace
