/*
 * Keeps one JSON record of a promotion campaign current: it is fetched from or posted to a
 * configured server, mirrored in a cache file, and replaced by a built-in record when neither
 * source gives one. A request runs from loadFromServer or the send method through startGet or
 * startPost into jsonLoaderFinishedWithFromWithSuccess, which settles state, cache and delegate
 * for success and failure alike. The shared state is inFlight_, getQueued_, status_ and the stored
 * pending flag. It is set before a request starts because, without a server, the answer is handled
 * inside the start call itself.
 */
#include "classes/play/promo/CrossPromoKvb3Loader.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "classes/play/promo/ServerAnswer.h"
#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/JsonParse.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "tillerkit/core/Preferences.h"
#include "tillerkit/helpers/Device.h"
#include "tillerkit/helpers/DeviceUUID.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kPromoPath = "/promo";
constexpr const char* kPromoId = "kvb3";
constexpr const char* kPlatform = "iphone";
constexpr const char* kJSONContentType = "application/json; charset=utf-8";
constexpr const char* kCacheFileName = "CrossPromoKvb3Loader.json";

// A stored value of another type counts as missing, so asString is reached only for a string.
std::optional<std::string> storedString(const std::string& key) {
  const PlistValue value = Preferences::sharedGetStringForKey(key);
  if (value.type() != PlistValue::Type::String) return std::nullopt;
  return value.asString();
}

// A 32-bit integer as the platform reads one: out-of-range values saturate.
int clampToInt(double value) {
  // The negated comparison also holds for NaN, which becomes 0. Both bounds are tested before the
  // cast because casting a double outside the range of int is undefined behaviour; 3000000000
  // gives 2147483647.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  if (value > 2147483647.0) return INT32_MAX;
  return static_cast<int>(value);
}

// The leading integer of a text, as the platform's string reading does.
int leadingInt(const std::string& text) {
  // strtoll stops at the first character that is not part of the number and gives 0 when there is
  // none: "62 days" reads as 62, "soon" as 0.
  return clampToInt(static_cast<double>(std::strtoll(text.c_str(), nullptr, 10)));
}

// A message naming a limit: "<before><limit><after>", built by appending to
// the start. (Put in front of the limit's own short string, the start made
// GCC 12 at -O3 warn of a copy past that string's buffer, which the string
// grows first.)
std::string withLimit(const char* before, size_t limit, const char* after) {
  std::string text = before;
  text += std::to_string(limit);
  text += after;
  return text;
}

}  // namespace

CrossPromoKvb3Loader& CrossPromoKvb3Loader::instance() {
  static CrossPromoKvb3Loader* shared = [] {
    auto* loader = new CrossPromoKvb3Loader();
    loader->retain();  // never freed
    return loader;
  }();
  return *shared;
}

// The delegate and the limits are set before any request can start. The reply limit is the same
// constant that bounds the cache file.
CrossPromoKvb3Loader::CrossPromoKvb3Loader() : loader_(create<Loader>()) {
  loader_->setLoaderDelegate(this);
  loader_->setSecureOnly(true);
  loader_->setParsesJson(true);
  loader_->setMaxReplyBytes(kMaxRecordBytes);
  moveCacheOutOfPreferences();
}

// The Loader is reference-counted and may outlive this object, so its pointer back is cleared to
// keep a late answer from reaching freed memory.
CrossPromoKvb3Loader::~CrossPromoKvb3Loader() { loader_->setLoaderDelegate(nullptr); }

std::optional<nlohmann::json> CrossPromoKvb3Loader::getValue(const std::string& key) const {
  // The empty string reads as false through boolValue and as 0 through intValue, so callers need
  // no separate test for a record that has not arrived.
  if (!values_.is_object()) return nlohmann::json("");
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return *found;
}

// --- Requests ---------------------------------------------------------------------------

