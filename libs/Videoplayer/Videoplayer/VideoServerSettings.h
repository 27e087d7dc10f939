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
namespace VideoServerSettings {

std::string mediaServer();
std::string readToken();
std::string whatsNewPlaylistId();
std::string feedServer();

// Whether the program may fetch from the URL: https, or plain http to this
// machine only (the tests' loopback server).
bool isAllowedURL(const std::string& url);

}  // namespace VideoServerSettings
