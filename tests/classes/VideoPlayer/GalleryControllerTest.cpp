// The cartoon gallery in the launched game: the shipped episode when no
// server is configured, the episode feed's episodes from the store, the video
// platform's playlists with their pictures, and a played episode marked
// watched.
#include "classes/VideoPlayer/GalleryController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/VideoPlayer.h"
#include "classes/VideoPlayer/PlaylistView.h"
#include "classes/app/LaunchedGame.h"
#include "classes/widgets/GameStrings.h"
#include "platform/PngWriter.h"
#include "platform/Window.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "tillerkit/app/GLCanvas.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/MathHelpers.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/visual/View.h"
#include "tillerkit/visual/font/Text.h"

namespace {

std::string png(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  RgbaImage image(32, 18);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = red;
    image.pixels[i + 1] = green;
    image.pixels[i + 2] = blue;
    image.pixels[i + 3] = 255;
  }
  return *encodePng(image);
}

class GalleryTest : public GameTest {
protected:
  GalleryController* openGallery(const char* device = "phone") {
    EXPECT_TRUE(launch({}, device).ready()) << game->error();
    EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
    game->menu()->onButtonPressed(MENU_BUTTON_CARTOONS);
    EXPECT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
    return dynamic_cast<GalleryController*>(game->root().getChild(ROOT_CHILD_GALLERY));
  }

  // Runs frames until the condition holds; false after 30 s of them (the
  // network and the picture threads run meanwhile).
  bool framesUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game->frames(1);
      std::this_thread::yield();
    }
    return true;
  }

  // A press released on the tile's middle.
  static void press(VideoElement* tile) {
    const float x = tile->drawX + tile->width / 2;
    const float y = tile->drawY + tile->height / 2;
    ASSERT_TRUE(tile->onTouchDownXY(x, y));
    ASSERT_TRUE(tile->onTouchUpXY(x, y));
  }

  static std::string titleOf(VideoElement* tile) { return tile->text->getString().value_or(""); }

  RgbaImage screen() {
    GLCanvas* canvas = Application::sharedCanvas();
    return game->app().window()->readPixels(canvas->viewFramebuffer());
  }

  // The screen's pixel at a fraction of the element's drawn rectangle.
  static const std::uint8_t* pixelIn(const RgbaImage& image, const BaseElement* element, float fx,
                                     float fy) {
    return image.at(static_cast<int>(element->drawX + element->width * fx),
                    static_cast<int>(element->drawY + element->height * fy));
  }
  // A pixel of a picture that is about to be destroyed would be read after it is freed.
  static const std::uint8_t* pixelIn(RgbaImage&&, const BaseElement*, float, float) = delete;

  int requestsTo(const std::string& path) const {
    int n = 0;
    for (const LoopbackRequest& request : server.requests())
      n += request.target.rfind(path, 0) == 0;
    return n;
  }

  ScopedEnv env;
  LoopbackServer server;
};

// Without servers the gallery shows the episode shipped with the game, with
// its still, and says that nothing more is available; nothing is asked of
// the network.
TEST_F(GalleryTest, OfflineTheShippedEpisodeIsShownAndNothingMore) {
  GalleryController* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  const std::vector<VideoElement*> tiles = gallery->whatsNewContainer->tiles();
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(titleOf(tiles[0]), "Gulpo and the swinging candy");
  EXPECT_FALSE(tiles[0]->isNew());
  EXPECT_EQ(gallery->whatsNewContainer->container->childsCount(), 2);  // the tile and the note

  ASSERT_TRUE(framesUntil([&] { return tiles[0]->hasImage(); }));
  game->frames(30);  // the tile has popped in
  const RgbaImage image = screen();
  // The still's sky (light blue), where the empty screen is dark.
  const std::uint8_t* sky = pixelIn(image, tiles[0]->content.get(), 0.8f, 0.15f);
  EXPECT_GT(sky[2], 200);
  EXPECT_GT(sky[2], sky[0]);
  // The card around the picture (cardboard), the curtain at the screen's
  // side (red) and the note's letters (dark) in the middle of the screen.
  const std::uint8_t* card = pixelIn(image, tiles[0], 0.03f, 0.5f);
  EXPECT_GT(card[0], card[2] + 60);
  EXPECT_GT(card[1], card[2] + 30);
  const std::uint8_t* curtain = image.at(10, 240);
  EXPECT_GT(curtain[0], curtain[1] + 80);
  BaseElement* note = gallery->whatsNewContainer->container->getChild(1);
  int dark = 0;
  for (int y = 0; y < static_cast<int>(note->height); ++y) {
    for (int x = 0; x < static_cast<int>(note->width); ++x) {
      const std::uint8_t* p =
          image.at(static_cast<int>(note->drawX) + x, static_cast<int>(note->drawY) + y);
      dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
    }
  }
  EXPECT_GT(dark, 0) << "the note is written";
  EXPECT_EQ(server.requests().size(), 0u);
  EXPECT_EQ(Preferences::sharedGetIntForKey(GalleryController::kTimesShownKey), 1);
}