void CrossPromoKvb3Loader::loadFromServer() {
  // Busy comes first: a request without a server is answered inside this call and sets the status
  // back to ready, which a later assignment would undo.
  status_ = PROMO_LOADER_BUSY;
  if (inFlight_ == Request::Post) {
    getQueued_ = true;
    return;
  }
  if (isPostPending()) {
    // The record the player last posted goes first; the fetch follows it.
    getQueued_ = true;
    // The fetch is queued before the post starts, since startPost may finish before it returns and
    // must find the flag there to clear it.
    startPost(dicToJsonString(cachedOrDefaultRecord()));
    return;
  }
  startGet();
}

void CrossPromoKvb3Loader::sendToServerEmailUrlTelDataUserAgeCountryCode(
    int phase, const std::optional<std::string>& email, const std::optional<std::string>& tel,
    int age, const std::optional<std::string>& countryCode) {
  status_ = PROMO_LOADER_BUSY;
  // Starting from the cached record keeps the fields this method does not set, such as the links
  // and times, in what is posted and cached.
  nlohmann::json record = cachedOrDefaultRecord();
  auto setOrRemove = [&record](const char* key, const std::optional<std::string>& value) {
    if (value) {
      record[key] = *value;
    } else {
      record.erase(key);
    }
  };
  setOrRemove("age", std::to_string(age));
  setOrRemove("tel", tel);
  setOrRemove("shared_data", std::to_string(phase));
  setOrRemove("email", email);
  setOrRemove("country_code", countryCode);
  setOrRemove("platform", std::string(kPlatform));
  setOrRemove("bundle_id", Device::bundle());
  const std::string body = dicToJsonString(record);
  // A load in flight is cancelled by the post and follows its answer.
  if (inFlight_ == Request::Get) getQueued_ = true;
  // Kept at once, before any answer: the next post starts from it, and it
  // stays pending until the server has it.
  writeCache(record);
  // Saved before the request goes out: if the program ends before the answer, the next
  // loadFromServer finds the flag and posts the cached record again.
  Preferences::sharedSetBooleanForKey(true, POST_PENDING_KEY);
  Preferences::sharedSavePreferences();
  startPost(body);
}

void CrossPromoKvb3Loader::startGet() {
  // Set before the URL is looked at, because the completion method reads inFlight_ to learn which
  // request was answered.
  inFlight_ = Request::Get;
  const std::string url = getServeruUrl();
  if (url.empty()) {
    // No server: answered at once as a failure, from the cache or the
    // built-in record.
    jsonLoaderFinishedWithFromWithSuccess(std::nullopt, false);
    return;
  }
  loader_->load(url);
}

// Without a server the post fails at once and its pending flag stays set, so later loads try it
// again.
void CrossPromoKvb3Loader::startPost(const std::string& body) {
  inFlight_ = Request::Post;
  const std::string url = getServeruUrl();
  if (url.empty()) {
    jsonLoaderFinishedWithFromWithSuccess(std::nullopt, false);
    return;
  }
  loader_->loadWithPostContentType(url, body, kJSONContentType);
}

std::string CrossPromoKvb3Loader::getServeruUrl() {
  const std::string server = Config::string(SERVER_ENTRY, "");
  if (server.empty()) return "";
  // Trailing slashes are dropped because kPromoPath brings its own; a base ending in two slashes
  // still gives a single one before "promo".
  std::string base = server;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kPromoPath + "?" +
         buildQueryString({{"promo_id", kPromoId}, {"device_id", getIdentifierForAdvertising()}});
}

std::string CrossPromoKvb3Loader::getIdentifierForAdvertising() {
  // An empty stored identifier counts as missing and is replaced. The new one is saved at once, so
  // that the next start sends the same device_id instead of making another.
  if (auto stored = storedString(DEVICE_ID_KEY); stored && !stored->empty()) return *stored;
  const std::string made = DeviceUUID::createNewUUID();
  Preferences::sharedSetStringForKey(made, DEVICE_ID_KEY);
  Preferences::sharedSavePreferences();
  return made;
}

bool CrossPromoKvb3Loader::isPostPending() {
  return Preferences::sharedGetBooleanForKey(POST_PENDING_KEY);
}

