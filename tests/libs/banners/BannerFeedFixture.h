#pragma once

#include <gtest/gtest.h>

#include <string>

#include "banners/BannerSystemsManager.h"
#include "platform/Config.h"
#include "platform/Paths.h"
#include "platform/PngWriter.h"
#include "platform/UserDefaults.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

// A banner feed served from this machine, with a fresh data folder and
// preferences for each test.
class BannerFeedFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Paths::setDataDir(dir.path());
    UserDefaults::resetStandardUserDefaults();
    env.set(Config::environmentName("banner_server_url"), server.url(""));
    Config::reload();
  }
  void TearDown() override {
    env.restore();
    Config::reload();
    UserDefaults::resetStandardUserDefaults();
    Paths::setDataDir("");
  }

public:
  // The feed's pieces (other fixtures serve them too). A small opaque PNG
  // of one colour.
  static std::string picture(uint8_t red) {
    RgbaImage image(8, 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
      image.pixels[i] = red;
      image.pixels[i + 3] = 255;
    }
    return encodePng(image).value_or("");
  }
  // A "change" reply holding the elements.
  static std::string changeReply(const std::string& elements, const std::string& hash = "h2") {
    return "<feed><response>change</response><hash>" + hash + "</hash>" + elements + "</feed>";
  }
  // A banner element of a slot.
  static std::string banner(int id, const std::string& type, const std::string& location,
                            const std::string& imageID, int weight = 1,
                            const std::string& url = "http://example.org/") {
    return "<banner type=\"" + type + "\" location=\"" + location + "\" image_id=\"" + imageID +
           "\" id=\"" + std::to_string(id) + "\" weight=\"" + std::to_string(weight) + "\"><url>" +
           url + "</url><text><en>Caption " + std::to_string(id) + "</en></text></banner>";
  }

protected:
  // Serves the feed and every picture id with the same bytes.
  void serve(const std::string& feed, const std::string& pictureBytes = picture(200)) {
    server.serve("/feeder/csp", LoopbackReply::with(200, feed));
    server.serve("/feeder/images", LoopbackReply::with(200, pictureBytes));
  }
  // One request and everything it leads to (a feed and its pictures: a
  // generous bound for a loaded machine).
  void fetch(BannerSystemsManager& manager) {
    manager.fetchXML();
    ASSERT_TRUE(drainMainThreadUntil([&] { return !manager.isLoading(); }, 60.0));
  }
  int picturesRequested() const {
    int count = 0;
    for (const LoopbackRequest& r : server.requests())
      count += r.target.rfind("/feeder/images", 0) == 0;
    return count;
  }

  LoopbackServer server;
  TempDir dir;
  ScopedEnv env;
};
