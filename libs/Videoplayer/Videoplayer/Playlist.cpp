/*
 * Keeps a playlist as a property dictionary beside a list of videos, and reads the id, name and
 * other values out of the dictionary on demand.
 */
#include "Videoplayer/Playlist.h"

Playlist::Playlist(PlistValue::Dictionary properties, std::vector<Ref<Video>> videos)
    : properties_(std::move(properties)), videos_(std::move(videos)) {}

Ref<Playlist> Playlist::createFromJSON(const PlistValue& item) {
  if (item.type() != PlistValue::Type::Dictionary || item["id"].isNone() ||
      item["videos"].type() != PlistValue::Type::Array) {
    return nullptr;
  }
  std::vector<Ref<Video>> videos;
  for (const PlistValue& entry : item["videos"].asArray()) {
    if (Ref<Video> video = Video::createFromJSON(entry)) videos.push_back(video);
  }
  PlistValue::Dictionary properties = item.asDictionary();
  // The videos now live in their own list, so the raw array is not kept a second time among the
  // properties.
  properties.erase("videos");
  return create<Playlist>(std::move(properties), std::move(videos));
}

// A missing key gives a reference to one shared empty value, so the result can be chained and the
// dictionary never grows by a lookup.
const PlistValue& Playlist::property(const std::string& key) const {
  static const PlistValue none;
  auto found = properties_.find(key);
  return found != properties_.end() ? found->second : none;
}

std::string Playlist::playlistId() const {
  const PlistValue& id = property("id");
  return id.type() == PlistValue::Type::String ? id.asString() : std::to_string(id.asInteger());
}
