#pragma once

#include <string>

// The configuration entries of the cartoon services (config.json or
// GULPO_CFG_<ENTRY>), all empty by default: without servers the gallery shows
// the episodes shipped with the game.
//
//   video_media_server      base URL of the video platform's media read API
//   video_read_token        the read token of the video platform account (a
//                           secret: never logged)
//   video_whats_new_playlist  id of the playlist shown under "what's new"
//   video_feed_server       base URL of the episode feed and its pictures
//   video_ad_server         base URL of the ad server that answers the
//                           pre-roll ad tag of each cartoon without an ad
//                           tag of its own; empty: only those have ads
//   video_ad_publisher_id   the publisher's id sent with each ad request
namespace VideoServerSettings {

std::string mediaServer();
std::string readToken();
std::string whatsNewPlaylistId();
std::string feedServer();
std::string adServer();
std::string adPublisherId();

// Whether the program may fetch from the URL: https, or plain http to this
// machine only (the tests' loopback server).
bool isAllowedURL(const std::string& url);

}  // namespace VideoServerSettings
