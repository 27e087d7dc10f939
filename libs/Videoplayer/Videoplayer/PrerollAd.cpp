/*
 * Works out which address to ask for a cartoon's ad, and picks the ad to play out of the parsed
 * answer. tagURL comes first; the caller fetches and parses the document, then passes its root to
 * fromVMAP. The XML helpers pass null along, so a missing element anywhere on a path ends as "no
 * ad" without a check at each step.
 */
#include "Videoplayer/PrerollAd.h"

#include <initializer_list>

#include "Videoplayer/Video.h"
#include "Videoplayer/VideoServerSettings.h"
#include "platform/Log.h"
#include "tillerkit/base/XMLNode.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kAdLanguage = "en";

// The element's name without its namespace prefix ("vmap:AdBreak").
std::string localName(const XMLNode* node) {
  const std::size_t colon = node->name.find(':');
  return colon == std::string::npos ? node->name : node->name.substr(colon + 1);
}

// A null node gives null, which lets path() run on after a step that found nothing. Only direct
// children are looked at, and the first match is taken.
XMLNode* child(const XMLNode* node, const char* name) {
  for (int i = 0; node != nullptr && i < node->childCount(); ++i) {
    XMLNode* found = node->childAt(i);
    if (found != nullptr && localName(found) == name) return found;
  }
  return nullptr;
}

// The node down the path of child names, or null.
XMLNode* path(XMLNode* node, std::initializer_list<const char*> names) {
  for (const char* name : names) node = child(node, name);
  return node;
}

// For "\n x \n" the first and last kept characters are both at 2, so the length is 2 - 2 + 1 = 1
// and the result is "x". A missing node, no data and pure white space all give "".
std::string trimmedText(const XMLNode* node) {
  if (node == nullptr || !node->data) return "";
  const std::string& text = *node->data;
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The offset is compared as text, so only these three spellings count as the start; "00:00:05"
// does not.
bool isStart(const XMLNode* adBreak) {
  const std::string offset = adBreak->stringAttr("timeOffset");
  return offset == "start" || offset == "00:00:00" || offset == "00:00:00.000";
}

// The first inline ad of a VAST document with a movie that may be fetched.
std::optional<PrerollAd> inlineAd(XMLNode* vast) {
  for (int i = 0; vast != nullptr && i < vast->childCount(); ++i) {
    XMLNode* ad = vast->childAt(i);
    if (ad == nullptr || localName(ad) != "Ad") continue;
    // If a step is missing, linear and then files are null, the inner loop does not run and the
    // search goes on with the next ad.
    XMLNode* linear = path(ad, {"InLine", "Creatives", "Creative", "Linear"});
    XMLNode* files = child(linear, "MediaFiles");
    for (int j = 0; files != nullptr && j < files->childCount(); ++j) {
      const std::string media = trimmedText(files->childAt(j));
      if (!isSecureWebURL(media)) continue;
      const std::string click = trimmedText(path(linear, {"VideoClicks", "ClickThrough"}));
      // The click address passes a different check from the movie's, and failing it does not cost
      // the ad: clickThrough is just left empty.
      return PrerollAd{ad->stringAttr("id"), media, isWebURL(click) ? click : ""};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string PrerollAd::tagURL(const Video& video, std::int64_t videoId) {
  // A video's own tag decides alone: when it is refused the answer is "", and the ad server is not
  // tried in its place.
  if (const std::string& own = video.adTagURL(); !own.empty()) {
    if (VideoServerSettings::isAllowedURL(own)) return own;
    Log::warning("a cartoon's ad tag that may not be asked (https only): " + urlForLog(own));
    return "";
  }
  const std::string server = VideoServerSettings::adServer();
  if (server.empty()) return "";
  const std::string url = server + "/vmap?" +
                          buildQueryString({{"video_id", std::to_string(videoId)},
                                            {"ppid", VideoServerSettings::adPublisherId()},
                                            {"hl", kAdLanguage}});
  // The built address must pass the same check as a video's own tag, but a refusal here is not
  // logged.
  return VideoServerSettings::isAllowedURL(url) ? url : "";
}

std::optional<PrerollAd> PrerollAd::fromVMAP(XMLNode* root) {
  if (root == nullptr || localName(root) != "VMAP") return std::nullopt;
  for (int i = 0; i < root->childCount(); ++i) {
    XMLNode* adBreak = root->childAt(i);
    if (adBreak == nullptr || localName(adBreak) != "AdBreak" || !isStart(adBreak)) continue;
    // A start break without a usable ad does not end the search; a later start break may still
    // supply one.
    if (std::optional<PrerollAd> ad = inlineAd(path(adBreak, {"AdSource", "VASTAdData", "VAST"}))) {
      return ad;
    }
  }
  return std::nullopt;
}
