/*
 * Fills a local store with the cartoon episodes a feed announces, then fetches their pictures one
 * at a time. initLocalDB() has to come first: without an open store a list reply is dropped.
 * startFetching() sends the list request, the loader's callback passes the reply to the parser,
 * and the parsed records are merged by a task on the main thread queue. A merge that commits
 * starts the picture chain, where each committed reply leads to the next request. The list hash is
 * sent with the request and replaced only together with the entries.
 */
#include "Videoplayer/EpisodeListManager.h"

#include <algorithm>
#include <filesystem>

#include "Videoplayer/ShippedEpisodes.h"
#include "Videoplayer/ThumbnailPicture.h"
#include "Videoplayer/VideoServerSettings.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Paths.h"
#include "tillerkit/base/DataAdditions.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/net/URLUtils.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

constexpr const char* kEpisodesPath = "/feeder/episodes";
constexpr const char* kImagesPath = "/feeder/images";

// Returns a reference to the holder itself, so that sharedInstance() can fill it and
// resetSharedInstance() can empty it.
Ref<EpisodeListManager>& shared() {
  static Ref<EpisodeListManager> instance;
  return instance;
}

// Picture sizes of an episode and of an advertising block for this device.
struct ListPictureSizes {
  int episodeWidth, episodeHeight, adWidth, adHeight;
};

// The base sizes are doubled for a Retina screen or an iPad and doubled again for both: 84 x 64
// becomes 168 x 128, then 336 x 256. The test for both must come first, because the second test
// also holds for a Retina iPad.
ListPictureSizes pictureSizes() {
  if (IS_RETINA && IS_IPAD) return {336, 256, 620, 256};
  if (IS_RETINA || IS_IPAD) return {168, 128, 310, 128};
  return {84, 64, 155, 64};
}

// Tests presence only; an attribute with an empty value passes.
bool hasAttributes(const XMLNode* node, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (!node->hasAttr(name)) return false;
  }
  return true;
}

// Translations sit two levels down: each child of a "text" element gives one VPText, with its tag
// name as the locale. An element without data gives an empty value instead of being dropped.
std::vector<VPText> readTexts(XMLNode* item) {
  std::vector<VPText> texts;
  for (int i = 0; i < item->childCount(); ++i) {
    XMLNode* text = item->childAt(i);
    if (text == nullptr || text->name != "text") continue;
    for (int j = 0; j < text->childCount(); ++j) {
      XMLNode* translation = text->childAt(j);
      if (translation == nullptr) continue;
      texts.push_back(VPText{translation->name, translation->data.value_or("")});
    }
  }
  return texts;
}

}  // namespace

EpisodeListManager* EpisodeListManager::sharedInstance() {
  if (!shared()) shared() = create<EpisodeListManager>();
  return shared().get();
}

void EpisodeListManager::resetSharedInstance() { shared() = nullptr; }

EpisodeListManager::~EpisodeListManager() {
  // The loaders are reference counted and may outlive the manager, so their pointers back to it
  // are cleared.
  if (listLoader_) listLoader_->delegate = nullptr;
  if (imagesLoader_) imagesLoader_->delegate = nullptr;
}

// --- The store ---------------------------------------------------------------------------

void EpisodeListManager::initLocalDB() {
  // A second call changes nothing once the store is open. After a failed open context_ stays null,
  // so a later call tries again.
  if (context_) return;
  const std::string path = Paths::dataFile(kStoreFileName);
  std::string damage;
  context_ = EpisodeStore::open(path, &damage);
  // Only a reported damage leads to a replacement; after any other failure the file stays where it
  // is.
  if (!context_ && !damage.empty()) context_ = replaceDamagedStore(path, damage);
  if (context_) addInitialData();
}

// A store that is not a database or was cut short would fail at every start:
// it is kept aside for a look and a new one, with the shipped episodes,
// takes its place. Its journal goes with it, or the new file would be
// "restored" from it.
Ref<EpisodeStore> EpisodeListManager::replaceDamagedStore(const std::string& path,
                                                          const std::string& damage) {
  const std::string aside = AtomicFile::moveAside(path, "corrupt");
  if (aside.empty()) {
    Log::warning("the episode store " + path + " is damaged (" + damage +
                 ") and cannot be moved aside: the cartoons go without it");
    // Opening a new store under the same path would meet the damaged file again.
    return nullptr;
  }
  const std::string journal = path + "-journal";
  std::error_code ignored;
  if (std::filesystem::exists(journal, ignored))
    std::filesystem::rename(journal, aside + "-journal", ignored);
  Log::warning("the episode store " + path + " is damaged (" + damage + "), moved to " + aside +
               "; starting a new one");
  // No damage string is passed this time: a failure here is final for this call, and the result is
  // null.
  return EpisodeStore::open(path);
}

