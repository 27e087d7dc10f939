#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tillerkit/base/Object.h"
#include "tillerkit/net/Loader.h"

class ServerAnswer;

// The loader's state: ready for a request, or one in flight.
enum PromoLoaderStatus : int {
  PROMO_LOADER_READY = 0,
  PROMO_LOADER_BUSY = 1,
};

// The device's record of the cross-promotion campaign for the next game, kept
// by the promotion server: whether the campaign runs, when the game comes out
// and whether it is out, the campaign phase this device reached and the
// contact data the player left. The loader fetches it (GET), keeps the last
// one in hand and in its cache file, falls back to that copy or to a built-in
// inactive record when the server cannot be reached, and posts the record
// back with the phase and contact data when the campaign moves on.
//
// A reply is taken only when it is a JSON object of at most kMaxRecordBytes
// nesting at most kMaxJsonDepth levels (parsed away from the main thread);
// larger replies are refused and reported. The cache holds the record as
// compact JSON in a file of its own (cacheFilePath()), never in the
// preferences, and only records within those limits.
//
// The server is the configuration entry "promo_server_url" (its "/promo"
// path is added); without it nothing is sent and the cached or built-in
// record is used. Requests go over https only (or plain http to this machine,
// a test server), since a posted record carries the player's e-mail address,
// telephone number, age and country; the JSON body is sent as JSON. Contact
// data lives only in the cache file (mode 0600) and is never logged.
//
// A posted record counts as pending until the server has answered it with
// status 200: a failed post is sent again at the next load (each time the
// application becomes active). One request at a time: a load asked for while
// a post is in flight follows the post's answer; a post cancels a load in
// flight and the load follows the post. Main thread only.
class CrossPromoKvb3Loader : public Object, private LoaderDelegate {
public:
  // The preference that held the last record before it had a file of its
  // own: a loader moves a record found there into the file and removes it.
  static constexpr const char* CACHE_KEY = "CrossPromoKvb3Loader";
  // The largest record taken from the server or the cache, as compact JSON.
  static constexpr size_t kMaxRecordBytes = 256 * 1024;
  // The preference holding this installation's own identifier.
  static constexpr const char* DEVICE_ID_KEY = "CrossPromoKvb3DeviceId";
  // The preference that is set while a posted record waits for the server.
  static constexpr const char* POST_PENDING_KEY = "CrossPromoKvb3PostPending";
  static constexpr const char* SERVER_ENTRY = "promo_server_url";

  // The shared loader of the program (made on first use, never freed).
  static CrossPromoKvb3Loader& instance();

  CrossPromoKvb3Loader();
  ~CrossPromoKvb3Loader() override;
  CrossPromoKvb3Loader(const CrossPromoKvb3Loader&) = delete;
  CrossPromoKvb3Loader& operator=(const CrossPromoKvb3Loader&) = delete;

  int getStatus() const { return status_; }
  // The record's value of the key: none when the key is missing; the empty
  // string when there is no record at all yet.
  std::optional<nlohmann::json> getValue(const std::string& key) const;
  // The record in hand (null before the first answer).
  const nlohmann::json& values() const { return values_; }

  // Fetches the record (after a pending post, which goes first).
  void loadFromServer();
  // Posts the cached record with the phase and contact data set (a missing
  // e-mail or telephone leaves its key out) and caches it at once.
  void sendToServerEmailUrlTelDataUserAgeCountryCode(int phase,
                                                     const std::optional<std::string>& email,
                                                     const std::optional<std::string>& tel, int age,
                                                     const std::optional<std::string>& countryCode);
  // Reads the cached record into the record in hand; false when there is none
  // (or it is not a JSON object).
  bool loadFromCache();
  // Writes the record in hand to the cache.
  void cache();
  // "CrossPromoKvb3Loader.json" in the data folder's caches.
  static std::string cacheFilePath();
  // The request URL: the endpoint with "?promo_id=kvb3&device_id=<id>"; empty
  // when no server is configured.
  std::string getServeruUrl();
  // This installation's identifier: a random UUID made once and kept in the
  // preferences (there is no advertising identifier on this platform).
  std::string getIdentifierForAdvertising();
  // Whether a posted record still waits to reach the server.
  static bool isPostPending();

  // Told once about the next answer handled, then cleared (not owned; an
  // owner that goes away clears it first).
  ServerAnswer* delegate() const { return delegate_; }
  void setDelegate(ServerAnswer* delegate) { delegate_ = delegate; }

  // A record left in the preferences by an earlier version goes to the file
  // (unless the file has one already) and leaves the preferences: at
  // start-up, and when a loader is made.
  static void moveCacheOutOfPreferences();

  // The built-in record: inactive, used when neither the server nor the
  // cache gives one.
  static nlohmann::json defaultRecord();
  static std::string dicToJsonString(const nlohmann::json& dictionary);
  // The parsed object, or none when the text is not a JSON object.
  static std::optional<nlohmann::json> jsonStringToDic(const std::string& text);

  // Readings of a record's value with the usual conversions: none, the empty
  // string and null give false and 0; a string reads as its leading number
  // ("true" and "yes" as true).
  static bool boolValue(const std::optional<nlohmann::json>& value);
  static int intValue(const std::optional<nlohmann::json>& value);
  // A string value; none for null, a missing key or another type.
  static std::optional<std::string> stringValue(const std::optional<nlohmann::json>& value);

private:
  enum class Request { None, Get, Post };

  void startGet();
  void startPost(const std::string& body);
  // The cached record text when it parses, else the built-in record's.
  static nlohmann::json cachedOrDefaultRecord();
  // The cache file's text; none when it is missing or too large.
  static std::optional<std::string> cachedText();
  // Writes the record's compact text to the cache file; false (reported)
  // when it is too large or cannot be written.
  static bool writeCache(const nlohmann::json& record);
  void loaderFinishedWithFromWithSuccess(const std::string* data, const std::string& url,
                                         bool success) override;
  void jsonLoaderFinishedWithFromWithSuccess(const std::optional<nlohmann::json>& object,
                                             bool success);

  Ref<Loader> loader_;
  nlohmann::json values_;  // null until the first answer or fallback
  int status_ = PROMO_LOADER_READY;
  ServerAnswer* delegate_ = nullptr;
  Request inFlight_ = Request::None;
  bool getQueued_ = false;
};