// The player's close button stands in the screen's top-right corner at the
// size the game's own buttons have on the device: half its picture (drawn
// for the retina phone) on a phone, the picture's size on a retina phone and
// a tablet, which draw that art as it is, twice it on a retina tablet, which
// magnifies it. Its red disc is on the screen there.
TEST_F(GalleryTest, ThePlayersCloseButtonHasTheGamesSizeOnEveryDevice) {
  const struct {
    const char* device;
    float side;  // in drawing units
  } devices[] = {{"phone", 44}, {"retina", 88}, {"tablet", 88}, {"retina-tablet", 176}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.device);
    GalleryController* gallery = openGallery(d.device);
    ASSERT_NE(gallery, nullptr);
    const std::vector<VideoElement*> tiles = gallery->whatsNewContainer->tiles();
    ASSERT_EQ(tiles.size(), 1u);
    // Only the screen the player shows at last is read.
    game->root().setDrawing(false);
    game->frames(30);
    press(tiles[0]);
    ASSERT_TRUE(framesUntil([] {
      VideoPlayerView* view = VideoPlayer::instance()->playerView();
      return view != nullptr && view->currentVideoId() != 0;
    }));
    game->framesDrawingTheLast(10);
    PlayerCloseButton& close = VideoPlayer::instance()->playerView()->closeButton();
    const Rectangle box = close.frame();
    EXPECT_FLOAT_EQ(box.w, d.side);
    EXPECT_FLOAT_EQ(box.h, d.side);
    EXPECT_FLOAT_EQ(box.x + box.w, SCREEN_WIDTH);
    EXPECT_FLOAT_EQ(box.y, 0);
    const RgbaImage image = screen();
    int red = 0;
    for (int y = 0; y < static_cast<int>(box.h); ++y) {
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.w); ++x) {
        const std::uint8_t* p = image.at(x, y);
        red += p[0] > 150 && p[1] < 110;
      }
    }
    EXPECT_GT(red, box.w * box.h / 8) << "the button's red disc";
    quit();
    VideoPlayer::resetInstance();
  }
}

