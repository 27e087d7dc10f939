/*
 * Runs the exchange with the banner server as a chain of loader callbacks. fetchXML sends the feed
 * request, feedFinished parses the reply and lists the pictures each slot lacks, and fetchImage
 * and pictureFinished then take turns until no list holds an id. Slots are filled along the way,
 * as soon as their own list is empty, and finishPictures stores the reply's hash at the very end.
 * A loader_ that is set means the manager is busy, and stage_ tells the shared callback which kind
 * of reply has come in.
 */
#include "banners/BannerSystemsManager.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/InstalledApps.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/WallClock.h"
#include "tillerkit/app/Application.h"
#include "tillerkit/base/DataAdditions.h"
#include "tillerkit/base/DeviceFlags.h"
#include "tillerkit/base/Diagnostics.h"
#include "tillerkit/base/XMLDocument.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/ApplicationInfo.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/net/URLUtils.h"
#include "tillerkit/support/ImageDecoder.h"

namespace {

constexpr const char* kFeedPath = "/feeder/csp";
constexpr const char* kPicturePath = "/feeder/images";
constexpr const char* kPicturePrefix = "bannerImage_";
constexpr const char* kPictureSuffix = ".png";
constexpr int kMaxPictureSide = 4096;
// A pasteboard's text goes into the query: a version, never more.
constexpr size_t kMaxPasteboardText = 32;
// The editions of the promoted product, counted as installed until its
// campaign has ended.
const char* const kPromotedProductCodes[] = {"kvb3", "kvb3_hd", "kvb3_free", "kvb3_hd_free"};

// Builds the name that picturesOnDisk takes apart again, so the two must agree on prefix and
// suffix. The id is not checked here; it has to have passed isSafeBannerImageID, as the ids let
// through by queuePicture have.
std::string picturePath(const std::string& imageID) {
  return Paths::dataDir() + "/" + kPicturePrefix + imageID + kPictureSuffix;
}

// The ids of the pictures already in the data folder.
std::set<std::string> picturesOnDisk() {
  std::set<std::string> ids;
  std::error_code error;
  const std::string prefix = kPicturePrefix;
  const std::string suffix = kPictureSuffix;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception, and every picture then counts as not yet downloaded.
  for (const auto& entry : std::filesystem::directory_iterator(Paths::dataDir(), error)) {
    const std::string name = entry.path().filename().string();
    // The length test comes first: it demands at least one character of id and keeps the
    // subtraction for the suffix from going below zero.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    // "bannerImage_ab.png" has 18 characters; without the 12 of the prefix and the 4 of the
    // suffix, the 2 of "ab" remain.
    ids.insert(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
  }
  return ids;
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

std::string timeZoneOffset() {
  const time_t now = static_cast<time_t>(WallClock::now());
  tm local{};
  localtime_r(&now, &local);
  char text[16];
  // Gives the offset as sign, hours and minutes, such as "+0100" for one hour ahead of UTC.
  std::strftime(text, sizeof text, "%z", &local);
  return text;
}

std::string firstLaunchSeconds() {
  const PlistValue date = Preferences::sharedGetObjectForKey("PREFS_FIRST_LAUNCH_DATE");
  // Until a first launch date is stored, the present moment stands in for it.
  const double seconds = date.type() == PlistValue::Type::Date ? date.asDate() : WallClock::now();
  return std::to_string(static_cast<long long>(seconds));
}

XMLNode* firstChildNamed(XMLNode* root, const char* name) {
  return root != nullptr ? root->findChildWithTagNameRecursively(name, false) : nullptr;
}

}  // namespace

// An id that safeFileName would alter is refused rather than repaired, so two different ids cannot
// end up in the same file.
bool isSafeBannerImageID(const std::string& imageID) {
  return !imageID.empty() && safeFileName(imageID) == imageID;
}

// The parameters slot has to exist before the first request, because requestURL takes the sister
// applications from its "app_list". No reply is there yet, so registering it does not fill it.
BannerSystemsManager::BannerSystemsManager()
    : parameters_(
          BaseBannerSystem::createWithStoredBannersWithTypeLocation<AdditionalParametersSystem>(
              AdditionalParametersSystem::TYPE, "")) {
  addBannerSystem(parameters_.get());
}

BannerSystemsManager::~BannerSystemsManager() {
  // The loader may outlive the manager, so it must lose its pointer to the manager here.
  if (loader_) loader_->setLoaderDelegate(nullptr);
}

namespace {

// Never destroyed: a request still in flight at exit must not be cancelled
// against an HTTP worker that is gone already.
Ref<BannerSystemsManager>& sharedManager() {
  static auto* shared = new Ref<BannerSystemsManager>();
  return *shared;
}

}  // namespace

BannerSystemsManager& BannerSystemsManager::sharedInstance() {
  Ref<BannerSystemsManager>& shared = sharedManager();
  if (!shared) {
    shared = create<BannerSystemsManager>();
    // Sent only after the manager has been stored in the shared reference, so a call to
    // sharedInstance made while the request is being built finds this manager instead of making a
    // second one.
    shared->fetchXML();
  }
  return *shared;
}

void BannerSystemsManager::resetSharedInstance() {
  Ref<BannerSystemsManager>& shared = sharedManager();
  // Stopped explicitly, because someone else may still hold a reference, and then clearing the
  // shared one would not destroy the manager.
  if (shared) shared->stopLoading();
  shared = nullptr;
}

// --- Slots ----------------------------------------------------------------------------------

void BannerSystemsManager::addBannerSystem(BaseBannerSystem* system) {
  if (system == nullptr) return;
  bannerSystems_[system->key()] = system;
  // The cached keys are not consulted here: a slot that replaces one already filled is a new
  // object and needs the content as well. A slot that still waits is left to
  // recacheAllPossibleBannerSystems.
  if (replySaysChange() && !waitsForPictures(system->key())) {
    system->cacheWithXMLNodeImagePathsList(xmlRootNode(), recievedImagePaths_);
    cachedBannerSystemKeys_.insert(system->key());
  }
}

BaseBannerSystem* BannerSystemsManager::getBannerSystemWithTypeLocation(
    const std::string& type, const std::string& location) const {
  // This form of key must match what the slot's key() returns and what listPicturesToFetch builds.
  // An empty location still leaves the underscore, as in "additional_parameters_".
  auto it = bannerSystems_.find(type + "_" + location);
  return it == bannerSystems_.end() ? nullptr : it->second.get();
}

XMLNode* BannerSystemsManager::xmlRootNode() const {
  return document_ ? document_->root() : nullptr;
}

bool BannerSystemsManager::replySaysChange() const {
  XMLNode* response = firstChildNamed(xmlRootNode(), "response");
  // A response element without text compares unequal to "change", so it counts as no news.
  return response != nullptr && response->data == "change";
}

// A key without a list and a key with an emptied list both mean that nothing is awaited. Slots the
// feed does not mention are therefore filled right away too.
bool BannerSystemsManager::waitsForPictures(const std::string& key) const {
  auto it = imageIDsGroupsToFetch_.find(key);
  return it != imageIDsGroupsToFetch_.end() && !it->second.empty();
}

void BannerSystemsManager::recacheAllPossibleBannerSystems() {
  // A slot may register another while it fills.
  const auto systems = bannerSystems_;
  for (const auto& [key, system] : systems) {
    // Runs after each picture, so slots already filled must be skipped; the others get their turn
    // once their list is empty.
    if (cachedBannerSystemKeys_.count(key) != 0 || waitsForPictures(key)) continue;
    system->cacheWithXMLNodeImagePathsList(xmlRootNode(), recievedImagePaths_);
    cachedBannerSystemKeys_.insert(key);
  }
}

// --- The feed request -------------------------------------------------------------------------

std::vector<std::string> BannerSystemsManager::getPossibleBannersResolutions() {
  struct Row {
    const char* type;
    int sizes[4][2];  // phone, retina phone, tablet, retina tablet
  };
  static const Row kRows[] = {
      {"interstitial", {{640, 1136}, {640, 1136}, {768, 1024}, {768, 1024}}},
      {"curtain", {{320, 200}, {640, 400}, {768, 400}, {1536, 800}}},
      {"more_games", {{60, 60}, {120, 120}, {120, 120}, {240, 240}}},
  };
  // A retina phone gives 0 + 1 = column 1, hence "interstitial:640x1136", "curtain:640x400" and
  // "more_games:120x120"; a tablet without retina gives column 2.
  const int column = (IS_IPAD ? 2 : 0) + (IS_RETINA ? 1 : 0);
  std::vector<std::string> sizes;
  for (const Row& row : kRows) {
    sizes.push_back(std::string(row.type) + ":" + std::to_string(row.sizes[column][0]) + "x" +
                    std::to_string(row.sizes[column][1]));
  }
  return sizes;
}

// Everything is read anew at each call, so a hash stored by finishPictures goes out with the next
// request. Without a stored hash an empty one is sent, and without a stored language "en".
std::string BannerSystemsManager::requestURL() const {
  const std::string server = Config::string("banner_server_url", "");
  if (server.empty()) return "";
  const PlistValue lang = Preferences::sharedGetStringForKey("PREFS_LOCALE");
  const PlistValue hash = Preferences::sharedGetStringForKey(HASH_KEY);
  std::string locale = Application::systemPreferredLanguage();
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold.
  std::transform(locale.begin(), locale.end(), locale.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return server + kFeedPath + "?" +
         buildQueryString({
             {"app", "kvb"},
             {"platform", "iphone"},
             {"d", joined(getPossibleBannersResolutions())},
             {"fv", "2"},
             {"locale", locale},
             {"lang", lang.type() == PlistValue::Type::String ? lang.asString() : "en"},
             {"store", "AppleAppStore"},
             {"osversion", applicationInfo().systemVersion},
             {"version", applicationInfo().bundleVersion},
             {"sister_apps", joined(getInstalledAppsWithVersions(true))},
             {"tz", timeZoneOffset()},
             {"net", Device::connectedToNetwork() ? "1" : "0"},
             {"model", Device::platform()},
             {"hash", hash.type() == PlistValue::Type::String ? hash.asString() : ""},
             {"first_launch_time", firstLaunchSeconds()},
         });
}

void BannerSystemsManager::fetchXML() {
  if (loader_) return;
  const std::string url = requestURL();
  if (url.empty()) return;
  // Checked before a loader is made, so a refused URL leaves loader_ empty and a later call can
  // try again.
  if (!isSecureWebURL(url)) {
    Log::warning("Banner feed: not an https URL, nothing loaded");
    return;
  }
  loader_ = create<Loader>();
  loader_->setLoaderDelegate(this);
  loader_->setMaxReplyBytes(kMaxFeedBytes);
  // Delegate, size limit and stage are all set before load(), so the callback finds them in place.
  stage_ = Stage::Feed;
  loader_->load(url);
}

void BannerSystemsManager::stopLoading() {
  // The delegate is cleared before the reference is dropped, since the loader can live on through
  // other references and must not report to the manager any more.
  if (loader_) loader_->setLoaderDelegate(nullptr);
  loader_.reset();
  stage_ = Stage::Idle;
}

void BannerSystemsManager::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                             const std::string& /*url*/,
                                                             bool success) {
  // The loader keeps itself alive for the rest of this call.
  if (stage_ == Stage::Feed) {
    feedFinished(data, success);
  } else if (stage_ == Stage::Pictures) {
    pictureFinished(data, success);
  }
}

// --- The reply ----------------------------------------------------------------------------------

void BannerSystemsManager::feedFinished(const std::string* data, bool success) {
  // Parsed into a local document, so a reply that fails leaves document_ and verified_ as the last
  // good reply set them.
  Ref<XMLDocument> document = create<XMLDocument>();
  if (data != nullptr && success) document->parseData(*data);
  if (data == nullptr || !success || document->hasErrors() || document->root() == nullptr) {
    Log::info("Banner feed: no usable reply; the stored banners stay");
    stopLoading();
    return;
  }
  // From here on this is the current reply, even if it brings no change. The final URL must be
  // read before loader_ is dropped or replaced below.
  document_ = document;
  // Where the reply came from after redirects, not where it was asked.
  verified_ = parseURL(loader_->finalUrl).value_or(URLParts{}).scheme == "https";
  if (!replySaysChange()) {
    stopLoading();
  } else {
    listPicturesToFetch(xmlRootNode());
    // Slots whose pictures are all on disk, or that need none, are filled now without waiting for
    // the downloads of others.
    recacheAllPossibleBannerSystems();
    // One new loader with the larger size limit serves all the pictures, one after another. If
    // none is missing, fetchImage goes straight to finishPictures, which drops it again.
    loader_ = create<Loader>();
    loader_->setLoaderDelegate(this);
    loader_->setMaxReplyBytes(kMaxPictureBytes);
    stage_ = Stage::Pictures;
    fetchImage();
  }
  // Called for replies with and without news, but not for failed ones, and without waiting for
  // downloads: slots may still be unfilled at this point.
  if (feedArrived_) feedArrived_();
}

void BannerSystemsManager::listPicturesToFetch(XMLNode* root) {
  const std::set<std::string> onDisk = picturesOnDisk();
  for (int i = 0; i < root->childCount(); ++i) {
    XMLNode* node = root->childAt(i);
    if (node == nullptr || node->name != "banner" || node->attributes.empty()) continue;
    if (!node->hasAttr("location")) {
      Log::info("Banner feed: a banner without a location is skipped");
      continue;
    }
    const std::string type = feedAttribute(node, "type");
    // One banner can serve several slots: type "curtain" with location "a, b" queues its picture
    // under "curtain_a" and "curtain_b".
    for (const std::string& location :
         splitAtCommas(withoutBlanks(feedAttribute(node, "location")))) {
      queuePicture(type + "_" + location, feedAttribute(node, "image_id"), onDisk);
    }
  }
}

// Sorts an id into one of three cases: refused, already on disk and so usable at once, or queued.
// A refused id is not waited for, so it cannot hold its slot back.
void BannerSystemsManager::queuePicture(const std::string& key, const std::string& imageID,
                                        const std::set<std::string>& onDisk) {
  std::vector<std::string>& waiting = imageIDsGroupsToFetch_[key];
  if (!isSafeBannerImageID(imageID)) {
    Log::info("Banner feed: a picture id that is not a plain name is ignored");
  } else if (onDisk.count(imageID) != 0) {
    recievedImagePaths_[imageID] = picturePath(imageID);
  } else {
    waiting.push_back(imageID);
  }
}

// --- Pictures ---------------------------------------------------------------------------------

std::string BannerSystemsManager::firstWaitingKey() const {
  for (const auto& [key, ids] : imageIDsGroupsToFetch_) {
    if (!ids.empty()) return key;
  }
  return "";
}

void BannerSystemsManager::fetchImage() {
  const std::string key = firstWaitingKey();
  if (key.empty()) {
    finishPictures();
    return;
  }
  const std::string server = Config::string("banner_server_url", "");
  loader_->load(server + kPicturePath + "?" +
                buildQueryString({{"id", imageIDsGroupsToFetch_[key].front()}}));
}

// Reached only when no list holds an id any more. The hash is stored here and not when the feed
// arrives: after an interrupted download the old hash is sent again, and the server can offer the
// same content once more.
void BannerSystemsManager::finishPictures() {
  stopLoading();
  XMLNode* hash = firstChildNamed(xmlRootNode(), "hash");
  if (hash != nullptr) {
    Preferences::sharedSetServerStringForKey(hash->data.value_or(""), HASH_KEY);
    Preferences::sharedSavePreferences();
  }
  recacheAllPossibleBannerSystems();
}

void BannerSystemsManager::pictureFinished(const std::string* data, bool success) {
  const std::string key = firstWaitingKey();
  if (data == nullptr || !success || key.empty()) {
    // The next feed request starts over, with the old hash.
    Log::info("Banner feed: a picture did not load; the rest waits for the next request");
    stopLoading();
    return;
  }
  // A copy, not a reference: pictureArrived rearranges the very list this id comes from.
  const std::string imageID = imageIDsGroupsToFetch_[key].front();
  const std::vector<std::uint8_t> bytes(data->begin(), data->end());
  const std::string path = picturePath(imageID);
  if (!decodeImageData(bytes, kMaxPictureSide)) {
    Log::info("Banner feed: a picture that does not decode is not kept");
    // The empty path takes the id off the lists without recording a file, so one broken picture
    // does not stop the rest.
    pictureArrived(imageID, "");
  } else if (!AtomicFile::write(path, *data, 0600)) {
    Log::warning("Banner feed: a picture could not be written");
    // Unlike a broken picture, a failed write ends the whole round, and the hash stays as it was.
    stopLoading();
    return;
  } else {
    addSkipBackupAttribute(path);
    pictureArrived(imageID, path);
  }
  // Must follow pictureArrived, which may just have emptied a slot's list.
  recacheAllPossibleBannerSystems();
  fetchImage();
}

// Takes the id off the list of every slot that waits for it, so a picture shared by several slots
// is downloaded once for all of them.
void BannerSystemsManager::pictureArrived(const std::string& imageID, const std::string& path) {
  if (!path.empty()) recievedImagePaths_[imageID] = path;
  for (auto& [key, ids] : imageIDsGroupsToFetch_) {
    auto it = std::find(ids.begin(), ids.end(), imageID);
    if (it == ids.end()) continue;
    // Swapping with the last entry avoids shifting the others but changes their order: once "a"
    // has arrived, "a, b, c" becomes "c, b".
    std::swap(*it, ids.back());
    ids.pop_back();
  }
}

// --- Sister applications -------------------------------------------------------------------------

std::vector<std::string> BannerSystemsManager::getInstalledAppsWithVersions(
    bool withVersions) const {
  std::vector<std::string> found;
  const PlistValue list = parameters_->objectForKey("app_list");
  if (list.type() != PlistValue::Type::Array) {
    reportAssertion("AdditionalParametersSystem has no apps prefixes");
  }
  InstalledApps& apps = InstalledApps::current();
  const std::string prefix = Config::string("maker_domain_prefix", "org.marrowbell") + ".";
  for (const PlistValue& item : list.asArray()) {
    const std::string& code = item.asString();
    if (!isSafeBannerImageID(code)) continue;
    // The pasteboard is tried first, under the prefixed name and then the bare one, because only
    // it can supply a version; the URL scheme shows no more than that the application is there.
    std::optional<InstalledApps::Pasteboard> board = apps.namedPasteboard(prefix + code);
    if (!board) board = apps.namedPasteboard(code);
    if (board) {
      const bool version = withVersions && board->string;
      found.push_back(version ? code + ":" + board->string->substr(0, kMaxPasteboardText) : code);
      continue;
    }
    std::string scheme = code;
    std::erase(scheme, '_');
    if (apps.canOpenURL(scheme + "://")) found.push_back(code);
  }
  // As long as nothing is stored under this key, all four codes are added without looking at the
  // device and without a version.
  if (Preferences::sharedGetObjectForKey("PHASEFINISHED").isNone()) {
    found.insert(found.end(), std::begin(kPromotedProductCodes), std::end(kPromotedProductCodes));
  }
  return found;
}
