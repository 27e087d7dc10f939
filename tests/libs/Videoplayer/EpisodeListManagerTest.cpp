#include "Videoplayer/EpisodeListManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "EpisodeFeedFixture.h"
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
  setPicture("pic7", "PNG-7");
  setPicture("pic8", "PNG-8");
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
  EXPECT_EQ(entries[0].image_data, "PNG-8");
  EXPECT_EQ(entries[2].image_data, "PNG-7");
  EXPECT_FALSE(entries[2].pending_image_update);
  EXPECT_FALSE(entries[1].isEpisode());
  EXPECT_EQ(manager.getConfig()->listHash, "h1");

  setList("h2",
          {{"episode", "7", "a2", "pic7", "Seven again"}, {"episode", "9", "d", "pic9", "Nine"}});
  setPicture("pic7", "PNG-7b");
  setPicture("pic9", "PNG-9");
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
  EXPECT_EQ(entryWithId(entries, "7")->image_data, "PNG-7b");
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

// A picture the server leaves out of its replies is asked for a few times a
// run, not for ever.
TEST_F(EpisodeFeedTest, AMissingPictureIsAskedForAFewTimesARun) {
  serveFeed();
  setList("h1", {{"episode", "7", "a", "pic7", "Seven"}});
  server.serve("/feeder/images", LoopbackReply::with(200,
                                                     "<images><list><image id=\"other\" "
                                                     "data=\"UE5H\"/></list></images>"));
  EpisodeListManager& manager = fetch();
  for (int i = 0; i < 5; ++i) {
    manager.fetchImages();
    ASSERT_TRUE(drainMainThreadUntil([&] { return !manager.isLoadingImages(); }));
  }
  EXPECT_EQ(requestsTo("/feeder/images"), EpisodeListManager::kMaxPictureRequests);
  EXPECT_TRUE(manager.getEntriesList()[0].pending_image_update);
}

// Feeds go over https; plain http only to this machine.
TEST_F(EpisodeFeedTest, AFeedOverPlainHttpIsNotFetched) {
  env.set(Config::environmentName("video_feed_server"), "http://feed.example");
  EpisodeListManager& manager = *EpisodeListManager::sharedInstance();
  manager.initLocalDB();
  manager.startFetching();
  EXPECT_FALSE(manager.isLoadingList());
}
