/*
 * Fills one slot's banner list from the banner feed and keeps it on disk between runs. At start
 * initWithStoredBanners loads the archive; a later feed reply goes through
 * cacheWithXMLNodeImagePathsList, which filters the root's children, replaces the whole list and
 * writes it back at once. Loading and saving share one file path, made from the slot's type and
 * location, so two slots with the same pair would share an archive.
 */
#include "banners/BaseBannerSystem.h"

#include <algorithm>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tillerkit/base/DataAdditions.h"
#include "tillerkit/base/XMLNode.h"

std::vector<std::string> splitAtCommas(const std::string& text) {
  std::vector<std::string> entries;
  std::string entry;
  std::istringstream in(text);
  while (std::getline(in, entry, ',')) entries.push_back(entry);
  // getline reports no entry after a final comma, so it is added here: "a,b," gives "a", "b" and
  // "", while an empty text gives no entries.
  if (!text.empty() && text.back() == ',') entries.emplace_back();
  return entries;
}

std::string feedAttribute(const XMLNode* node, const std::string& name) {
  auto it = node->attributes.find(name);
  return it == node->attributes.end() ? "" : it->second;
}

std::string withoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  return text;
}

BaseBannerSystem::BaseBannerSystem(const std::string& type, const std::string& location)
    : systemType_(type), systemLocation_(location) {}

void BaseBannerSystem::initWithStoredBanners() { loadStoredBannersList(); }

std::vector<std::string> BaseBannerSystem::getPossibleBannerNodeNames() const { return {"banner"}; }

bool BaseBannerSystem::namesThisSlot(XMLNode* node) const {
  // Only a missing location is logged. An element of another type or location is passed over
  // silently, as it may belong to another slot.
  if (!node->hasAttr("location")) {
    Log::info("Banner feed: an element without a location is skipped");
    return false;
  }
  if (feedAttribute(node, "type") != systemType_) return false;
  const std::vector<std::string> locations = splitAtCommas(feedAttribute(node, "location"));
  // Entries are compared whole: the list "a,b" matches the slot "a", but "ab" does not.
  return std::find(locations.begin(), locations.end(), systemLocation_) != locations.end();
}

void BaseBannerSystem::cacheWithXMLNodeImagePathsList(
    XMLNode* root, const std::map<std::string, std::string>& paths) {
  // A virtual call, so a subclass can accept further element names without replacing this loop.
  const std::vector<std::string> names = getPossibleBannerNodeNames();
  std::vector<Ref<BaseBanner>> banners;
  for (int i = 0; i < root->childCount(); ++i) {
    XMLNode* node = root->childAt(i);
    if (node == nullptr || std::find(names.begin(), names.end(), node->name) == names.end()) {
      continue;
    }
    if (!namesThisSlot(node)) continue;
    if (!BaseBanner::canMakeBanner(node)) {
      Log::info("Banner feed: a banner without link or caption is skipped");
      continue;
    }
    // A picture that is not among the downloaded ones does not drop the banner; it is kept with
    // the path "".
    auto path = paths.find(feedAttribute(node, "image_id"));
    banners.push_back(create<BaseBanner>(node, path == paths.end() ? "" : path->second));
  }
  // The new list is complete before it replaces the old one. A reply with nothing for this slot
  // therefore empties both the list and the archive.
  bannersList_ = std::move(banners);
  saveBannersList();
}

std::string BaseBannerSystem::getBannersListFilepath() const {
  return Paths::dataFile("bannersList_" + systemType_ + "_" + systemLocation_);
}

bool BaseBannerSystem::writeArchive(const PlistValue& value) const {
  const std::string path = getBannersListFilepath();
  const std::string bytes = KeyedArchive::archive(value);
  // Empty bytes count as a failure before the file is touched, so the earlier archive stays. Mode
  // 0600 lets only the file's owner read and write it.
  if (bytes.empty() || !AtomicFile::write(path, bytes, 0600)) {
    Log::warning("Banner slot " + key() + ": its archive could not be written");
    return false;
  }
  addSkipBackupAttribute(path);
  return true;
}

PlistValue BaseBannerSystem::readArchive() const {
  std::optional<std::string> bytes = AtomicFile::read(getBannersListFilepath());
  // No file is the normal case before the first save and passes without a log line; bytes that do
  // not decode are logged.
  if (!bytes) return PlistValue();
  std::string error;
  std::optional<PlistValue> value = KeyedArchive::unarchive(*bytes, &error);
  if (!value) {
    Log::warning("Banner slot " + key() + ": its archive is unreadable (" + error + ")");
    return PlistValue();
  }
  return *value;
}

void BaseBannerSystem::saveBannersList() {
  PlistValue::Array records;
  for (const Ref<BaseBanner>& banner : bannersList_) records.push_back(banner->encode());
  writeArchive(records);
}

void BaseBannerSystem::loadStoredBannersList() {
  bannersList_.clear();
  // Kept in a variable: a loop over the array of the call's temporary would
  // read it after the temporary is gone.
  const PlistValue archive = readArchive();
  for (const PlistValue& record : archive.asArray()) {
    // A record that gives no banner is left out on its own, so the others still load, in their
    // stored order.
    if (Ref<BaseBanner> banner = BaseBanner::createWithArchive(record)) {
      bannersList_.push_back(banner);
    }
  }
}