// --- Answers ----------------------------------------------------------------------------

void CrossPromoKvb3Loader::loaderFinishedWithFromWithSuccess(const std::string* data,
                                                             const std::string& /*url*/,
                                                             bool success) {
  std::optional<nlohmann::json> object;
  // A reply of status 200 that is not a JSON object still counts as an answer.
  if (success && data != nullptr) {
    // The loader has already parsed the reply. Success is passed on unchanged even when no object
    // came out, so a post answered with other text still stops being pending.
    const std::shared_ptr<const nlohmann::json> parsed = loader_->receivedJson;
    if (parsed && parsed->is_object()) {
      object = *parsed;
    } else {
      Log::warning(withLimit("promotion: the reply is not a JSON object of at most ", kMaxJsonDepth,
                             " levels; the record in hand stays"));
    }
  }
  jsonLoaderFinishedWithFromWithSuccess(object, success);
}

void CrossPromoKvb3Loader::jsonLoaderFinishedWithFromWithSuccess(
    const std::optional<nlohmann::json>& answer, bool success) {
  // The request is remembered and inFlight_ cleared first, so that a loadFromServer called further
  // down starts a fetch instead of queueing behind a post that is already over.
  const Request answered = inFlight_;
  inFlight_ = Request::None;
  std::optional<nlohmann::json> object = answer;
  // Only a successful post clears the flag. This must happen before the queued fetch below, or
  // loadFromServer would see a pending post and send it again.
  if (answered == Request::Post && success) {
    Preferences::sharedSetBooleanForKey(false, POST_PENDING_KEY);
    Preferences::sharedSavePreferences();
  }
  // On failure loadFromCache puts the cached record into values_ and object stays empty; only when
  // that fails too does the built-in record stand in.
  if (!success && !loadFromCache()) object = defaultRecord();
  // A queued fetch is dropped after a failure. Following it would resend the pending post straight
  // away and could repeat without end while the server is out of reach.
  const bool followWithGet = getQueued_ && success;
  getQueued_ = false;
  status_ = PROMO_LOADER_READY;
  // An acknowledgement returns before the delegate is touched, so a registered delegate stays set
  // for a later answer.
  if (object && object->contains("result")) {
    // The acknowledgement of a post: the record in hand stays.
    if (followWithGet) loadFromServer();
    return;
  }
  if (object) values_ = *object;
  if (values_.is_object()) cache();
  if (followWithGet) {
    loadFromServer();
    return;
  }
  // The pointer is cleared before the call, so the delegate can register itself again from inside
  // its handler.
  ServerAnswer* told = delegate_;
  delegate_ = nullptr;
  if (told != nullptr) told->loaderFinishedWith(success);
}

// --- The cache --------------------------------------------------------------------------

bool CrossPromoKvb3Loader::loadFromCache() {
  // values_ is replaced only after the text has been read and parsed, so a missing or damaged file
  // leaves the record in hand as it was.
  auto text = cachedText();
  if (!text) return false;
  auto record = jsonStringToDic(*text);
  if (!record) return false;
  values_ = std::move(*record);
  return true;
}

void CrossPromoKvb3Loader::cache() { writeCache(values_); }

std::string CrossPromoKvb3Loader::cacheFilePath() {
  return Paths::dataFile("caches") + "/" + kCacheFileName;
}

std::optional<std::string> CrossPromoKvb3Loader::cachedText() {
  const std::string path = cacheFilePath();
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // The size is checked before reading, so an oversized file is never brought into memory.
  if (static_cast<size_t>(info.st_size) > kMaxRecordBytes) {
    Log::warning(withLimit("promotion: the cached record is larger than ", kMaxRecordBytes,
                           " bytes and is not read"));
    return std::nullopt;
  }
  return AtomicFile::read(path);
}