// The feed's episodes reach the store at start and are the gallery's tiles,
// the last of the feed first; playing one marks it watched in the store and
// takes its badge off.
TEST_F(GalleryTest, FeedEpisodesBecomeTilesAndAPlayedOneIsWatched) {
  env.set(Config::environmentName("video_feed_server"), server.url(""));
  server.serve("/feeder/episodes",
               LoopbackReply::with(
                   200,
                   "<episodes update=\"true\"><hash value=\"h1\"/><list>"
                   "<episode id=\"e1\" number=\"1\" hash=\"a\" url=\"episode_gulpo_01.mov\" "
                   "image_id=\"p1\"><text><en>First</en></text></episode>"
                   "<episode id=\"e2\" number=\"2\" hash=\"b\" url=\"episode_gulpo_01.mov\" "
                   "image_id=\"p2\"><text><en>Second</en></text></episode></list></episodes>"));
  server.serve("/feeder/images",
               LoopbackReply::with(
                   200, "<images><list><image id=\"p1\" data=\"" +
                            base64EncodeData(png(250, 40, 40)) + "\"/><image id=\"p2\" data=\"" +
                            base64EncodeData(png(40, 250, 40)) + "\"/></list></images>"));
  ASSERT_TRUE(launch().ready());
  EpisodeListManager* store = EpisodeListManager::sharedInstance();
  ASSERT_TRUE(framesUntil([&] {
    const auto entries = store->getEntriesList();
    return entries.size() == 2 && !entries[0].pending_image_update;
  }));
  store->resetWatchedStatusForAllEpisodes();
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_MENU));
  game->menu()->onButtonPressed(MENU_BUTTON_CARTOONS);
  ASSERT_TRUE(game->framesUntilActive(ROOT_CHILD_GALLERY));
  auto* gallery = dynamic_cast<GalleryController*>(game->root().getChild(ROOT_CHILD_GALLERY));

  const std::vector<VideoElement*> tiles = gallery->whatsNewContainer->tiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(titleOf(tiles[0]), "Second");
  EXPECT_EQ(titleOf(tiles[1]), "First");
  EXPECT_EQ(gallery->whatsNewContainer->container->childsCount(), 2);  // no note
  EXPECT_TRUE(tiles[0]->isNew() && tiles[1]->isNew());
  ASSERT_TRUE(framesUntil([&] { return tiles[0]->hasImage() && tiles[1]->hasImage(); }));

  game->frames(30);
  // The feed's pictures on the screen: "Second" green, "First" red.
  const RgbaImage image = screen();
  const std::uint8_t* second = pixelIn(image, tiles[0]->content.get(), 0.5f, 0.5f);
  const std::uint8_t* first = pixelIn(image, tiles[1]->content.get(), 0.5f, 0.5f);
  EXPECT_GT(second[1], 200);
  EXPECT_LT(second[0], 90);
  EXPECT_GT(first[0], 200);
  EXPECT_LT(first[1], 90);
  press(tiles[1]);
  ASSERT_TRUE(framesUntil([&] { return store->getEntriesList()[1].watched; }));
  EXPECT_FALSE(tiles[1]->isNew());
  EXPECT_TRUE(tiles[0]->isNew());
  const auto entries = store->getEntriesList();
  EXPECT_FALSE(entries[0].watched);  // "Second"
  EXPECT_TRUE(entries[1].watched);   // "First", played
  EXPECT_TRUE(store->isThereUnwatchedEpisode());
  ASSERT_NE(VideoPlayer::instance()->playerView(), nullptr);
  EXPECT_EQ(VideoPlayer::instance()->playerView()->currentVideoId(), entries[1].key);
}

// Only tiles within one tile height of the visible band load their
// pictures; tiles more than two tile heights away drop them again.
TEST_F(GalleryTest, OnlyTilesNearTheVisibleBandHoldPictures) {
  GalleryController* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  EpisodeContainer* column = gallery->whatsNewContainer;
  const std::shared_ptr<const std::string> still = column->tiles()[0]->getImageData();
  for (std::int64_t id = 1; id < 30; ++id) {
    Ref<Video> video = create<Video>(PlistValue::Dictionary{{"id", PlistValue(id)}, {"name", "v"}});
    video->stillData = still;
    column->addVideo(video.get());
  }
  const std::vector<VideoElement*> tiles = column->tiles();
  ASSERT_EQ(tiles.size(), 30u);
  const auto holding = [&] {
    std::vector<int> found;
    for (int i = 0; i < 30; ++i) {
      if (tiles[i]->hasImage() || tiles[i]->isLoadingImage()) found.push_back(i);
    }
    return found;
  };
  ASSERT_TRUE(framesUntil([&] { return tiles[2]->hasImage(); }));
  // The band shows the first two tiles and part of the third (phone).
  EXPECT_EQ(holding(), (std::vector<int>{0, 1, 2}));

  // 2000 further down (the note under the first tile pushes the others down
  // by its height): tiles 13 to 15 show, 12 and 16 are within a tile's height.
  column->scroll->setScroll(Vector{0, 2000});
  ASSERT_TRUE(framesUntil([&] { return !tiles[0]->hasImage() && tiles[14]->hasImage(); }));
  EXPECT_EQ(holding(), (std::vector<int>{12, 13, 14, 15, 16}));
}

