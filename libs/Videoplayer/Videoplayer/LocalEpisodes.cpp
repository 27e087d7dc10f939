/*
 * Builds the gallery's playlist from store entries, filling in what an entry lacks from the table
 * of shipped episodes. createPlaylist puts the title video first and then adds one video per
 * episode entry, in the order the entries come. For each of them the shipped episode is looked up
 * once, and that result, which may be null, serves both the title and the picture. No state is
 * kept between calls.
 */
#include "Videoplayer/LocalEpisodes.h"

#include "Videoplayer/ShippedEpisodes.h"
#include "Videoplayer/VideoServerSettings.h"
#include "tillerkit/core/CurrentLocale.h"
#include "tillerkit/core/ResourceMgr.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/support/ImageDecoder.h"

namespace LocalEpisodes {

namespace {

// The string table is asked only when the entry has no texts at all: an entry with just a "de"
// text yields only "title_de", whatever the current locale is.
PlistValue::Dictionary titles(const VPListEntry& entry, const ShippedEpisode* shipped) {
  PlistValue::Dictionary fields;
  for (const VPText& text : entry.texts) fields["title_" + text.locale] = text.value;
  if (fields.empty() && shipped != nullptr && applicationInfo().localizedString) {
    if (auto title = applicationInfo().localizedString(shipped->titleStringId)) {
      fields["title_" + currentLocale()] = *title;
    }
  }
  return fields;
}

// Stored bytes win over the shipped file. Null means no picture: nothing stored and no shipped
// episode, or its file cannot be found or read.
std::shared_ptr<const std::string> still(const VPListEntry& entry, const ShippedEpisode* shipped) {
  if (entry.image_data) return std::make_shared<const std::string>(*entry.image_data);
  if (shipped == nullptr) return nullptr;
  const std::optional<std::string> path = ResourceMgr::fullPathFromRelativePath(shipped->still);
  std::vector<std::uint8_t> bytes;
  if (!path || !readWholeFile(*path, bytes)) return nullptr;
  return std::make_shared<const std::string>(bytes.begin(), bytes.end());
}

Ref<Video> videoOf(const VPListEntry& entry) {
  const ShippedEpisode* shipped = ShippedEpisodes::find(entry.id);
  // Two ids are in play: the video carries entry.key, while the shipped lookup and the name use
  // entry.id, a text such as "---1".
  Ref<Video> video = create<Video>(PlistValue::Dictionary{
      {"id", PlistValue(entry.key)},
      {"name", "episode " + entry.id},
      {"customFields", titles(entry, shipped)},
      {"FLVURL", entry.url},
  });
  video->stillData = still(entry, shipped);
  video->watchedInStore = entry.watched;
  return video;
}

// The control video that names the playlist.
Ref<Video> titleVideo() {
  PlistValue::Dictionary fields;
  if (applicationInfo().localizedString) {
    if (auto title =
            applicationInfo().localizedString(ShippedEpisodes::collectionTitleStringId())) {
      fields["title_" + currentLocale()] = *title;
    }
  }
  // Without a string the video is still made, with empty custom fields, so the playlist's first
  // place always belongs to the title.
  return create<Video>(PlistValue::Dictionary{
      {"id", PlistValue(std::int64_t{0})}, {"name", "_title_local"}, {"customFields", fields}});
}

}  // namespace

Ref<Playlist> createPlaylist(const std::vector<VPListEntry>& entries) {
  std::vector<Ref<Video>> videos{titleVideo()};
  for (const VPListEntry& entry : entries) {
    if (entry.isEpisode()) videos.push_back(videoOf(entry));
  }
  return create<Playlist>(
      PlistValue::Dictionary{{"id", VideoServerSettings::whatsNewPlaylistId()}, {"name", "local"}},
      std::move(videos));
}

// True for an empty list too, and entries that are not episodes do not count; one unknown id is
// enough for false.
bool holdsOnlyShippedEpisodes(const std::vector<VPListEntry>& entries) {
  for (const VPListEntry& entry : entries) {
    if (entry.isEpisode() && ShippedEpisodes::find(entry.id) == nullptr) return false;
  }
  return true;
}

}  // namespace LocalEpisodes
