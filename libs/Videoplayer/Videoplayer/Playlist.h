#pragma once

#include <string>
#include <vector>

#include "Videoplayer/Video.h"
#include "platform/PlistValue.h"
#include "tillerkit/base/Object.h"

// A playlist of the player client: "id" (a number as text), "name",
// "thumbnailURL" and its videos in order.
class Playlist : public Object {
public:
  Playlist(PlistValue::Dictionary properties, std::vector<Ref<Video>> videos);

  // The playlist of one item of the API's "items" array: null when the item
  // is not a dictionary with an "id" and a "videos" array. Videos that are
  // not videos are left out.
  static Ref<Playlist> createFromJSON(const PlistValue& item);

  const PlistValue::Dictionary& properties() const { return properties_; }
  const PlistValue& property(const std::string& key) const;
  // The id as text, whether the API sent a number or a text.
  std::string playlistId() const;
  const std::string& name() const { return property("name").asString(); }
  const std::string& thumbnailURL() const { return property("thumbnailURL").asString(); }
  const std::vector<Ref<Video>>& videos() const { return videos_; }

private:
  PlistValue::Dictionary properties_;
  std::vector<Ref<Video>> videos_;
};