void EpisodeListManager::addInitialData() {
  // The config row marks a store as seeded. It is written in the same group as the seed entry, so
  // a failure cannot leave one without the other.
  if (!context_ || context_->getConfig()) return;
  const ShippedEpisode& shipped = ShippedEpisodes::seed();
  VPListEntry seed;
  seed.kind = VPEntryKind::VPEpisode;
  seed.id = shipped.id;
  seed.url = shipped.movie;
  seed.image_id = "kitty_image_id";
  seed.pending_image_update = false;
  // Stored as watched, so that isThereUnwatchedEpisode() does not announce the shipped episode.
  seed.watched = true;
  seed.order_position = 0;
  context_->begin();
  context_->insertConfig(VPConfig{kSeedListHash});
  context_->insertEntry(seed);
  context_->save();
}

std::optional<VPConfig> EpisodeListManager::getConfig() {
  return context_ ? context_->getConfig() : std::nullopt;
}

std::vector<VPListEntry> EpisodeListManager::getEntriesList() {
  // Positions count from 0, so this asks for the whole list, up to the store's query limit and
  // with the highest position first.
  return getEntriesListStartingFromOrderPosition(0);
}

std::vector<VPListEntry> EpisodeListManager::getEntriesListStartingFromOrderPosition(int n) {
  return context_ ? context_->entriesFromOrderPosition(n) : std::vector<VPListEntry>{};
}

std::vector<VPListEntry> EpisodeListManager::getEntriesForImageId(const std::string& imageId) {
  return context_ ? context_->entriesForImageId(imageId) : std::vector<VPListEntry>{};
}

bool EpisodeListManager::isThereUnwatchedEpisode() {
  for (const VPListEntry& entry : getEntriesList()) {
    if (entry.isEpisode() && !entry.watched) return true;
  }
  return false;
}

void EpisodeListManager::resetWatchedStatusForAllEpisodes() {
  if (!context_) return;
  // One group for all the rows: either every listed episode becomes unwatched or none does.
  context_->begin();
  for (const VPListEntry& entry : getEntriesList()) {
    if (entry.isEpisode()) context_->setWatched(entry.key, false);
  }
  context_->save();
}

void EpisodeListManager::setEpisodeWatched(std::int64_t key) {
  // Written outside a group, so SQLite commits this statement by itself.
  if (context_) context_->setWatched(key, true);
}

// --- The list ------------------------------------------------------------------------------

std::string EpisodeListManager::episodeListURL() {
  const ListPictureSizes sizes = pictureSizes();
  const std::optional<VPConfig> config = getConfig();
  return VideoServerSettings::feedServer() + kEpisodesPath + "?" +
         buildQueryString({{"app", "kvb"},
                           {"version", applicationInfo().bundleVersion},
                           {"platform", "iphone"},
                           {"store", "appstore"},
                           {"ep_width", std::to_string(sizes.episodeWidth)},
                           {"ep_height", std::to_string(sizes.episodeHeight)},
                           {"ad_width", std::to_string(sizes.adWidth)},
                           {"ad_height", std::to_string(sizes.adHeight)},
                           {"hash", config ? config->listHash : ""},
                           {"protocol_version", std::to_string(kProtocolVersion)}});
}

void EpisodeListManager::startFetching() {
  if (VideoServerSettings::feedServer().empty()) {
    // The default: a debug line only, so that every start-up stays quiet.
    Log::debug("no episode feed is configured: the shipped episodes stay");
    return;
  }
  const std::string url = episodeListURL();
  if (!VideoServerSettings::isAllowedURL(url)) {
    Log::warning("the episode feed is fetched over https only: " + urlForLog(url));
    return;
  }
  // A new request replaces the one in flight. The old loader loses its delegate, so a late reply
  // from it is not handled.
  if (listLoader_) listLoader_->delegate = nullptr;
  listLoader_ = create<XMLDomLoader>();
  // Delegate and size limit are set before load(), so that they hold for the whole transfer.
  listLoader_->delegate = this;
  listLoader_->setMaxReplyBytes(kMaxListBytes);
  Log::info("fetch URL = " + urlForLog(url));
  listLoader_->load(url);
}

