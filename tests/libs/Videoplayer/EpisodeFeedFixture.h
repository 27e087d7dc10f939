#pragma once

// A data folder of the test's own and a loopback episode feed: the list at
// "/feeder/episodes" and the pictures at "/feeder/images", both written by
// the test.

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Videoplayer/EpisodeListManager.h"
#include "platform/Config.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tillerkit/base/MathHelpers.h"

// A small picture of one shade: what the feed serves as an episode's
// picture.
inline std::string picture(std::uint8_t shade) {
  RgbaImage image(4, 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = i % 4 == 3 ? 255 : shade;
  return encodePng(image).value_or("");
}

// One item of a list reply.
struct FeedItem {
  std::string tag = "episode";
  std::string id;
  std::string hash;
  std::string imageId;
  std::string title;
  std::string url = "https://media.example/episode.mp4";
};

class EpisodeFeedTest : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(data.path());
    Config::reload();
    EpisodeListManager::resetSharedInstance();
    MainThreadQueue::shared().drain();
  }

  void TearDown() override {
    EpisodeListManager::resetSharedInstance();
    MainThreadQueue::shared().drain();
    Paths::setDataDir("");
  }

  // Points the feed at the loopback server and serves the list and pictures.
  void serveFeed() {
    env.set(Config::environmentName("video_feed_server"), server.url(""));
    server.on("/feeder/episodes", [this](const LoopbackRequest&) {
      std::lock_guard<std::mutex> lock(mutex);
      return LoopbackReply::with(200, listReply);
    });
    server.on("/feeder/images", [this](const LoopbackRequest& request) {
      std::lock_guard<std::mutex> lock(mutex);
      std::string body = "<images><list>";
      for (const auto& [id, bytes] : pictures) {
        if (request.target.find("ids=" + id) == std::string::npos) continue;
        body +=
            "<image id=\"" + id + "\" data=\"" + base64EncodeData(std::string_view(bytes)) + "\"/>";
      }
      return LoopbackReply::with(200, body + "</list></images>");
    });
  }

  void setList(const std::string& hash, const std::vector<FeedItem>& items) {
    std::string body = "<episodes update=\"true\"><hash value=\"" + hash + "\"/><list>";
    for (const FeedItem& item : items) {
      body += "<" + item.tag + " id=\"" + item.id + "\" hash=\"" + item.hash + "\" url=\"" +
              item.url + "\" image_id=\"" + item.imageId + "\"" +
              (item.tag == "episode" ? " number=\"" + item.id + "\"" : "") + "><text><en>" +
              item.title + "</en></text></" + item.tag + ">";
    }
    std::lock_guard<std::mutex> lock(mutex);
    listReply = body + "</list></episodes>";
  }

  void setListReply(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex);
    listReply = body;
  }

  void setPicture(const std::string& imageId, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex);
    pictures[imageId] = bytes;
  }

  // Opens the store and runs one list request with the picture requests it
  // makes, to their end.
  EpisodeListManager& fetch() {
    EpisodeListManager& manager = *EpisodeListManager::sharedInstance();
    manager.initLocalDB();
    manager.startFetching();
    const bool done = drainMainThreadUntil([&] {
      return !manager.isLoadingList() && !manager.isLoadingImages() &&
             MainThreadQueue::shared().empty();
    });
    EXPECT_TRUE(done);
    return manager;
  }

  int requestsTo(const std::string& path) const {
    int n = 0;
    for (const LoopbackRequest& request : server.requests()) {
      if (request.target.rfind(path, 0) == 0) ++n;
    }
    return n;
  }

  TempDir data;
  ScopedEnv env;
  LoopbackServer server;
  std::mutex mutex;
  std::string listReply;
  std::map<std::string, std::string> pictures;
};