const char* const kLibrary = R"({"items": [
  {"id": 1000000000001, "name": "New", "videos": [
     {"id": 21, "name": "Good", "videoStillURL": "GOOD", "customFields": {"title_en": "Good"}},
     {"id": 22, "name": "Bad", "videoStillURL": "BAD", "customFields": {"title_en": "Bad"}}]},
  {"id": 1000000000002, "name": "Bugs", "thumbnailURL": "GOOD", "videos": [
     {"id": 31, "name": "_title_bugs", "customFields": {"title_en": "Bug stories"}},
     {"id": 32, "name": "One"}, {"id": 33, "name": "Two"}, {"id": 34, "name": "Three"}]}]})";

// The video platform's playlists: the configured one under what's new, the
// others as collections. A picture that does not decode is not cached and
// is asked for a few times only; a collection opens in its own view and
// closes back to the gallery.
TEST_F(GalleryTest, ThePlatformsPlaylistsFillTheTabsWithTheirPictures) {
  std::string library = kLibrary;
  for (const auto& [mark, path] : {std::pair{"GOOD", "/good.png"}, std::pair{"BAD", "/bad.png"}}) {
    for (std::size_t at; (at = library.find(mark)) != std::string::npos;) {
      library.replace(at, std::string(mark).size(), server.url(path));
    }
  }
  server.serve("/services/library", LoopbackReply::with(200, library));
  server.serve("/good.png", LoopbackReply::with(200, png(40, 40, 250)));
  server.serve("/bad.png", LoopbackReply::with(200, "not a picture"));
  env.set(Config::environmentName("video_media_server"), server.url(""));
  env.set(Config::environmentName("video_read_token"), "token");
  env.set(Config::environmentName("video_whats_new_playlist"), "1000000000001");
  AssertionCapture reports;  // the bad picture is reported
  GalleryController* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(framesUntil([&] { return gallery->whatsNewContainer->tiles().size() == 2; }));
  const std::vector<VideoElement*> tiles = gallery->whatsNewContainer->tiles();
  ASSERT_TRUE(framesUntil([&] { return tiles[0]->hasImage() && !tiles[1]->mayLoadImage(); }));
  EXPECT_FALSE(tiles[1]->hasImage());
  EXPECT_EQ(requestsTo("/bad.png"), VideoElement::kMaxPictureLoads);
  const std::string caches = Paths::dataFile("caches");
  EXPECT_TRUE(std::filesystem::exists(caches + "/videoepisode_image21"));
  EXPECT_FALSE(std::filesystem::exists(caches + "/videoepisode_image22"));

  const std::vector<VideoElement*> collections = gallery->collectionsContainer->tiles();
  ASSERT_EQ(collections.size(), 1u);
  EXPECT_EQ(titleOf(collections[0]), "Bug stories");
  gallery->setActiveContainer(gallery->collectionsContainer);
  game->frames(30);
  press(collections[0]);
  ASSERT_EQ(gallery->activeViewID(), GalleryController::VIEW_PLAYLIST);
  auto* view = dynamic_cast<PlaylistView*>(gallery->getView(GalleryController::VIEW_PLAYLIST));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title->getString(), "Bug stories");
  EXPECT_EQ(view->container->tiles().size(), 3u);
  view->backButton->onPressHandler(view->backButton.get());
  EXPECT_EQ(gallery->activeViewID(), GalleryController::VIEW_GALLERY);
  EXPECT_EQ(gallery->getView(GalleryController::VIEW_PLAYLIST), nullptr);
  EXPECT_EQ(Preferences::sharedGetIntForKey(GalleryController::kTimesShownKey), 2);
}

