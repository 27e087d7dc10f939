#include "Videoplayer/VideoServerSettings.h"

#include "platform/Config.h"
#include "tillerkit/net/URLUtils.h"

namespace VideoServerSettings {

namespace {

// A base URL without the slash its paths bring.
std::string base(const std::string& entry) {
  std::string url = Config::string(entry, "");
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

std::string mediaServer() { return base("video_media_server"); }

std::string readToken() { return Config::string("video_read_token", ""); }

// The store's own episodes go under this id when the account names none.
std::string whatsNewPlaylistId() { return Config::string("video_whats_new_playlist", "whats-new"); }

std::string feedServer() { return base("video_feed_server"); }

std::string adServer() { return base("video_ad_server"); }

std::string adPublisherId() { return Config::string("video_ad_publisher_id", "pqggoccbragfpmngw"); }

bool isAllowedURL(const std::string& url) {
  const auto parts = parseURL(url);
  if (!parts || parts->host.empty()) return false;
  return parts->scheme == "https" || (parts->scheme == "http" && isLoopbackHost(parts->host));
}

}  // namespace VideoServerSettings
