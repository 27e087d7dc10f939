#pragma once

#include <cstdint>
#include <optional>
#include <string>

class XMLNode;

// The ad shown before a cartoon. The configured ad server answers each
// cartoon's ad tag with a VMAP document; its ad break at the start holds the
// ad inline as VAST: an ad id, the movie (a linear creative's media file)
// and the page a tap on it opens. Other breaks, other ads and a movie that
// may not be fetched are passed over.
struct PrerollAd {
  std::string adId;
  std::string mediaURL;      // https (or http to this machine)
  std::string clickThrough;  // may be empty

  // The ad tag of a cartoon: "<ad server>/vmap?video_id=...&ppid=...&hl=en";
  // "" without an ad server (no ads), or when it may not be asked.
  static std::string tagURL(std::int64_t videoId);

  // The pre-roll of a VMAP document's root; none when it holds none.
  static std::optional<PrerollAd> fromVMAP(XMLNode* root);
};
