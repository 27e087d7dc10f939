#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Video;
class XMLNode;

// The ad shown before a cartoon. A cartoon's ad tag is answered with a VMAP
// document; its ad break at the start holds the ad inline as VAST: an ad id,
// the movie (a linear creative's media file) and the page a tap on it opens.
// Other breaks, other ads and a movie that may not be fetched are passed
// over.
struct PrerollAd {
  std::string adId;
  std::string mediaURL;      // https (or http to this machine)
  std::string clickThrough;  // may be empty

  // The ad tag of a cartoon: its own (Video::adTagURL), else, with an ad
  // server configured, "<ad server>/vmap?video_id=...&ppid=...&hl=en" for
  // `videoId`; "" (no ads) without either, or when it may not be asked (one
  // log line for a video's own tag).
  static std::string tagURL(const Video& video, std::int64_t videoId);

  // The pre-roll of a VMAP document's root; none when it holds none.
  static std::optional<PrerollAd> fromVMAP(XMLNode* root);
};