bool CrossPromoKvb3Loader::writeCache(const nlohmann::json& record) {
  // Compact form on one line, with invalid UTF-8 replaced because dump would otherwise throw. The
  // limit below is measured on this text, and a refused record leaves the existing file alone.
  const std::string text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kMaxRecordBytes) {
    Log::warning(
        withLimit("promotion: a record larger than ", kMaxRecordBytes, " bytes is not cached"));
    return false;
  }
  std::string error;
  // The folder is made first since it may not exist yet. Mode 0600 lets only the file's owner read
  // the contact data.
  if (!Paths::makeDirs(Paths::dataFile("caches")) ||
      !AtomicFile::write(cacheFilePath(), text, 0600, &error)) {
    Log::warning("promotion: cannot cache the record: " + error);
    return false;
  }
  return true;
}

void CrossPromoKvb3Loader::moveCacheOutOfPreferences() {
  const PlistValue old = Preferences::sharedGetObjectForKey(CACHE_KEY);
  if (old.isNone()) return;
  // A file that can already be read wins over the old preference. The preference is removed after
  // the copy, and its absence ends later calls at the test above.
  if (!cachedText() && old.type() == PlistValue::Type::String) {
    if (auto record = jsonStringToDic(old.asString())) writeCache(*record);
  }
  Preferences::sharedSetObjectForKey(PlistValue(), CACHE_KEY);
  Preferences::sharedSavePreferences();
}

// Reads the file afresh and leaves values_ alone, so a post can be prepared without changing the
// record in hand.
nlohmann::json CrossPromoKvb3Loader::cachedOrDefaultRecord() {
  if (auto text = cachedText()) {
    if (auto record = jsonStringToDic(*text)) return *record;
  }
  return defaultRecord();
}

// promo_active is false, so falling back to this record does not start a campaign. The null
// entries are keys that exist without a value, which getValue returns as null rather than as
// missing.
nlohmann::json CrossPromoKvb3Loader::defaultRecord() {
  return {
      {"promo_id", kPromoId},
      {"device_id", "29rk19ez079jchg09mo13de3c8cy"},
      {"platform", nullptr},
      {"bundle_id", nullptr},
      {"shared_data", nullptr},
      {"promo_active", false},
      {"promo_time", "1448946000"},
      {"server_time", "1443515788"},
      {"email", nullptr},
      {"tel", nullptr},
      {"age", nullptr},
      {"country_code", nullptr},
      {"apple_link", "apple_link"},
      {"google_link", "google_link"},
      {"amazon_link", "amazon_link"},
      {"samsung_link", "samsung_link"},
  };
}

std::string CrossPromoKvb3Loader::dicToJsonString(const nlohmann::json& dictionary) {
  // Invalid UTF-8 is replaced rather than thrown on.
  return dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> CrossPromoKvb3Loader::jsonStringToDic(const std::string& text) {
  std::optional<nlohmann::json> parsed = parseJson(text);
  // Valid JSON of another kind, such as an array or a bare number, is refused because the callers
  // look values up by key.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return parsed;
}

// --- Readings ---------------------------------------------------------------------------

bool CrossPromoKvb3Loader::boolValue(const std::optional<nlohmann::json>& value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (!value->is_string()) return false;
  const std::string& text = value->get_ref<const std::string&>();
  // For a string the first character after leading blanks decides: " yes" and "1" are true, "no",
  // "0" and an all-blank text are false.
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return false;
  const char first = text[start];
  return first == 'Y' || first == 'y' || first == 'T' || first == 't' ||
         (first >= '1' && first <= '9');
}

int CrossPromoKvb3Loader::intValue(const std::optional<nlohmann::json>& value) {
  if (!value) return 0;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  // A fraction is cut off toward zero, so 2.9 reads as 2, and values beyond 32 bits stop at the
  // limits.
  if (value->is_number()) return clampToInt(value->get<double>());
  if (value->is_string()) return leadingInt(value->get_ref<const std::string&>());
  return 0;
}

std::optional<std::string> CrossPromoKvb3Loader::stringValue(
    const std::optional<nlohmann::json>& value) {
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}
