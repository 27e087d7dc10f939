#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/PlistValue.h"
#include "tillerkit/base/Object.h"

// A video of the player client: the properties the media read API gives it
// ("id" 64-bit, "name", "customFields", "videoStillURL", and the movie's URL
// "FLVURL"). A video of the local episode store has the same properties, its
// store row as its id, and its picture's bytes in hand instead of a URL.
class Video : public Object {
public:
  explicit Video(PlistValue::Dictionary properties);

  // A video of one item of the API's "videos" array; null when the item is
  // not a dictionary with a numeric "id".
  static Ref<Video> createFromJSON(const PlistValue& item);

  const PlistValue::Dictionary& properties() const { return properties_; }
  const PlistValue& property(const std::string& key) const;
  std::int64_t videoId() const;
  const std::string& name() const;
  // A control video: its name begins with "_"; never shown or played.
  bool isHidden() const;
  const PlistValue& customFields() const { return property("customFields"); }
  const std::string& stillURL() const { return property("videoStillURL").asString(); }
  // The movie: an https URL or a file of the resource folder.
  const std::string& sourceURL() const { return property("FLVURL").asString(); }
  // The VMAP ad tag URL the video platform puts on the video (its custom
  // field "vmap_ad_tag_url"); "" without one.
  const std::string& adTagURL() const { return customFields()[kAdTagField].asString(); }

  static constexpr const char* kAdTagField = "vmap_ad_tag_url";

  // The client's video equality: the same id.
  bool isEqual(const Video& other) const { return videoId() == other.videoId(); }

  // Local store videos only: the picture's bytes, and whether the store
  // marks the episode watched.
  std::shared_ptr<const std::string> stillData;
  std::optional<bool> watchedInStore;

private:
  PlistValue::Dictionary properties_;
};

// Whether a video name marks a control video.
bool isHiddenVideoName(const std::string& name);