void EpisodeListManager::xmlLoaderFinishedWithFromWithSuccess(XMLNode* root, const std::string& url,
                                                              bool success) {
  // Both loaders report here, and the path inside the URL tells which reply has come.
  const std::string server = VideoServerSettings::feedServer();
  // The loader is kept until the handling ends: the tree belongs to it.
  if (url.find(server + kEpisodesPath) != std::string::npos) {
    Ref<XMLDomLoader> loader = listLoader_;
    if (success) parseEpisodeListWithRootNode(root);
    // Cleared only if the member still holds the loader being handled; a request started in the
    // meantime must not be dropped.
    if (listLoader_ == loader) listLoader_ = nullptr;
  } else if (url.find(server + kImagesPath) != std::string::npos) {
    Ref<XMLDomLoader> loader = imagesLoader_;
    // Must be cleared before the parsing: parseImagesWithRootNode() ends in fetchImages(), which
    // returns at once while a loader is set, so the chain would stop after one picture.
    imagesLoader_ = nullptr;
    if (success) parseImagesWithRootNode(root);
  }
}

std::optional<EpisodeListManager::Record> EpisodeListManager::readRecord(XMLNode* item,
                                                                         int orderPosition) {
  // Accepts an item only if it has a name, the four shared attributes and at least one child. Any
  // name other than "episode" then counts as an advertising block.
  if (item == nullptr || item->name.empty() ||
      !hasAttributes(item, {"hash", "id", "url", "image_id"}) || item->childCount() == 0) {
    return std::nullopt;
  }
  const bool episode = item->name == "episode";
  if (episode && !item->hasAttr("number")) return std::nullopt;
  Record record;
  record.kind = episode ? VPEntryKind::VPEpisode : VPEntryKind::VPAdblock;
  record.hash = item->stringAttr("hash");
  record.id = item->stringAttr("id");
  record.url = item->stringAttr("url");
  record.imageId = item->stringAttr("image_id");
  record.orderPosition = orderPosition;
  if (episode) record.number = item->stringAttr("number");
  record.texts = readTexts(item);
  return record;
}

void EpisodeListManager::parseEpisodeListWithRootNode(XMLNode* root) {
  // The stored list stays unless the reply says update="true"; the error attribute is looked at
  // only after that.
  if (!context_ || root == nullptr || !root->hasAttr("update") ||
      root->stringAttr("update") != "true") {
    return;
  }
  if (root->hasAttr("error")) {
    reportAssertion(root->stringAttr("error"));
    return;
  }
  XMLNode* hash = root->findChildWithTagNameRecursively("hash", false);
  XMLNode* list = root->findChildWithTagNameRecursively("list", false);
  if (hash == nullptr || !hash->hasAttr("value") || list == nullptr || list->childCount() == 0) {
    return;
  }
  // The records are copies, independent of the tree. An item's index becomes its order position,
  // so the third item gets 2.
  std::vector<Record> records;
  for (int k = 0; k < list->childCount(); ++k) {
    std::optional<Record> record = readRecord(list->childAt(k), k);
    // One broken item spoils the reply: the store keeps the list it has.
    if (!record) return;
    records.push_back(std::move(*record));
  }
  // The queued task holds a reference, so the manager lives until the merge has run. The new hash
  // is copied too, because the XML tree belongs to the loader and may be gone by then.
  Ref<EpisodeListManager> self(this);
  MainThreadQueue::shared().post(
      [self, records = std::move(records), newHash = hash->stringAttr("value")]() mutable {
        self->merge(std::move(records), newHash);
      });
}

// Copies the feed's fields over an entry. Key, kind and watched are left alone, and merge()
// decides on watched itself. The picture is dropped even if its id is unchanged, and it is marked
// as pending whenever there is an id to ask for.
void EpisodeListManager::applyRecord(VPListEntry& entry, const Record& record) {
  entry.hash_value = record.hash;
  entry.id = record.id;
  entry.image_id = record.imageId;
  entry.order_position = record.orderPosition;
  entry.url = record.url;
  entry.image_data.reset();
  entry.pending_image_update = !record.imageId.empty();
  entry.texts = record.texts;
  if (entry.isEpisode()) entry.number = record.number;
}