// A collection without its "_title" control video shows no title rather
// than a word standing in for one.
TEST_F(GalleryTest, ACollectionWithoutATitleVideoShowsNoTitle) {
  ASSERT_NE(openGallery(), nullptr);
  const std::vector<Ref<Video>> videos{create<Video>(PlistValue::Dictionary{
      {"id", PlistValue(std::string("7"))}, {"name", PlistValue(std::string("Episode"))}})};
  Ref<Playlist> playlist =
      create<Playlist>(PlistValue::Dictionary{{"id", PlistValue(std::string("3"))}}, videos);
  Ref<PlaylistView> view = create<PlaylistView>(playlist.get(), nullptr);
  ASSERT_TRUE(view->title);
  EXPECT_EQ(view->title->getString().value_or("(none)"), "");
  EXPECT_EQ(view->container->tiles().size(), 1u);
}

// The collections tab is never an empty stage. Offline, the store's
// episodes are a collection of their own, with the first one's picture, that
// opens on them; where the video platform brings no collection, the table's
// line says there is none yet.
TEST_F(GalleryTest, TheCollectionsTabIsNeverAnEmptyStage) {
  GalleryController* gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  const std::vector<VideoElement*> collections = gallery->collectionsContainer->tiles();
  ASSERT_EQ(collections.size(), 1u);
  EXPECT_EQ(titleOf(collections[0]), gameString(gameStringID(402)));
  gallery->setActiveContainer(gallery->collectionsContainer);
  ASSERT_TRUE(framesUntil([&] { return collections[0]->hasImage(); }));
  game->frames(30);
  const RgbaImage onTheTile = screen();
  const std::uint8_t* sky = pixelIn(onTheTile, collections[0]->content.get(), 0.8f, 0.15f);
  EXPECT_GT(sky[2], 200);
  EXPECT_GT(sky[2], sky[0]);
  press(collections[0]);
  auto* view = dynamic_cast<PlaylistView*>(gallery->getView(GalleryController::VIEW_PLAYLIST));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->title->getString(), gameString(gameStringID(402)));
  ASSERT_EQ(view->container->tiles().size(), 1u);
  EXPECT_EQ(titleOf(view->container->tiles()[0]), "Gulpo and the swinging candy");

  quit();
  forgetServices();
  server.serve("/services/library",
               LoopbackReply::with(200, R"({"items": [{"id": 1000000000001, "name": "New",
                   "videos": [{"id": 21, "name": "One"}]}]})"));
  env.set(Config::environmentName("video_media_server"), server.url(""));
  env.set(Config::environmentName("video_read_token"), "token");
  env.set(Config::environmentName("video_whats_new_playlist"), "1000000000001");
  Config::reload();
  gallery = openGallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(framesUntil([&] { return gallery->whatsNewContainer->tiles().size() == 1; }));
  EpisodeContainer* shelf = gallery->collectionsContainer;
  EXPECT_TRUE(shelf->tiles().empty());
  ASSERT_EQ(shelf->container->childsCount(), 1);
  auto* note = dynamic_cast<Text*>(shelf->container->getChild(0));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->getString(), gameString(gameStringID(403)));
  gallery->setActiveContainer(shelf);
  game->frames(60);
  const RgbaImage image = screen();
  const std::uint8_t* curtain = image.at(10, 240);  // the gallery is on the screen
  EXPECT_GT(curtain[0], curtain[1] + 80);
  int dark = 0;
  for (int y = 0; y < static_cast<int>(note->height); ++y) {
    for (int x = 0; x < static_cast<int>(note->width); ++x) {
      const std::uint8_t* p =
          image.at(static_cast<int>(note->drawX) + x, static_cast<int>(note->drawY) + y);
      dark += p[0] < 90 && p[1] < 90 && p[2] < 90;
    }
  }
  EXPECT_GT(dark, 0) << "the line is written";
}

}  // namespace
