/*
 * Wraps one property dictionary and reads id and name from it on demand, with hidden videos told
 * by a leading underscore in the name.
 */
#include "Videoplayer/Video.h"

Video::Video(PlistValue::Dictionary properties) : properties_(std::move(properties)) {}

Ref<Video> Video::createFromJSON(const PlistValue& item) {
  if (item.type() != PlistValue::Type::Dictionary || !item["id"].isNumber()) return nullptr;
  return create<Video>(item.asDictionary());
}

const PlistValue& Video::property(const std::string& key) const {
  // Static because a reference to it is returned: a missing key must yield something that outlives
  // the call.
  static const PlistValue none;
  auto found = properties_.find(key);
  return found != properties_.end() ? found->second : none;
}

std::int64_t Video::videoId() const { return property("id").asInteger(); }

const std::string& Video::name() const { return property("name").asString(); }

bool Video::isHidden() const { return isHiddenVideoName(name()); }

bool isHiddenVideoName(const std::string& name) { return !name.empty() && name.front() == '_'; }