// Matches stored entries to records by id. With A, B and C stored and a feed of A unchanged, C
// with a new hash and a new D, A only gets position 0, B is removed, C is rewritten at position 1
// and D is inserted at position 2.
void EpisodeListManager::merge(std::vector<Record> records, const std::string& newHash) {
  std::optional<VPConfig> config = getConfig();
  if (!config) return;
  // Has to be read before setListHash() below replaces the seed's hash.
  const bool firstRealList = config->listHash == kSeedListHash;
  context_->begin();
  // The loop walks a copy of the list, so rows can be removed and updated on the way.
  for (VPListEntry& entry : getEntriesList()) {
    auto match = std::find_if(records.begin(), records.end(),
                              [&](const Record& r) { return r.id == entry.id; });
    if (match == records.end()) {
      context_->removeEntry(entry.key);
      continue;
    }
    // Keeps the second loop from inserting this record as a new entry.
    match->processed = true;
    // With equal hashes the content is the same, so the picture and the watched mark survive and
    // only the place in the list is written.
    if (match->hash == entry.hash_value) {
      context_->updateOrderPosition(entry.key, match->orderPosition);
      continue;
    }
    applyRecord(entry, *match);
    // Changed content counts as a new episode, even if the old one was watched.
    if (entry.isEpisode()) entry.watched = false;
    context_->updateEntry(entry);
  }
  for (const Record& record : records) {
    if (record.processed) continue;
    VPListEntry entry;
    entry.kind = record.kind;
    applyRecord(entry, record);
    // The first real list after the seed brings no news.
    if (entry.isEpisode()) entry.watched = firstRealList;
    context_->insertEntry(entry);
  }
  // Part of the same group as the entries, so the stored hash describes the stored list.
  context_->setListHash(newHash);
  // A list that could not be written whole is not taken: the store keeps the
  // list and the hash it had, so the next start asks for the list again.
  if (!context_->save()) {
    Log::warning("the episode list could not be stored; the store keeps its list");
    return;
  }
  fetchImages();
}

// --- Pictures ---------------------------------------------------------------------------------

void EpisodeListManager::fetchImages() {
  // One request at a time: while a loader is set, the reply to it will continue the chain.
  if (!context_ || imagesLoader_) return;
  for (const VPListEntry& entry : getEntriesList()) {
    if (!entry.pending_image_update || entry.image_id.empty()) continue;
    // The lookup creates a count of 0 for a new id. An id left out of three replies reaches 3 and
    // is passed over, so the entries after it still get their turn. The counts live in memory
    // only.
    if (missingPictureRequests_[entry.image_id] >= kMaxPictureRequests) continue;
    const std::string url = VideoServerSettings::feedServer() + kImagesPath + "?" +
                            buildQueryString({{"ids", entry.image_id}});
    // Returns instead of trying the next entry, since every picture URL starts with the same
    // server.
    if (!VideoServerSettings::isAllowedURL(url)) return;
    requestedImageId_ = entry.image_id;
    imagesLoader_ = create<XMLDomLoader>();
    imagesLoader_->delegate = this;
    imagesLoader_->setMaxReplyBytes(kMaxImagesReplyBytes);
    imagesLoader_->load(url);
    return;
  }
}

void EpisodeListManager::parseImagesWithRootNode(XMLNode* root) {
  XMLNode* list = root != nullptr ? root->findChildWithTagNameRecursively("list", false) : nullptr;
  if (!context_ || list == nullptr || list->childCount() == 0) return;
  context_->begin();
  // storePictures() only ever turns this flag on, so it must be reset for each reply.
  requestedArrived_ = false;
  if (!storePictures(list)) {
    // A malformed item undoes the pictures stored before it in this reply and ends the chain; the
    // entries stay pending until fetchImages() is called again.
    context_->rollback();
    return;
  }
  if (!context_->save()) return;
  // The picture stays pending; fetchImages asks for it again until the cap.
  if (!requestedArrived_) ++missingPictureRequests_[requestedImageId_];
  // The chain ends by itself: a stored picture clears its entry's pending flag, and a missing one
  // runs into the request cap.
  fetchImages();
}

// False when an item lacks its id or data.
bool EpisodeListManager::storePictures(XMLNode* list) {
  for (int i = 0; i < list->childCount(); ++i) {
    XMLNode* item = list->childAt(i);
    if (item == nullptr || !hasAttributes(item, {"id", "data"})) return false;
    // The decoded image below serves only as a test; what gets stored are these encoded bytes.
    const std::vector<uint8_t> bytes = base64DataFromString(item->stringAttr("data"));
    // Only a picture a tile can show is kept: anything else leaves the entry
    // waiting for it, to be asked for again.
    if (bytes.empty() || bytes.size() > kMaxPictureBytes ||
        !decodeImageData(bytes, kMaxThumbnailSide)) {
      continue;
    }
    const std::string id = item->stringAttr("id");
    requestedArrived_ = requestedArrived_ || id == requestedImageId_;
    // Several entries may share a picture id, so one reply can serve them all.
    for (const VPListEntry& entry : getEntriesForImageId(id)) {
      context_->setImageData(entry.key, std::string(bytes.begin(), bytes.end()));
    }
  }
  return true;
}
