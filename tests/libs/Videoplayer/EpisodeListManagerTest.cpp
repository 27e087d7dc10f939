#include "Videoplayer/EpisodeListManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "EpisodeFeedFixture.h"
#include "Videoplayer/SQLiteDatabase.h"
#include "tillerkit/base/Diagnostics.h"

namespace {

std::vector<std::string> ids(const std::vector<VPListEntry>& entries) {
  std::vector<std::string> result;
  for (const VPListEntry& entry : entries) result.push_back(entry.id);
  return result;
}

const VPListEntry* entryWithId(const std::vector<VPListEntry>& entries, const std::string& id) {
  for (const VPListEntry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

// Without a feed the store holds the shipped episode, seen already, and asks
// nobody; the file is the player's own.
TEST_F(EpisodeFeedTest, WithoutAFeedTheStoreKeepsTheShippedEpisode) {
  EpisodeListManager& manager = fetch();
  ASSERT_TRUE(manager.isStoreOpened());
  const std::vector<VPListEntry> entries = manager.getEntriesList();
  ASSERT_EQ(ids(entries), std::vector<std::string>{"---1"});
  EXPECT_TRUE(entries[0].watched);
  EXPECT_EQ(entries[0].url, "episode_gulpo_01.mov");
  EXPECT_EQ(manager.getConfig()->listHash, "42");
  EXPECT_FALSE(manager.isThereUnwatchedEpisode());
  EXPECT_EQ(server.requests().size(), 0u);

  struct stat info {};
  ASSERT_EQ(stat(data.file("CoreData.sqlite").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A second start keeps the one seed.
  EpisodeListManager::resetSharedInstance();
  EXPECT_EQ(fetch().getEntriesList().size(), 1u);
}

TEST_F(EpisodeFeedTest, WithoutAStoreEveryQueryIsEmpty) {
  EpisodeListManager manager;
  EXPECT_TRUE(manager.getEntriesList().empty());
  EXPECT_FALSE(manager.getConfig());
  EXPECT_FALSE(manager.isThereUnwatchedEpisode());
  manager.resetWatchedStatusForAllEpisodes();
}

// The first list replaces the seed and counts as seen; later lists bring
// news: new episodes and changed ones are unwatched and their pictures are
// fetched again.
TEST_F(EpisodeFeedTest, ListsAreMergedIntoTheStoreWithTheirPictures) {
  serveFeed();
  const std::string hostile = "x'); DROP TABLE vp_text; --";
  setList("h1", {{"episode", "7", "a", "pic7", "Seven"},
                 {"adblock", "ad1", "b", "", "Advert"},
                 {"episode", hostile, "c", "pic8", "Quote's"}});
  setPicture("pic7", picture(7));
  setPicture("pic8", picture(8));
  EpisodeListManager& manager = fetch();

  const LoopbackRequest list = server.requests().front();
  EXPECT_NE(list.target.find("hash=42"), std::string::npos) << list.target;
  EXPECT_NE(list.target.find("ep_width=84&ep_height=64&ad_width=155&ad_height=64"),
            std::string::npos);
  EXPECT_NE(list.target.find("protocol_version=2"), std::string::npos);

  std::vector<VPListEntry> entries = manager.getEntriesList();
  // The last item of the feed first.
  EXPECT_EQ(ids(entries), (std::vector<std::string>{hostile, "ad1", "7"}));
  EXPECT_FALSE(manager.isThereUnwatchedEpisode());
  EXPECT_EQ(entries[0].texts, (std::vector<VPText>{{"en", "Quote's"}}));
  EXPECT_EQ(entries[0].image_data, picture(8));
  EXPECT_EQ(entries[2].image_data, picture(7));
  EXPECT_FALSE(entries[2].pending_image_update);
  EXPECT_FALSE(entries[1].isEpisode());
  EXPECT_EQ(manager.getConfig()->listHash, "h1");

  setList("h2",
          {{"episode", "7", "a2", "pic7", "Seven again"}, {"episode", "9", "d", "pic9", "Nine"}});
  setPicture("pic7", picture(70));
  setPicture("pic9", picture(9));
  manager.startFetching();
  ASSERT_TRUE(drainMainThreadUntil([&] {
    return !manager.isLoadingList() && !manager.isLoadingImages() &&
           MainThreadQueue::shared().empty();
  }));
  EXPECT_NE(server.requests().back().target.find("ids=pic7"), std::string::npos);
  entries = manager.getEntriesList();
  EXPECT_EQ(ids(entries), (std::vector<std::string>{"9", "7"}));
  EXPECT_TRUE(manager.isThereUnwatchedEpisode());
  EXPECT_FALSE(entryWithId(entries, "9")->watched);
  EXPECT_FALSE(entryWithId(entries, "7")->watched);
  EXPECT_EQ(entryWithId(entries, "7")->image_data, picture(70));
  EXPECT_EQ(entryWithId(entries, "7")->texts, (std::vector<VPText>{{"en", "Seven again"}}));

  manager.setEpisodeWatched(entryWithId(entries, "9")->key);
  manager.setEpisodeWatched(entryWithId(entries, "7")->key);
  EXPECT_FALSE(manager.isThereUnwatchedEpisode());
  manager.resetWatchedStatusForAllEpisodes();
  EXPECT_TRUE(manager.isThereUnwatchedEpisode());
}

// Replies that are not a new list, or that hold a broken item, change
// nothing; an error is reported.
TEST_F(EpisodeFeedTest, ABrokenListLeavesTheStoreAsItWas) {
  serveFeed();
  struct Case {
    const char* why;
    std::string reply;
    int reports;
  };
  const Case cases[] = {
      {"not updated", "<episodes update=\"false\"><hash value=\"h\"/><list><x/></list></episodes>",
       0},
      {"an error", "<episodes update=\"true\" error=\"no such app\"/>", 1},
      {"no hash", "<episodes update=\"true\"><list><x/></list></episodes>", 0},
      {"an episode without a number",
       "<episodes update=\"true\"><hash value=\"h\"/><list><episode id=\"1\" hash=\"1\" url=\"u\" "
       "image_id=\"i\"><text/></episode></list></episodes>",
       0},
      {"not XML", "<episodes", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    setListReply(c.reply);
    AssertionCapture capture;
    EpisodeListManager& manager = fetch();
    EXPECT_EQ(ids(manager.getEntriesList()), std::vector<std::string>{"---1"});
    EXPECT_EQ(manager.getConfig()->listHash, "42");
    int errors = 0;
    for (const std::string& message : capture.messages()) errors += message == "no such app";
    EXPECT_EQ(errors, c.reports);
  }
}

// A picture the server leaves out of its replies, or sends as bytes that are
// no picture, is not kept: it is asked for a few times a run, not for ever,
// and again at the next start, until a real one comes.
TEST_F(EpisodeFeedTest, AMissingOrBrokenPictureIsAskedForAgainLater) {
  serveFeed();
  setList("h1", {{"episode", "7", "a", "pic7", "Seven"}});
  for (const char* why : {"missing", "broken"}) {
    SCOPED_TRACE(why);
    EpisodeListManager::resetSharedInstance();
    std::filesystem::remove(data.file("CoreData.sqlite"));
    const int before = requestsTo("/feeder/images");
    if (std::string(why) == "broken") {
      setPicture("pic7", "\x89PNG but not a picture");
    } else {
      server.serve(
          "/feeder/images",
          LoopbackReply::with(200, "<images><list><image id=\"other\" data=\"" +
                                       base64EncodeData(picture(1)) + "\"/></list></images>"));
    }
    EpisodeListManager& manager = fetch();
    for (int i = 0; i < 5; ++i) {
      manager.fetchImages();
      ASSERT_TRUE(drainMainThreadUntil([&] { return !manager.isLoadingImages(); }));
    }
    EXPECT_EQ(requestsTo("/feeder/images") - before, EpisodeListManager::kMaxPictureRequests);
    EXPECT_TRUE(manager.getEntriesList()[0].pending_image_update);
    EXPECT_FALSE(manager.getEntriesList()[0].image_data);

    // The next start asks again, and a picture is kept.
    serveFeed();
    setPicture("pic7", picture(7));
    EpisodeListManager::resetSharedInstance();
    EpisodeListManager& next = *EpisodeListManager::sharedInstance();
    next.initLocalDB();
    next.fetchImages();
    ASSERT_TRUE(drainMainThreadUntil([&] { return !next.isLoadingImages(); }));
    EXPECT_EQ(next.getEntriesList()[0].image_data, picture(7));
    EXPECT_FALSE(next.getEntriesList()[0].pending_image_update);
  }
}

// A store file that is not a database, or one cut short, is moved aside
// (kept for a look, with a warning) and a new store with the shipped episode
// takes its place; the next start finds the new one sound.
TEST_F(EpisodeFeedTest, ADamagedStoreIsMovedAsideAndMadeAgain) {
  serveFeed();
  std::vector<FeedItem> items;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    items.push_back({"episode", n, "h" + n, "pic" + n, "Episode " + n + std::string(200, '.')});
  }
  setList("h1", items);
  const std::string path = data.file("CoreData.sqlite");
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"not a database", [&] { std::ofstream(path) << std::string(8192, 'x'); }},
      {"cut short",
       [&] {
         fetch();
         EpisodeListManager::resetSharedInstance();
         std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
       }},
  };
  for (const auto& [why, damage] : damages) {
    SCOPED_TRACE(why);
    std::filesystem::remove(path);
    damage();
    TempDir folder;
    Paths::setDataDir(folder.path());
    const std::string store = folder.file("CoreData.sqlite");
    std::filesystem::copy_file(path, store);
    EpisodeListManager::resetSharedInstance();
    AssertionCapture reports;
    testing::internal::CaptureStderr();
    EpisodeListManager& manager = *EpisodeListManager::sharedInstance();
    manager.initLocalDB();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(manager.isStoreOpened());
    EXPECT_EQ(ids(manager.getEntriesList()), std::vector<std::string>{"---1"});
    EXPECT_NE(log.find("warning: the episode store " + store + " is damaged"), std::string::npos)
        << log;
    std::vector<std::string> aside;
    for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
      if (file.path().filename().string().rfind("CoreData.sqlite.corrupt-", 0) == 0) {
        aside.push_back(file.path().string());
      }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(aside[0]), std::filesystem::file_size(path));

    EpisodeListManager::resetSharedInstance();
    EpisodeListManager::sharedInstance()->initLocalDB();
    EXPECT_TRUE(EpisodeListManager::sharedInstance()->isStoreOpened());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
    EpisodeListManager::resetSharedInstance();
    Paths::setDataDir(data.path());
  }
}

// A list whose writing fails half-way (here the store refuses every text) is
// rolled back whole: the store keeps its list and its hash, so the next
// start asks for the list again and takes it.
TEST_F(EpisodeFeedTest, AListThatCannotBeWrittenWholeIsNotTaken) {
  serveFeed();
  setList("h1", {{"episode", "7", "a", "", "Seven"}, {"episode", "8", "b", "", "Eight"}});
  EpisodeListManager::sharedInstance()->initLocalDB();
  EpisodeListManager::resetSharedInstance();
  std::unique_ptr<SQLiteDatabase> db = SQLiteDatabase::open(data.file("CoreData.sqlite"));
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->execute(
      "CREATE TRIGGER full BEFORE INSERT ON vp_text BEGIN SELECT RAISE(ABORT, 'full'); END"));
  {
    AssertionCapture reports;
    EpisodeListManager& manager = fetch();
    EXPECT_EQ(ids(manager.getEntriesList()), std::vector<std::string>{"---1"});
    EXPECT_EQ(manager.getConfig()->listHash, "42");
    EXPECT_GE(reports.count(), 1);
  }
  ASSERT_TRUE(db->execute("DROP TRIGGER full"));
  EpisodeListManager::resetSharedInstance();
  EpisodeListManager& manager = fetch();
  EXPECT_NE(server.requests().back().target.find("hash=42"), std::string::npos);
  EXPECT_EQ(ids(manager.getEntriesList()), (std::vector<std::string>{"8", "7"}));
  EXPECT_EQ(manager.getConfig()->listHash, "h1");
}

// Feeds go over https; plain http only to this machine.
TEST_F(EpisodeFeedTest, AFeedOverPlainHttpIsNotFetched) {
  env.set(Config::environmentName("video_feed_server"), "http://feed.example");
  EpisodeListManager& manager = *EpisodeListManager::sharedInstance();
  manager.initLocalDB();
  manager.startFetching();
  EXPECT_FALSE(manager.isLoadingList());
}
