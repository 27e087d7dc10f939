#pragma once

// The game's clients of the servers it reads (the banner, configuration,
// promotion, playlist, episode and push feeds), each pointed at a server by
// its setting and driven through one request and everything that follows
// it. The tests and fuzz targets that serve them hostile replies share this
// list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Videoplayer/EpisodeListManager.h"
#include "Videoplayer/VideoPlayer.h"
#include "banners/BannerSystemsManager.h"
#include "banners/BaseBannerSystem.h"
#include "banners/ServerConfigManager.h"
#include "classes/app/PushFormTransport.h"
#include "classes/play/promo/CrossPromoKvb3Loader.h"
#include "platform/MainThreadQueue.h"
#include "platform/PngWriter.h"
#include "platform/PushClient.h"
#include "tillerkit/base/MathHelpers.h"

// One request of a feed's run, with a reply that leads to the next one.
struct FeedStep {
  std::string path;
  std::string goodReply;
};

struct FeedClient {
  std::string name;
  std::string serverEntry;  // the setting naming the client's server
  bool json = false;        // what its replies are: JSON, else XML
  std::vector<FeedStep> steps;
  // Starts a run; answers whether the run has ended (the client is kept
  // alive by the answer).
  std::function<std::function<bool()>()> start;
};

namespace feeds {

// A small picture as feeds send them.
inline std::string picture() {
  RgbaImage image(4, 4);
  for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = 200;
  return encodePng(image).value_or("");
}

inline FeedClient banner() {
  const std::string feed =
      "<feed><response>change</response><hash>h1</hash><banner type=\"curtain\" "
      "location=\"main_menu\" image_id=\"p1\" id=\"1\"><url>https://example.org/</url>"
      "<text><en>A game</en></text></banner></feed>";
  return {"banner",
          "banner_server_url",
          false,
          {{"/feeder/csp", feed}, {"/feeder/images", picture()}},
          [] {
            Ref<BannerSystemsManager> manager = create<BannerSystemsManager>();
            for (const char* type : {"curtain", "interstitial", "more_games"}) {
              manager->addBannerSystem(
                  BaseBannerSystem::createWithStoredBannersWithTypeLocation<BaseBannerSystem>(
                      type, "main_menu")
                      .get());
            }
            manager->fetchXML();
            return [manager] { return !manager->isLoading(); };
          }};
}

inline FeedClient configuration() {
  return {"configuration", "config_server_url", false, {{"/configuration-feeder/config", ""}}, [] {
            Ref<ServerConfigManager> manager = create<ServerConfigManager>();
            manager->fetchXML();
            return [manager] { return !manager->isLoading(); };
          }};
}

inline FeedClient promotion() {
  return {"promotion", CrossPromoKvb3Loader::SERVER_ENTRY, true, {{"/promo", ""}}, [] {
            Ref<CrossPromoKvb3Loader> loader = create<CrossPromoKvb3Loader>();
            loader->loadFromServer();
            return [loader] { return loader->getStatus() == PROMO_LOADER_READY; };
          }};
}

inline FeedClient playlist() {
  return {"playlist", "video_media_server", true, {{"/services/library", ""}}, [] {
            Ref<VideoPlayer> player = create<VideoPlayer>();
            player->requestPlaylist();
            return [player] { return !player->isLoading(); };
          }};
}

inline FeedClient episodes() {
  const std::string list =
      "<episodes update=\"true\"><hash value=\"h1\"/><list><episode id=\"e1\" hash=\"a\" "
      "url=\"https://media.example/e1.mp4\" image_id=\"i1\" number=\"1\"><text><en>One</en>"
      "</text></episode></list></episodes>";
  const std::string pictures = "<images><list><image id=\"i1\" data=\"" +
                               base64EncodeData(std::string_view(picture())) +
                               "\"/></list></images>";
  return {"episodes",
          "video_feed_server",
          false,
          {{"/feeder/episodes", list}, {"/feeder/images", pictures}},
          [] {
            Ref<EpisodeListManager> manager = create<EpisodeListManager>();
            manager->initLocalDB();
            manager->startFetching();
            return [manager] {
              return !manager->isLoadingList() && !manager->isLoadingImages() &&
                     MainThreadQueue::shared().empty();
            };
          }};
}

// The push server's tags: the client's state file keeps what it answers.
inline FeedClient push() {
  return {"push", "push_server_url", true, {{"/tags", ""}}, [] {
            auto transport = std::make_shared<PushFormTransport>();
            auto answered = std::make_shared<bool>(false);
            PushClient::shared().setTransport(transport.get());
            PushClient::shared().requestTagValue(
                "gift", [answered](const std::optional<std::string>&) { *answered = true; });
            return [transport, answered] {
              if (!*answered) return false;
              PushClient::shared().setTransport(nullptr);
              return true;
            };
          }};
}

inline std::vector<FeedClient> all() {
  return {banner(), configuration(), promotion(), playlist(), episodes(), push()};
}

}  // namespace feeds
